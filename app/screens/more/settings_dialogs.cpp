/*
 * Runs the settings dialogs through the kit's popup helpers. Each method passes the item held in
 * m_context, a guarded pointer that reads as null once that item is destroyed, and awaits the
 * helper's answer.
 */
#include "settings_dialogs.h"

#include "app_services.h"
#include "dialogs.h"
#include "i18n.h"

#include <QJSValue>
#include <QUrl>

namespace quillory::app {

QCoro::Task<bool> KitSettingsDialogs::confirm(QString confirmLabel, QString title, QString text)
{
    const bool yes = co_await confirmDialog(m_context.data(), confirmLabel, title, text);
    co_return yes;
}

QCoro::Task<std::optional<QVariant>> KitSettingsDialogs::pick(
    QVariantList options, QString title, std::optional<QVariant> current)
{
    // The helper's optional comes back as is, so a dismissed sheet (empty) stays distinct from a
    // chosen value, even an empty one.
    const auto picked = co_await showSheetPicker(m_context.data(), options, title, current);
    co_return picked;
}

QCoro::Task<bool> KitSettingsDialogs::sheet(QString file, QVariantMap props)
{
    // Kept out of the co_await expression: GCC 12 mishandles literals there.
    const char *answerSignal = SIGNAL(finished(QVariant));
    // The file name is appended to the area's resource prefix, so "AddUserSheet.qml" opens
    // qrc:/qt/qml/Quillory/screens/more/AddUserSheet.qml.
    const QUrl url(QStringLiteral("qrc:/qt/qml/Quillory/screens/more/") + file);
    QVariant answer = co_await runPopup(m_context.data(), url, props, answerSignal);
    // An answer that can be read as a QJSValue is unwrapped to a plain variant first, so toBool
    // sees the value sent from QML and not the wrapper; an empty answer reads as false.
    if (answer.canConvert<QJSValue>())
        answer = answer.value<QJSValue>().toVariant();
    co_return answer.toBool();
}

QCoro::Task<void> KitSettingsDialogs::pickLanguage()
{
    // The language picker works on the app-wide I18n from services(), not on state held here.
    co_await pickUiLang(services().i18n(), m_context.data());
}

} // namespace quillory::app
