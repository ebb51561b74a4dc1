#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace quillory::app {

// The sheets and page a new event passes through, as awaitable answers, so
// that the chain runs the same over the kit's popups or scripted answers.
class NewEventSteps {
public:
    virtual ~NewEventSteps() = default;
    // The voice sheet: {event, heard} after a parse, {manual: true} after
    // "voice_skip", or none when it was closed.
    virtual QCoro::Task<std::optional<QVariantMap>> voiceSheet() = 0;
    // The event form with what the voice sheet heard: the saved record, or none.
    virtual QCoro::Task<std::optional<QVariantMap>> eventForm(QVariant prefill, QString heard) = 0;
    // The saved event's page: completes when it closes.
    virtual QCoro::Task<> eventPage(QVariantMap event) = 0;
};

// The app's own sheets over the window of `context`, and its navigator.
class KitNewEventSteps : public NewEventSteps {
public:
    explicit KitNewEventSteps(QQuickItem *context)
        : m_context(context)
    {
    }
    QCoro::Task<std::optional<QVariantMap>> voiceSheet() override;
    QCoro::Task<std::optional<QVariantMap>> eventForm(QVariant prefill, QString heard) override;
    QCoro::Task<> eventPage(QVariantMap event) override;

private:
    QPointer<QQuickItem> m_context;
};

} // namespace quillory::app
