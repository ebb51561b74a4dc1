/*
 * Keeps the people list of one share path for the share sheet: setting the path loads it from the
 * service, add posts typed addresses and reloads, and remove asks for confirmation, deletes one
 * member and reloads. Each coroutine holds a QPointer to itself and stops before touching state if
 * the object was destroyed during an await. Members, loaded and heading all notify through
 * membersChanged.
 */
#include "share_sheet_state.h"

#include "api.h"
#include "api_error.h"
#include "app_log.h"
#include "app_services.h"
#include "dialogs.h"
#include "i18n.h"
#include "json_numbers.h"
#include "qml_flow.h"
#include "shorthands.h"
#include "toast_queue.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>

namespace quillory::app {
namespace {
// Turns one reply item into a row; the title falls back to the email when the name is empty, and
// the subtitle appends the translated invited mark when joined is false or absent.
QVariantMap memberRow(const QJsonObject &m)
{
    const QString email = m.value(QLatin1String("email")).toString();
    const QString name = m.value(QLatin1String("name")).toString();
    const bool joined = m.value(QLatin1String("joined")).toBool(false);
    // The id is read through toVariant so that a numeric id becomes text as well.
    return {{QStringLiteral("id"), m.value(QLatin1String("id")).toVariant().toString()},
        {QStringLiteral("email"), email}, {QStringLiteral("title"), name.isEmpty() ? email : name},
        {QStringLiteral("subtitle"),
            joined ? email : email + QStringLiteral(" · ") + quillory::app::tr(QStringLiteral("share_invited"))}};
}
} // namespace

ShareSheetState::ShareSheetState(QObject *parent)
    : QObject(parent)
{
}

void ShareSheetState::setContext(QQuickItem *context)
{
    if (m_context == context)
        return;
    m_context = context;
    emit contextChanged();
}

void ShareSheetState::setPath(const QString &path)
{
    if (m_path == path)
        return;
    m_path = path;
    emit pathChanged();
    // Each real change of path reloads, without awaiting; setting the same path again does
    // nothing.
    load();
}

QString ShareSheetState::heading() const
{
    return quillory::app::tr(QStringLiteral("share_people"), {{QStringLiteral("n"), int(m_members.size())}});
}

QCoro::Task<> ShareSheetState::load()
{
    QPointer<ShareSheetState> self(this);
    QVariantList rows;
    try {
        const QJsonValue reply = co_await services().api().get(m_path);
        for (const QJsonValue &v : reply.toObject().value(QLatin1String("items")).toArray())
            rows << memberRow(v.toObject());
    } catch (const std::exception &e) {
        qCInfo(lcShare) << "people failed to load:" << e.what();
        // A failed load leaves an empty list, yet loaded still turns true below.
        rows.clear();
    }
    if (!self)
        co_return;
    m_members = rows;
    m_loaded = true;
    emit membersChanged();
}

QCoro::Task<bool> ShareSheetState::add(QString text)
{
    const QString emails = text.trimmed();
    // Blank input, or an add already running, resolves false without sending a request.
    if (emails.isEmpty() || m_adding)
        co_return false;
    m_adding = true;
    QPointer<ShareSheetState> self(this);
    qint64 added = 0;
    QString error;
    bool ok = false;
    try {
        // The whole trimmed text is sent as a single emails string, unsplit.
        const QJsonObject body{{QStringLiteral("emails"), emails}};
        const QJsonValue reply = co_await services().api().post(m_path, body);
        added = integerOf(reply.toObject().value(QLatin1String("added")), 0, 0, INT_MAX);
        ok = true;
    } catch (const ApiError &e) {
        // Invalid addresses get their own message and other service errors go through errText;
        // failures that are not ApiError are only logged, so error stays empty and no toast shows.
        error = e.code() == QLatin1String("invalid_email") ? quillory::app::tr(QStringLiteral("err_invalid_email"))
                                                           : errText(e);
    } catch (const std::exception &e) {
        qCInfo(lcShare) << "adding people failed:" << e.what();
    }
    if (!self)
        co_return false;
    m_adding = false;
    if (!ok) {
        if (!error.isEmpty())
            toast(error, true);
        co_return false;
    }
    toast(quillory::app::tr(QStringLiteral("share_added"), {{QStringLiteral("n"), added}}));
    // The reload is started, not awaited, so the call resolves true before the list refreshes.
    load();
    co_return true;
}

QCoro::Task<> ShareSheetState::remove(QVariantMap member)
{
    QPointer<ShareSheetState> self(this);
    const QString label = quillory::app::tr(QStringLiteral("remove"));
    const QString title = quillory::app::tr(QStringLiteral("confirm_remove"));
    const QString email = member.value(QStringLiteral("email")).toString();
    bool sure = false;
    if (m_confirm) {
        // Copied so the callable stays alive through the await even if setConfirm replaces it
        // meanwhile.
        Confirm confirm = m_confirm;
        sure = co_await confirm(label, title, email);
    } else {
        sure = co_await confirmDialog(m_context.data(), label, title, email);
    }
    if (!self || !sure)
        co_return;
    try {
        const QString target = m_path + QLatin1Char('/') + Api::seg(member.value(QStringLiteral("id")).toString());
        co_await services().api().del(target);
    } catch (const std::exception &e) {
        // A failed delete toasts its error and skips the reload.
        if (self)
            toast(errText(e), true);
        co_return;
    }
    if (self)
        co_await load();
}

QCoro::QmlTask ShareSheetState::addPeople(const QString &text)
{
    // The pointer and text are taken by value so the coroutine frame owns them; with the object
    // gone it settles false.
    return [](QPointer<ShareSheetState> self, QString text) -> QCoro::Task<QVariant> {
        bool added = false;
        if (self)
            added = co_await self->add(text);
        co_return added;
    }(QPointer<ShareSheetState>(this), text);
}

QCoro::QmlTask ShareSheetState::removeMember(const QVariantMap &member)
{
    return qmlFlow(this, &ShareSheetState::remove, member);
}

} // namespace quillory::app
