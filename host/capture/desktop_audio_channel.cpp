// The channel side of the capture service: method names, argument reading
// and registration.
#include "desktop_audio.h"

#include "method_channel.h"

#include <limits>
#include <mutex>

namespace quillory::host {

namespace {
std::mutex s_sharedMutex;
std::weak_ptr<DesktopAudio> s_shared;

const QString channelName = QStringLiteral("quillory/desktop_audio");

// Arguments that are not a map count as an empty map.
QVariantMap argumentMap(const QVariant &arguments)
{
    return arguments.typeId() == QMetaType::QVariantMap ? arguments.toMap() : QVariantMap();
}

// Absent or not a boolean: true.
bool readSystem(const QVariantMap &args)
{
    const QVariant v = args.value(QStringLiteral("system"));
    return v.typeId() == QMetaType::Bool ? v.toBool() : true;
}

// Only a real integer naming a possible device counts; anything else (a
// real number, out of range, the invalid index) means the default input.
std::optional<std::uint32_t> readMic(const QVariantMap &args)
{
    const QVariant v = args.value(QStringLiteral("mic"));
    qlonglong id = 0;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Long:
        id = v.toLongLong();
        break;
    case QMetaType::ULongLong:
        if (v.toULongLong() > std::numeric_limits<std::uint32_t>::max())
            return std::nullopt;
        id = qlonglong(v.toULongLong());
        break;
    default:
        return std::nullopt;
    }
    if (id < 0 || id >= qlonglong(std::numeric_limits<std::uint32_t>::max()))
        return std::nullopt; // 0xFFFFFFFF is PulseAudio's "no index"
    return std::uint32_t(id);
}

QString readPath(const QVariantMap &args)
{
    const QVariant v = args.value(QStringLiteral("path"));
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

// Absent or not a boolean: the file starts with what is captured from now.
bool readGapless(const QVariantMap &args)
{
    const QVariant v = args.value(QStringLiteral("gapless"));
    return v.typeId() == QMetaType::Bool && v.toBool();
}
} // namespace

void DesktopAudio::handle(const engine::MethodCall &call, Result result)
{
    const QVariantMap args = argumentMap(call.arguments);
    // Names are matched exactly: "Start" is not "start".
    if (call.method == QLatin1String("inputs"))
        inputs(std::move(result));
    else if (call.method == QLatin1String("start"))
        start(readSystem(args), readMic(args), std::move(result));
    else if (call.method == QLatin1String("openFile"))
        openFile(readPath(args), readGapless(args), std::move(result));
    else if (call.method == QLatin1String("closeFile"))
        closeFile(std::move(result));
    else if (call.method == QLatin1String("level"))
        level(std::move(result));
    else if (call.method == QLatin1String("stop"))
        stop(std::move(result));
    else
        result->notImplemented();
}

void DesktopAudio::registerWith(engine::BinaryMessenger *messenger)
{
    registerWith(messenger, std::make_shared<DesktopAudio>(audio::makePulseBackend()));
}

void DesktopAudio::registerWith(engine::BinaryMessenger *messenger, std::shared_ptr<DesktopAudio> service)
{
    {
        std::lock_guard<std::mutex> lock(s_sharedMutex);
        s_shared = service;
    }
    // The handler keeps the service alive for as long as the messenger has it.
    engine::MethodChannel(messenger, channelName)
        .setMethodCallHandler([service](const engine::MethodCall &call, std::shared_ptr<engine::MethodResult> result) {
            service->handle(call, std::move(result));
        });
}

std::shared_ptr<DesktopAudio> DesktopAudio::shared()
{
    std::lock_guard<std::mutex> lock(s_sharedMutex);
    return s_shared.lock();
}

} // namespace quillory::host
