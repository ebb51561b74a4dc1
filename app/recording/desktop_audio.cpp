/*
 * Carries the app's capture calls to the host over one method channel, and keeps the microphone
 * and system-sound choices in preferences. Each call builds a fresh channel on the current
 * messenger, so useMessenger takes effect from the next call on. A messenger that is gone leaves a
 * null pointer in the channel. The list of inputs is parsed strictly, and pickMic then combines it
 * with the saved name through pickFrom. Each call handles failure in its own way: inputs and stop
 * swallow it, start returns only a platform error's code, and the others throw.
 */
#include "desktop_audio.h"

#include "app_log.h"
#include "core/prefs.h"
#include "method_channel.h"

#include <QLoggingCategory>
#include <QPointer>

#include <stdexcept>

namespace quillory::app {
namespace {

const QString kChannel = QString::fromLatin1("quillory/desktop_audio");
const QString kMicPref = QString::fromLatin1("desk_mic");
const QString kSystemPref = QString::fromLatin1("desk_sys_audio");

// Accepts the four integer types an id may arrive in; a double such as 3.0 does not count as an
// integer here.
bool isInteger(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

} // namespace

DesktopAudio::DesktopAudio(Prefs &prefs, engine::BinaryMessenger *messenger)
    : m_prefs(prefs)
    , m_messenger(messenger)
{
}

void DesktopAudio::useMessenger(engine::BinaryMessenger *messenger)
{
    m_messenger = messenger;
}

engine::BinaryMessenger *DesktopAudio::messenger() const
{
    return m_messenger.data();
}

engine::MethodChannel DesktopAudio::channel() const
{
    return engine::MethodChannel(m_messenger.data(), kChannel);
}

QList<MicDevice> DesktopAudio::parseInputs(const QVariant &reply)
{
    QList<MicDevice> out;
    // An absent or null reply means no inputs, not a malformed reply.
    if (!reply.isValid() || reply.isNull())
        return out;
    if (reply.metaType().id() != QMetaType::QVariantList)
        throw std::runtime_error("inputs: reply is not a list");
    for (const QVariant &entry : reply.toList()) {
        if (entry.metaType().id() != QMetaType::QVariantMap)
            throw std::runtime_error("inputs: entry is not a map");
        const QVariantMap map = entry.toMap();
        const QVariant id = map.value(QString::fromLatin1("id"));
        // One entry without an integer id fails the whole reply, so inputs() then returns an empty
        // list.
        if (!isInteger(id))
            throw std::runtime_error("inputs: entry id is not an integer");
        const QVariant isDefault = map.value(QString::fromLatin1("isDefault"));
        MicDevice device;
        device.id = id.toLongLong();
        device.name = map.value(QString::fromLatin1("name")).toString();
        // Only a real boolean true marks the default; a missing key or an integer 1 leaves it
        // false.
        device.isDefault = isDefault.metaType().id() == QMetaType::Bool && isDefault.toBool();
        out.append(device);
    }
    return out;
}

QCoro::Task<QList<MicDevice>> DesktopAudio::inputs()
{
    try {
        const QVariant reply = co_await channel().invoke(QString::fromLatin1("inputs"));
        co_return parseInputs(reply);
    } catch (const std::exception &e) {
        qCInfo(lcRecording) << "inputs unavailable:" << e.what();
    }
    co_return QList<MicDevice>{};
}

QCoro::Task<std::optional<QString>> DesktopAudio::start(std::optional<qint64> mic, bool system)
{
    QVariantMap args;
    args.insert(QString::fromLatin1("system"), system);
    // When no input is chosen, a null value is sent for the mic.
    args.insert(QString::fromLatin1("mic"), mic ? QVariant(*mic) : QVariant());
    try {
        co_await channel().invoke(QString::fromLatin1("start"), args);
    } catch (const engine::PlatformError &e) {
        co_return e.code;
    }
    co_return std::nullopt;
}

QCoro::Task<void> DesktopAudio::openFile(QString path, bool gapless)
{
    QVariantMap args;
    args.insert(QString::fromLatin1("path"), path);
    args.insert(QString::fromLatin1("gapless"), gapless);
    co_await channel().invoke(QString::fromLatin1("openFile"), args);
}

QCoro::Task<std::optional<QString>> DesktopAudio::closeFile()
{
    const QVariant reply = co_await channel().invoke(QString::fromLatin1("closeFile"));
    // Any reply that is not a string, null included, means no file was open.
    if (reply.metaType().id() == QMetaType::QString)
        co_return reply.toString();
    co_return std::nullopt;
}

QCoro::Task<double> DesktopAudio::level()
{
    const QVariant reply = co_await channel().invoke(QString::fromLatin1("level"));
    // A null reply counts as silence.
    if (!reply.isValid() || reply.isNull())
        co_return 0.0;
    // Integer replies are accepted and widened, so 1 becomes 1.0.
    if (reply.metaType().id() != QMetaType::Double && !isInteger(reply))
        throw std::runtime_error("level: reply is not a number");
    co_return reply.toDouble();
}

QCoro::Task<void> DesktopAudio::stop()
{
    try {
        co_await channel().invoke(QString::fromLatin1("stop"));
    } catch (const std::exception &e) {
        qCInfo(lcRecording) << "stop failed; ignored:" << e.what();
    } catch (...) {
    }
}

std::optional<QString> DesktopAudio::micName() const
{
    if (!m_prefs.has(kMicPref))
        return std::nullopt;
    return m_prefs.string(kMicPref);
}

void DesktopAudio::setMicName(const std::optional<QString> &name)
{
    if (name)
        m_prefs.set(kMicPref, *name);
    else
        m_prefs.remove(kMicPref);
}

bool DesktopAudio::useSystem() const
{
    // System sound is on unless the preference was set to false.
    return m_prefs.boolean(kSystemPref, true);
}

void DesktopAudio::setUseSystem(bool on)
{
    m_prefs.set(kSystemPref, on);
}

std::optional<MicDevice> DesktopAudio::pickFrom(
    const QList<MicDevice> &devices, const std::optional<QString> &savedName)
{
    // An example of the order: with devices A (default) and B (conference), no saved name gives B,
    // the saved name A gives A, and a saved name that matches nothing falls through to B.
    if (devices.isEmpty())
        return std::nullopt;
    if (savedName) {
        for (const MicDevice &d : devices)
            if (d.name == *savedName)
                return d;
    }
    for (const MicDevice &d : devices)
        if (d.conference())
            return d;
    for (const MicDevice &d : devices)
        if (d.isDefault)
            return d;
    return devices.first();
}

QCoro::Task<std::optional<MicDevice>> DesktopAudio::pickMic()
{
    // Read before the wait: nothing of this object is touched after it.
    const std::optional<QString> saved = micName();
    auto listing = inputs();
    const QList<MicDevice> devices = co_await std::move(listing);
    // pickFrom is static, so nothing of this object is needed after the wait.
    co_return pickFrom(devices, saved);
}

} // namespace quillory::app
