#pragma once

#include "document_record.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantMap>

namespace quillory::app {

class Api;
class SecureWindow;
class AppServices;

// The view-only viewer: reads how many page images the service renders for
// the document and hands out their addresses. Asks the platform to keep the
// window out of screen captures for exactly as long as it exists.
class SecureDocState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap document READ document WRITE setDocument NOTIFY documentChanged)
    // -1 while the view information loads.
    Q_PROPERTY(int pageCount READ pageCount NOTIFY changed)
    Q_PROPERTY(bool unsupported READ unsupported NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)

public:
    // The page's state (QML makes it) takes the current services; a test can
    // hand in its own.
    explicit SecureDocState(QObject *parent = nullptr);
    explicit SecureDocState(AppServices &services, QObject *parent = nullptr);
    ~SecureDocState() override;

    QVariantMap document() const { return m_document.raw.toVariantMap(); }
    // Starts the one load, on the first document set.
    void setDocument(const QVariantMap &document);
    int pageCount() const { return m_pageCount; }
    bool unsupported() const { return m_unsupported; }
    bool failed() const { return m_failed; }

    // The absolute address of page `page` (counted from 1).
    Q_INVOKABLE QString pageUrl(int page) const;

signals:
    void documentChanged();
    void changed();

private:
    void load();

    Api &m_api;
    SecureWindow &m_secureWindow;
    DocumentRecord m_document;
    int m_pageCount = -1;
    bool m_unsupported = false;
    bool m_failed = false;
};

} // namespace quillory::app
