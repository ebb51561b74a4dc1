/*
 * Opens the voice sheet as a popup, waits for its finished(QVariant) answer and returns it either
 * as a coroutine result or, for QML, as a Promise settled on this object's JS engine.
 */
#include "voice_create_entry.h"

#include "dialogs.h"
#include "dialogs_api.h"
#include "screen_urls.h"

namespace quillory::app {

QCoro::Task<QVariant> showVoiceCreate(QQuickItem *context)
{
    // Kept out of the co_await expression: GCC 12 mishandles literals there.
    const char *answerSignal = SIGNAL(finished(QVariant));
    const QVariant choice = co_await runPopup(context, screenUrl(Screen::VoiceCreate), {}, answerSignal);
    // An invalid or null answer comes back as an explicit null.
    co_return choice.isValid() && !choice.isNull() ? choice : QVariant::fromValue(nullptr);
}

QJSValue VoiceCreateEntry::showVoiceCreate(QQuickItem *context)
{
    return settleJs(qjsEngine(this), app::showVoiceCreate(context));
}

} // namespace quillory::app
