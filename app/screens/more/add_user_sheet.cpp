/*
 * Sends the add-user form in one createUser call and turns the reply into succeeded or an error
 * text. The role keeps its value between submits and starts as "MEMBER".
 */
#include "add_user_sheet.h"

#include "api.h"
#include "app_services.h"
#include "i18n.h"

#include "shorthands.h"
#include <QJsonObject>
#include <QPointer>

namespace quillory::app {

AddUserSheetState::AddUserSheetState(QObject *parent)
    : AddUserSheetState(services(), parent)
{
}

AddUserSheetState::AddUserSheetState(AppServices &services, QObject *parent)
    : QObject(parent)
    , m_api(services.api())
{
}

void AddUserSheetState::setRole(const QString &role)
{
    if (m_role == role)
        return;
    m_role = role;
    emit roleChanged();
}

void AddUserSheetState::setError(const QString &error)
{
    if (m_error == error)
        return;
    m_error = error;
    emit errorChanged();
}

QCoro::Task<void> AddUserSheetState::saveTask(QString name, QString email, QString password)
{
    // The earlier message is cleared first, so a retry never shows a stale error while the request
    // is out.
    setError({});
    QPointer<AddUserSheetState> self(this);
    const QJsonObject fields{{QStringLiteral("name"), name.trimmed()}, {QStringLiteral("email"), email.trimmed()},
        {QStringLiteral("password"), password}, {QStringLiteral("role"), m_role}};
    try {
        co_await m_api.createUser(fields);
        if (self)
            emit self->succeeded();
    } catch (const ApiError &e) {
        if (self) {
            // For example, an ApiError with status 500, or with code request_failed, shows
            // err_duplicate. Any other ApiError shows errText.
            const bool duplicate = e.status() == 500 || e.code() == QLatin1String("request_failed");
            self->setError(duplicate ? app::tr(QStringLiteral("err_duplicate")) : errText(e));
        }
    } catch (const std::exception &e) {
        // Failures that are not ApiError still reach the error property, but only while the sheet
        // exists.
        if (self)
            self->setError(errText(e));
    }
}

} // namespace quillory::app
