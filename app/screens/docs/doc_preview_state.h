#pragma once

#include "document_record.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QUrl>
#include <QVariantMap>

namespace quillory::app {

class Api;
class AppServices;

// What the preview of one document shows, and for a PDF the local copy that
// the PDF viewer reads (the viewer takes local files only). The copy lives in
// the private temporary directory and goes when the preview goes.
class DocPreviewState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap document READ document WRITE setDocument NOTIFY documentChanged FINAL)
    // "secure", "pdf", "image", "office" or "external".
    Q_PROPERTY(QString body READ body NOTIFY documentChanged FINAL)
    Q_PROPERTY(QString address READ address NOTIFY documentChanged FINAL)
    Q_PROPERTY(QString officeAddress READ officeAddress NOTIFY documentChanged FINAL)
    Q_PROPERTY(QString downloadAddress READ downloadAddress NOTIFY documentChanged FINAL)
    Q_PROPERTY(QString sourceUrl READ sourceUrl NOTIFY documentChanged FINAL)
    // "external": why the document shows as a file to open elsewhere, when
    // it could be shown but not here (a translated line), else empty.
    Q_PROPERTY(QString externalReason READ externalReason NOTIFY documentChanged FINAL)
    // PDF: the downloaded copy once it is complete.
    Q_PROPERTY(QUrl pdfFile READ pdfFile NOTIFY pdfChanged FINAL)
    Q_PROPERTY(bool pdfLoading READ pdfLoading NOTIFY pdfChanged FINAL)
    Q_PROPERTY(bool pdfFailed READ pdfFailed NOTIFY pdfChanged FINAL)

public:
    // The page's state (QML makes it) takes the current services; a test can
    // hand in its own.
    explicit DocPreviewState(QObject *parent = nullptr);
    explicit DocPreviewState(AppServices &services, QObject *parent = nullptr);
    ~DocPreviewState() override;

    QVariantMap document() const { return m_document.raw.toVariantMap(); }
    void setDocument(const QVariantMap &document);
    QString body() const { return m_body; }
    QString address() const { return m_address; }
    QString officeAddress() const { return m_officeAddress; }
    QString downloadAddress() const { return m_downloadAddress; }
    QString sourceUrl() const { return m_document.sourceUrl; }
    QString externalReason() const;
    QUrl pdfFile() const { return m_pdfReady ? QUrl::fromLocalFile(m_pdfPath) : QUrl(); }
    bool pdfLoading() const { return m_pdfLoading; }
    bool pdfFailed() const { return m_pdfFailed; }
    // Where the copy is written (tests).
    QString pdfPath() const { return m_pdfPath; }

    // Opens an address from the document in the user's applications
    // (http and https only).
    Q_INVOKABLE void openOutside(const QString &address);

signals:
    void documentChanged();
    void pdfChanged();

private:
    void fetchPdf();

    Api &m_api;
    DocumentRecord m_document;
    QString m_body = QStringLiteral("external");
    QString m_address;
    QString m_officeAddress;
    QString m_downloadAddress;
    QString m_reasonKey;
    QString m_pdfPath;
    bool m_pdfReady = false;
    bool m_pdfLoading = false;
    bool m_pdfFailed = false;
};

} // namespace quillory::app
