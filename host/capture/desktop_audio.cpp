#include "desktop_audio.h"

#include "method_channel.h"

namespace quillory::host {

void DesktopAudio::registerWith(engine::BinaryMessenger *messenger)
{
    // Capture is not built yet: every method answers "not implemented".
    engine::MethodChannel channel(messenger, QStringLiteral("quillory/desktop_audio"));
    channel.setMethodCallHandler([](const engine::MethodCall &, std::shared_ptr<engine::MethodResult> result) {
        result->notImplemented();
    });
}

} // namespace quillory::host
