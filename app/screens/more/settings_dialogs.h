#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace quillory::app {

// The dialogs and sheets the settings tab and the team screen open, as
// awaitable answers, so that their flows run the same with the kit's popups
// or with scripted answers.
class SettingsDialogs {
public:
    virtual ~SettingsDialogs() = default;
    // confirmDialog in the live colour.
    virtual QCoro::Task<bool> confirm(QString confirmLabel, QString title, QString text) = 0;
    // showSheetPicker: the chosen value, or none when dismissed.
    virtual QCoro::Task<std::optional<QVariant>> pick(
        QVariantList options, QString title, std::optional<QVariant> current)
        = 0;
    // One of the area's sheets (file name under screens/more/): true when
    // it closed after its request succeeded.
    virtual QCoro::Task<bool> sheet(QString file, QVariantMap props) = 0;
    // pickUiLang.
    virtual QCoro::Task<void> pickLanguage() = 0;
};

// The kit's popups over the window of `context`.
class KitSettingsDialogs : public SettingsDialogs {
public:
    explicit KitSettingsDialogs(QQuickItem *context)
        : m_context(context)
    {
    }
    void setContext(QQuickItem *context) { m_context = context; }
    QCoro::Task<bool> confirm(QString confirmLabel, QString title, QString text) override;
    QCoro::Task<std::optional<QVariant>> pick(
        QVariantList options, QString title, std::optional<QVariant> current) override;
    QCoro::Task<bool> sheet(QString file, QVariantMap props) override;
    QCoro::Task<void> pickLanguage() override;

private:
    QPointer<QQuickItem> m_context;
};

} // namespace quillory::app
