/*
 * Backs the three account sheets. Each sheet checks its input, sends one request through Api, and
 * on success emits succeeded so the sheet can close. A QPointer is checked after the await because
 * QML may destroy the sheet in the meantime. A profile failure becomes an error toast, while the
 * password and deletion sheets put the text into their error property.
 */
#include "account_sheets.h"

#include "api.h"
#include "app_services.h"
#include "i18n.h"
#include "shorthands.h"
#include "toast_queue.h"

#include <QJsonObject>
#include <QPointer>

namespace quillory::app {

ProfileSheetState::ProfileSheetState(QObject *parent)
    : ProfileSheetState(services(), parent)
{
}

ProfileSheetState::ProfileSheetState(AppServices &services, QObject *parent)
    : QObject(parent)
    , m_api(services.api())
    , m_name(m_api.user().value(QLatin1String("name")).toString())
    , m_email(m_api.user().value(QLatin1String("email")).toString())
{
}

void ProfileSheetState::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    emit nameChanged();
}

QCoro::Task<void> ProfileSheetState::saveTask()
{
    // The name is sent trimmed, so "  Ana " is sent as "Ana". A name that is blank after trimming
    // returns without a request or a message.
    const QString name = m_name.trimmed();
    if (name.isEmpty())
        co_return;
    QPointer<ProfileSheetState> self(this);
    try {
        co_await m_api.updateProfile(name);
        if (self)
            emit self->succeeded();
    } catch (const std::exception &e) {
        // The toast does not depend on the sheet, so it still shows after the sheet is gone.
        toast(errText(e), true);
    }
}

PasswordSheetState::PasswordSheetState(QObject *parent)
    : PasswordSheetState(services(), parent)
{
}

PasswordSheetState::PasswordSheetState(AppServices &services, QObject *parent)
    : QObject(parent)
    , m_api(services.api())
{
}

void PasswordSheetState::setError(const QString &error)
{
    if (m_error == error)
        return;
    m_error = error;
    emit errorChanged();
}

QCoro::Task<void> PasswordSheetState::submitTask(QString current, QString next, QString confirm)
{
    // QString::size() counts UTF-16 code units.
    if (next.size() < kMinLength) {
        // Length is checked before equality. For example, a 6-unit password shows
        // err_password_too_short even when the confirmation differs.
        setError(app::tr(QStringLiteral("err_password_too_short")));
        co_return;
    }
    if (confirm != next) {
        setError(app::tr(QStringLiteral("err_password_mismatch")));
        co_return;
    }
    // The old error is cleared only once both checks pass, just before the request goes out.
    setError({});
    QPointer<PasswordSheetState> self(this);
    try {
        co_await m_api.changePassword(current, next);
        if (self)
            emit self->succeeded();
    } catch (const std::exception &e) {
        if (self)
            self->setError(errText(e));
    }
}

DeleteAccountSheetState::DeleteAccountSheetState(QObject *parent)
    : DeleteAccountSheetState(services(), parent)
{
}

DeleteAccountSheetState::DeleteAccountSheetState(AppServices &services, QObject *parent)
    : QObject(parent)
    , m_api(services.api())
    , m_hasPassword(m_api.user().value(QLatin1String("hasPassword")) != QJsonValue(false))
    , m_email(m_api.user().value(QLatin1String("email")).toString())
{
}

QCoro::Task<void> DeleteAccountSheetState::submitTask(QString field)
{
    const QString trimmed = field.trimmed();
    if (trimmed.isEmpty())
        co_return;
    // Blankness is judged on the trimmed text, so "   " sends nothing. A non-blank password is
    // still sent exactly as typed, surrounding spaces included.
    const QJsonObject body = m_hasPassword ? QJsonObject{{QStringLiteral("password"), field}}
                                           : QJsonObject{{QStringLiteral("confirm"), trimmed}};
    QPointer<DeleteAccountSheetState> self(this);
    try {
        co_await m_api.deleteAccount(body);
        if (self)
            emit self->succeeded();
    } catch (const std::exception &e) {
        // The text is compared first, so errorChanged fires only when the message changes. Neither
        // a new submit nor a success clears it.
        if (self && self->m_error != errText(e)) {
            self->m_error = errText(e);
            emit self->errorChanged();
        }
    }
}

} // namespace quillory::app
