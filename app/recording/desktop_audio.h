#pragma once

#include "mic_device.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace quillory::engine {
class BinaryMessenger;
}

namespace quillory::app {

// App's side of the capture channel "quillory/desktop_audio" (the host's
// service of the same name answers it) and the two saved input choices.
// Static only. Every call runs on the UI thread; replies arrive queued.
class DesktopAudio {
public:
    DesktopAudio() = delete;

    // The process's messenger; start-up sets it, tests point it at their
    // own. Without one every call fails as "no handler".
    static void useMessenger(engine::BinaryMessenger *messenger);
    static engine::BinaryMessenger *messenger();

    // The host's inputs in its order; any failure (no handler, platform
    // error, a malformed reply or entry) gives an empty list.
    static QCoro::Task<QList<MicDevice>> inputs();
    // Starts capture. Returns the platform error's code ("mic_denied",
    // "mic", "screen_denied"), or none on success; a failure that is not a
    // platform error (no handler, bad reply) propagates.
    static QCoro::Task<std::optional<QString>> start(std::optional<qint64> mic, bool system);
    // `gapless`: the file begins with what was captured since the last close
    // (or since start), as in a rotation; otherwise with what comes from now,
    // as after a pause. Throws engine::PlatformError ("file") and every other failure.
    static QCoro::Task<void> openFile(QString path, bool gapless);
    // The path of the file that was open, or none. Throws on failure.
    static QCoro::Task<std::optional<QString>> closeFile();
    // 0..1; a null reply is 0.0. Throws on failure.
    static QCoro::Task<double> level();
    // Never fails.
    static QCoro::Task<void> stop();

    // Preference desk_mic: none = automatic choice.
    static std::optional<QString> micName();
    static void setMicName(const std::optional<QString> &name);
    // Preference desk_sys_audio: true when unset.
    static bool useSystem();
    static void setUseSystem(bool on);

    // The input for a recording: none for an empty list, else the first with
    // the saved name, else the first conference device, else the first
    // default, else the first.
    static QCoro::Task<std::optional<MicDevice>> pickMic();
    static std::optional<MicDevice> pickFrom(const QList<MicDevice> &devices, const std::optional<QString> &savedName);

    // Reads an `inputs` reply; throws std::runtime_error on a malformed one.
    static QList<MicDevice> parseInputs(const QVariant &reply);
};

} // namespace quillory::app
