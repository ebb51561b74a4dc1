/*
 * Decides once how one document's preview is shown by asking previewPlan, and keeps the plan's
 * addresses for QML. For a PDF it downloads a copy into the private temporary directory, and
 * pdfChanged follows the loading, ready and failed flags. The copy is removed by the destructor,
 * or by the download coroutine when the preview closed before the download ended.
 */
#include "doc_preview_state.h"

#include "api.h"
#include "app_services.h"
#include "doc_rules.h"
#include "i18n.h"
#include "media_fetch.h"
#include "temp_dir.h"
#include "url_launcher.h"
#include "web_engine_gate.h"

#include "shorthands.h"
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QPointer>
#include <QUuid>

namespace quillory::app {

DocPreviewState::DocPreviewState(QObject *parent)
    : DocPreviewState(services(), parent)
{
}

DocPreviewState::DocPreviewState(AppServices &services, QObject *parent)
    : QObject(parent)
    , m_api(services.api())
{
}

DocPreviewState::~DocPreviewState()
{
    // The copy may still be downloading; the coroutine removes the file again if it finishes after
    // this.
    if (!m_pdfPath.isEmpty())
        QFile::remove(m_pdfPath);
}

void DocPreviewState::setDocument(const QVariantMap &document)
{
    // One document per screen; the empty map QML starts with is no document.
    if (!m_document.raw.isEmpty() || document.isEmpty())
        return; // one document per preview
    const QJsonObject doc = QJsonObject::fromVariantMap(document);
    m_document = DocumentRecord::fromJson(doc);
    const QString absolute = m_api.absUrl(doc.value(QLatin1String("url")).toString());
    const PreviewPlan plan = previewPlan(m_document, absolute, officeViewer(), WebEngineGate::blockedNow());
    // The names follow the order of PreviewPlan::Body (Secure, Pdf, Image, Office, External), so
    // the enum value indexes them directly.
    static const char *const kBodies[] = {"secure", "pdf", "image", "office", "external"};
    m_body = QString::fromLatin1(kBodies[plan.body]);
    m_address = plan.address;
    m_officeAddress = plan.officeAddress;
    m_downloadAddress = plan.downloadAddress;
    m_reasonKey = plan.reasonKey;
    emit documentChanged();
    // The download starts only after documentChanged, so QML already shows the pdf body while the
    // file loads.
    if (plan.body == PreviewPlan::Pdf)
        fetchPdf();
}

QString DocPreviewState::externalReason() const
{
    return m_reasonKey.isEmpty() ? QString() : app::tr(m_reasonKey);
}

void DocPreviewState::openOutside(const QString &address)
{
    UrlLauncher::open(QUrl(address));
}

void DocPreviewState::fetchPdf()
{
    const QString dir = privateTempDir();
    // Without a private temporary directory the PDF fails at once and never shows as loading.
    m_pdfLoading = !dir.isEmpty();
    m_pdfFailed = dir.isEmpty();
    emit pdfChanged();
    if (dir.isEmpty())
        return;
    // A fresh identifier per preview keeps two open previews from writing the same file.
    m_pdfPath = QDir(dir).filePath(QStringLiteral("preview-%1.pdf").arg(QUuid::createUuid().toString(QUuid::Id128)));
    // The coroutine gets copies of the address and path and only a guarded pointer, so it can
    // outlive this object without touching freed memory.
    [](QPointer<DocPreviewState> self, QUrl url, QString path) -> QCoro::Task<> {
        bool ok = false;
        try {
            // Any exception counts as a failed download, the same as a false result.
            ok = co_await MediaFetch::download(url, path);
        } catch (...) {
        }
        if (!self) {
            // The preview closed while the file came: nothing may stay behind.
            QFile::remove(path);
            co_return;
        }
        self->m_pdfLoading = false;
        self->m_pdfReady = ok;
        self->m_pdfFailed = !ok;
        emit self->pdfChanged();
    }(QPointer<DocPreviewState>(this), QUrl(m_address), m_pdfPath);
}

} // namespace quillory::app
