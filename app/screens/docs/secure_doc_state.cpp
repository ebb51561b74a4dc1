/*
 * Backs the view-only document screen: creating it switches capture protection on and destroying
 * it switches it off. The first non-empty document set starts one fetch of the view information,
 * which fills pageCount and unsupported or sets failed, then emits changed. pageUrl fills the
 * document's page template for a given page and makes it absolute.
 */
#include "secure_doc_state.h"

#include "api.h"
#include "app_services.h"
#include "doc_rules.h"
#include "media_fetch.h"
#include "secure_window.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace quillory::app {

SecureDocState::SecureDocState(QObject *parent)
    : SecureDocState(services(), parent)
{
}

SecureDocState::SecureDocState(AppServices &services, QObject *parent)
    : QObject(parent)
    , m_api(services.api())
    , m_secureWindow(services.secureWindow())
{
    // The desktop host has no handler: the switch fails quietly there.
    m_secureWindow.set(true);
}

SecureDocState::~SecureDocState()
{
    m_secureWindow.set(false);
}

void SecureDocState::setDocument(const QVariantMap &document)
{
    // One document per screen; the empty map QML starts with is no document.
    if (!m_document.raw.isEmpty() || document.isEmpty())
        return;
    m_document = DocumentRecord::fromJson(QJsonObject::fromVariantMap(document));
    emit documentChanged();
    load();
}

QString SecureDocState::pageUrl(int page) const
{
    const QString pageTemplate = m_document.view ? m_document.view->page : QString();
    return m_api.absUrl(pageAddress(pageTemplate, page));
}

void SecureDocState::load()
{
    const QString info = m_document.view ? m_document.view->info : QString();
    if (info.isEmpty()) {
        m_failed = true;
        emit changed();
        return;
    }
    // The state and the address are coroutine parameters, not captures, so they are copied into
    // the frame and outlive the temporary lambda; the QPointer tells whether the state was
    // destroyed meanwhile.
    [](QPointer<SecureDocState> self, QUrl url) -> QCoro::Task<> {
        MediaFetch::Reply reply;
        // A thrown fetch leaves the reply at status 0 with an empty body, so it ends as failed
        // below.
        try {
            reply = co_await MediaFetch::get(url);
        } catch (...) {
        }
        if (!self)
            co_return;
        QJsonParseError error{};
        const QJsonDocument json = QJsonDocument::fromJson(reply.body, &error);
        if (reply.status != 200 || error.error != QJsonParseError::NoError || !json.isObject()) {
            self->m_failed = true;
        } else {
            const ViewInfo parsed = readViewInfo(json.object());
            self->m_unsupported = !parsed.supported;
            self->m_pageCount = parsed.pages;
        }
        emit self->changed();
    }(QPointer<SecureDocState>(this), QUrl(m_api.absUrl(info)));
}

} // namespace quillory::app
