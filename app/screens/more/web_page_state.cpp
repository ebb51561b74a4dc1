/*
 * Holds the in-app web page's address, both titles and the failure flag for QML. Each setter emits
 * changed only when its value really differs, and title() chooses between the page's reported
 * title and the caller's fallback.
 */
#include "web_page_state.h"

#include "url_launcher.h"
#include "web_engine_gate.h"

namespace quillory::app {

WebPageState::WebPageState(QObject *parent)
    : QObject(parent)
    , m_blocked(WebEngineGate::blockedNow())
{
}

void WebPageState::setUrl(const QUrl &url)
{
    if (url == m_url)
        return;
    m_url = url;
    emit changed();
}

void WebPageState::setFallbackTitle(const QString &title)
{
    if (title == m_fallbackTitle)
        return;
    m_fallbackTitle = title;
    emit changed();
}

void WebPageState::setPageTitle(const QString &title)
{
    if (title == m_pageTitle)
        return;
    m_pageTitle = title;
    emit changed();
}

QString WebPageState::title() const
{
    // Before loading, a view reports its address as the title.
    const QString shown = m_pageTitle.trimmed();
    if (shown.isEmpty() || shown == m_url.toString() || shown == m_url.toString(QUrl::RemoveScheme).mid(2))
        return m_fallbackTitle;
    return shown;
}

void WebPageState::setFailed(bool failed)
{
    if (failed == m_failed)
        return;
    m_failed = failed;
    emit changed();
}

bool WebPageState::openInBrowser()
{
    return UrlLauncher::open(m_url);
}

} // namespace quillory::app
