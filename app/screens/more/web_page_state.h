#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QUrl>

namespace quillory::app {

// The in-app browser page of one of the service's web pages: its address,
// the page's own title once the view has one (else the caller's), and the
// way out to the user's browser.
class WebPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY changed)
    // The caller's title (a translated text), shown until the page has one.
    Q_PROPERTY(QString fallbackTitle READ fallbackTitle WRITE setFallbackTitle NOTIFY changed)
    // What the web view reports as the page's title.
    Q_PROPERTY(QString pageTitle READ pageTitle WRITE setPageTitle NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // The web view may not start (root without the sandbox switched off):
    // the page then says why and offers the browser.
    Q_PROPERTY(bool blocked READ blocked CONSTANT)
    // The view failed to load the page (no network, no such page).
    Q_PROPERTY(bool failed READ failed WRITE setFailed NOTIFY changed)

public:
    explicit WebPageState(QObject *parent = nullptr);

    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url);
    QString fallbackTitle() const { return m_fallbackTitle; }
    void setFallbackTitle(const QString &title);
    QString pageTitle() const { return m_pageTitle; }
    void setPageTitle(const QString &title);
    QString title() const;
    bool blocked() const { return m_blocked; }
    bool failed() const { return m_failed; }
    void setFailed(bool failed);

    // The page in the user's browser; a failure shows an error toast.
    Q_INVOKABLE bool openInBrowser();

signals:
    void changed();

private:
    QUrl m_url;
    QString m_fallbackTitle;
    QString m_pageTitle;
    bool m_blocked;
    bool m_failed = false;
};

} // namespace quillory::app
