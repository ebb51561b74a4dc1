#include "pdf_retirement.h"

#include <QQmlComponent>
#include <QTimer>

namespace quillory::app {

namespace {
int retiredCount = 0;

// The loader thread takes one job at a time, so an uncached image asked for
// now comes back only after the page it is drawing.
constexpr char kProbe[] = R"(import QtQuick
Image {
    signal settled()
    asynchronous: true
    cache: false
    visible: false
    source: "qrc:/assets/login/google.png"
    onStatusChanged: if (status !== Image.Loading) settled()
})";
} // namespace

void PdfRetirement::retire(QObject *document)
{
    QQmlEngine *engine = document ? qmlEngine(document) : nullptr;
    if (!engine)
        return;
    new RetiredPdf(document, engine);
}

int PdfRetirement::pending()
{
    return retiredCount;
}

RetiredPdf::RetiredPdf(QObject *document, QQmlEngine *engine)
    : QObject(engine)
    , engine(engine)
{
    ++retiredCount;
    QQmlEngine::setObjectOwnership(document, QQmlEngine::CppOwnership);
    document->setParent(this);
    // The view's pages are torn down in the same pass as the call; the probe
    // must queue behind whatever drawing they leave running.
    QTimer::singleShot(0, this, &RetiredPdf::sendProbe);
}

RetiredPdf::~RetiredPdf()
{
    --retiredCount;
}

void RetiredPdf::sendProbe()
{
    QQmlComponent component(engine);
    component.setData(kProbe, QUrl(QStringLiteral("qrc:/pdf_retirement_probe.qml")));
    QObject *probe = component.create();
    if (!probe) {
        deleteLater();
        return;
    }
    probe->setParent(this);
    connect(probe, SIGNAL(settled()), this, SLOT(probeSettled()));
    if (probe->property("status").toInt() != 2) // already back (not Image.Loading)
        deleteLater();
}

void RetiredPdf::probeSettled()
{
    deleteLater();
}

} // namespace quillory::app
