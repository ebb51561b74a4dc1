/*
 * Holds the documents panel of one event for QML: the event id, who new documents go to (audience
 * and email text), the list model and a busy line. Load, upload and delete run as coroutines
 * wrapped by qmlFlow for QML; each checks a guarded pointer after every await and ends by
 * reloading the list. Dialogs are made on first use from the context item set at that time, so the
 * context must be set before any flow asks the user.
 */
#include "event_docs_state.h"

#include "api.h"
#include "api_error.h"
#include "app_log.h"
#include "app_services.h"
#include "i18n.h"
#include "json_numbers.h"
#include "qml_flow.h"
#include "shorthands.h"
#include "toast_queue.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QLoggingCategory>

namespace quillory::app {

EventDocsState::EventDocsState(QObject *parent)
    : EventDocsState(services(), parent)
{
}

EventDocsState::EventDocsState(AppServices &services, QObject *parent)
    : QObject(parent)
    , m_api(services.api())
    , m_filePicker(services.filePicker())
    , m_nav(services.navigator())
    , m_webAuth(services.webAuth())
{
}

void EventDocsState::setContext(QQuickItem *context)
{
    if (m_context == context)
        return;
    m_context = context;
    emit contextChanged();
}

void EventDocsState::setEventId(const QString &id)
{
    if (m_eventId == id)
        return;
    m_eventId = id;
    emit eventIdChanged();
}

void EventDocsState::setAudience(const QString &audience)
{
    if (m_audience == audience)
        return;
    m_audience = audience;
    emit audienceChanged();
}

void EventDocsState::setEmailText(const QString &text)
{
    if (m_emailText == text)
        return;
    m_emailText = text;
    emit emailTextChanged();
}

void EventDocsState::setBusyText(const QString &text)
{
    if (m_busyText == text)
        return;
    m_busyText = text;
    emit busyTextChanged();
}

void EventDocsState::setDriveWaiting(bool waiting)
{
    if (m_driveWaiting == waiting)
        return;
    m_driveWaiting = waiting;
    emit driveWaitingChanged();
}

DocsDialogs &EventDocsState::dialogs()
{
    // Made once: a context set after the first dialog does not reach the dialogs already made.
    if (!m_dialogs)
        m_dialogs = std::make_shared<KitDocsDialogs>(m_context, m_filePicker, m_nav);
    return *m_dialogs;
}

QCoro::Task<> EventDocsState::load()
{
    QPointer<EventDocsState> self(this);
    QJsonArray list;
    bool ok = true;
    try {
        // The list is fetched for whatever event id is set when the load starts.
        list = co_await m_api.docs(m_eventId);
    } catch (const std::exception &e) {
        qCInfo(lcDocs) << "documents failed to load:" << e.what();
        ok = false;
    }
    if (!self)
        co_return;
    // A failed load shows the empty state, without a message.
    m_model.reset(list);
    m_loaded = true;
    emit documentsChanged();
    if (ok)
        emit counted(int(list.size()));
}

std::optional<QJsonObject> EventDocsState::audienceMap()
{
    // "everyone" maps to {everyone: true}; any audience other than "everyone" or "people" sends an
    // empty object.
    if (m_audience == QLatin1String("everyone"))
        return QJsonObject{{QStringLiteral("everyone"), true}};
    if (m_audience == QLatin1String("people")) {
        const QString emails = m_emailText.trimmed();
        if (emails.isEmpty()) {
            toast(quillory::app::tr(QStringLiteral("aud_need_emails")), true);
            return std::nullopt;
        }
        // The addresses go as one trimmed text; it is not split here.
        return QJsonObject{{QStringLiteral("emails"), emails}};
    }
    return QJsonObject{};
}

void EventDocsState::reportDelivered(const QJsonValue &reply)
{
    const QJsonObject delivered = reply.toObject().value(QLatin1String("delivered")).toObject();
    qint64 n = 0;
    // For example, everyone 3, people 2 and shared absent add up to n = 5, giving one toast.
    for (const char *key : {"everyone", "people", "shared"})
        n += integerOf(delivered.value(QLatin1String(key)), 0, 0, INT_MAX);
    if (n > 0)
        toast(quillory::app::tr(QStringLiteral("doc_delivered"), {{QStringLiteral("n"), n}}));
}

QCoro::Task<> EventDocsState::upload()
{
    QPointer<EventDocsState> self(this);
    QList<PickedFile> files;
    try {
        // A picker failure is only logged; the user sees no message.
        files = co_await dialogs().pickFiles();
    } catch (const std::exception &e) {
        qCInfo(lcDocs) << "the file picker failed:" << e.what();
        co_return;
    }
    if (!self)
        co_return;
    // Asked also when nothing was picked, as the service's own client does.
    const std::optional<QJsonObject> audience = audienceMap();
    if (!audience)
        co_return;
    // Files are uploaded one after another, so the busy line names one file at a time and a
    // failure on one does not stop the others.
    for (const PickedFile &file : files) {
        co_await uploadOne(file, *audience);
        if (!self)
            co_return;
    }
    setBusyText({});
    co_await load();
}

QCoro::Task<> EventDocsState::uploadOne(PickedFile file, QJsonObject audience)
{
    // A picked url that is not a local file is skipped without a message.
    if (!file.url.isLocalFile())
        co_return;
    const QString path = file.url.toLocalFile();
    const QString name = QFileInfo(path).fileName();
    // A size of 0, which pickFiles reports when it is unknown, always passes this check.
    if (file.size > kMaxUpload) {
        toast(name + QStringLiteral(": ") + quillory::app::tr(QStringLiteral("err_doc_too_large")), true);
        co_return;
    }
    QPointer<EventDocsState> self(this);
    setBusyText(quillory::app::tr(QStringLiteral("uploading_doc"), {{QStringLiteral("n"), name}}));
    try {
        const QJsonValue reply = co_await m_api.uploadDoc(m_eventId, path, name, audience);
        if (self)
            reportDelivered(reply);
    } catch (const std::exception &e) {
        // Errors are shown per file, prefixed with its name; the caller still reloads once at the
        // end.
        if (self)
            toast(name + QStringLiteral(": ") + errText(e), true);
    }
}

QCoro::Task<> EventDocsState::remove(DocumentRecord doc)
{
    QPointer<EventDocsState> self(this);
    const QString label = quillory::app::tr(QStringLiteral("delete"));
    // The translated "delete" is both the button and the title, and the document's name is the
    // text.
    const bool sure = co_await dialogs().confirm(label, label, doc.name);
    if (!self || !sure)
        co_return;
    try {
        const QString id = doc.id;
        co_await m_api.deleteDoc(id);
    } catch (const std::exception &e) {
        if (self)
            toast(errText(e), true);
        // A failed delete shows its error and does not reload the list.
        co_return;
    }
    if (!self)
        co_return;
    toast(quillory::app::tr(QStringLiteral("deleted")));
    co_await load();
}

QCoro::QmlTask EventDocsState::reload()
{
    return qmlFlow(this, &EventDocsState::load);
}

QCoro::QmlTask EventDocsState::uploadFiles()
{
    return qmlFlow(this, &EventDocsState::upload);
}

QCoro::QmlTask EventDocsState::deleteDoc(const QVariantMap &doc)
{
    // The map is parsed into a record now, before the flow starts, so the flow holds its own copy
    // of the document.
    return qmlFlow(this, &EventDocsState::remove, DocumentRecord::fromJson(QJsonObject::fromVariantMap(doc)));
}

} // namespace quillory::app
