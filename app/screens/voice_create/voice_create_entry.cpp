#include "voice_create_entry.h"

#include "dialogs.h"
#include "js_promise.h"

#include <QUrl>

namespace quillory::app {

QJSValue VoiceCreateEntry::showVoiceCreate(QQuickItem *context)
{
    QJSEngine *engine = qjsEngine(this);
    if (!engine)
        return {};
    const JsDeferred d = makeJsDeferred(engine);
    settleJs(QPointer<QJSEngine>(engine), d.resolve,
        runPopup(context, QUrl(QStringLiteral("qrc:/qt/qml/Quillory/screens/voice_create/VoiceCreateSheet.qml")), {},
            SIGNAL(finished(QVariant))),
        [](QJSEngine *e, const QVariant &v) {
            return v.isValid() && !v.isNull() ? e->toScriptValue(v) : QJSValue(QJSValue::NullValue);
        });
    return d.promise;
}

} // namespace quillory::app
