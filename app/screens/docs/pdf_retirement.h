#pragma once

#include <QObject>
#include <QQmlEngine>

namespace quillory::app {

// Qt 6.4's PDF view renders its pages on the engine's image loader thread
// straight from the document, and a page being drawn is not stopped when its
// view goes: a document deleted then is used after its end. A closing view
// hands its document here; it lives on until an image queued behind those
// jobs on the same loader thread has come back.
class PdfRetirement : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Takes `document` from its QML parent and deletes it once the loader
    // thread has finished what it had started.
    Q_INVOKABLE void retire(QObject *document);
    // Documents retired and not yet deleted.
    static int pending();
};

// One retired document and the probe image that tells when it may go.
class RetiredPdf : public QObject {
    Q_OBJECT

public:
    RetiredPdf(QObject *document, QQmlEngine *engine);
    ~RetiredPdf() override;

private slots:
    void sendProbe();
    void probeSettled();

private:
    QQmlEngine *engine;
};

} // namespace quillory::app
