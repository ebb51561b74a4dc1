#pragma once

#include "method_channel.h"
#include "mic_device.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

namespace quillory::app {

class Prefs;

// App's side of the capture channel "quillory/desktop_audio" (the host's
// service of the same name answers it) and the two saved input choices.
// The root owns the one of the app; tests make their own. Every call runs on
// the UI thread; replies arrive queued. A call that is waiting does not touch
// the object again when its reply arrives.
class DesktopAudio {
public:
    // `prefs` keeps the input choices; `messenger` reaches the host. Both
    // outlive this object (the messenger may go first: calls then fail).
    explicit DesktopAudio(Prefs &prefs, engine::BinaryMessenger *messenger = nullptr);
    DesktopAudio(const DesktopAudio &) = delete;
    DesktopAudio &operator=(const DesktopAudio &) = delete;

    // Start-up sets the host's messenger, tests point it at their own.
    // Without one every call fails as "no handler".
    void useMessenger(engine::BinaryMessenger *messenger);
    engine::BinaryMessenger *messenger() const;

    // The host's inputs in its order; any failure (no handler, platform
    // error, a malformed reply or entry) gives an empty list.
    QCoro::Task<QList<MicDevice>> inputs();
    // Starts capture. Returns the platform error's code ("mic_denied",
    // "mic", "screen_denied"), or none on success; a failure that is not a
    // platform error (no handler, bad reply) propagates.
    QCoro::Task<std::optional<QString>> start(std::optional<qint64> mic, bool system);
    // `gapless`: the file begins with what was captured since the last close
    // (or since start), as in a rotation; otherwise with what comes from now,
    // as after a pause. Throws engine::PlatformError ("file") and every other failure.
    QCoro::Task<void> openFile(QString path, bool gapless);
    // The path of the file that was open, or none. Throws on failure.
    QCoro::Task<std::optional<QString>> closeFile();
    // 0..1; a null reply is 0.0. Throws on failure.
    QCoro::Task<double> level();
    // Never fails.
    QCoro::Task<void> stop();

    // Preference desk_mic: none = automatic choice.
    std::optional<QString> micName() const;
    void setMicName(const std::optional<QString> &name);
    // Preference desk_sys_audio: true when unset.
    bool useSystem() const;
    void setUseSystem(bool on);

    // The input for a recording: none for an empty list, else the first with
    // the saved name, else the first conference device, else the first
    // default, else the first.
    QCoro::Task<std::optional<MicDevice>> pickMic();
    static std::optional<MicDevice> pickFrom(const QList<MicDevice> &devices, const std::optional<QString> &savedName);

    // Reads an `inputs` reply; throws std::runtime_error on a malformed one.
    static QList<MicDevice> parseInputs(const QVariant &reply);

private:
    engine::MethodChannel channel() const;

    Prefs &m_prefs;
    QPointer<engine::BinaryMessenger> m_messenger;
};

} // namespace quillory::app
