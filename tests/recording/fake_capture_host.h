#pragma once

#include "method_channel.h"
#include "support/fake_clock.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace quillory::test {

// Stands in for the host's capture service on a test's own messenger, with
// host-like files: openFile creates the file, closeFile writes a chosen
// number of bytes into it and returns its path. The bytes are laid out as
// the host's fragmented files are (header, then whole fragments), so a file
// cut short can be repaired like a real one. Replies can be scripted per
// method, delayed on the fake clock, or held until the test releases them.
class FakeCaptureHost {
public:
    struct Call {
        QString method;
        QVariant args;
        qint64 at; // fake clock time of the call
    };
    // One scripted reply; unset fields keep the host-like behaviour.
    struct Reply {
        std::optional<QString> errorCode = std::nullopt; // answer with this platform error
        QVariant details = {}; // ... carrying these details
        bool notImplemented = false;
        bool hold = false; // wait for release()
        std::optional<QVariant> value = std::nullopt; // answer with this value instead
        std::optional<qint64> bytes = std::nullopt; // closeFile: bytes written
        // closeFile: the file is left cut off in its last fragment and the
        // host answers "file" with this reason ("no_space", "write").
        std::optional<QString> unfinished = std::nullopt;
    };

    FakeCaptureHost(engine::BinaryMessenger *messenger, FakeClock *clock);
    ~FakeCaptureHost();

    // Next call of `method` gets `reply` (queued per method, in order).
    void script(const QString &method, Reply reply);
    void clearScript(const QString &method) { m_script.remove(method); }
    // Every reply comes this much later, each on its own timer.
    void setDelay(qint64 ms) { m_delayMs = ms; }
    void setCloseBytes(qint64 bytes) { m_closeBytes = bytes; }
    void setInputs(QVariant inputs) { m_inputs = std::move(inputs); }
    void setLevel(double level) { m_level = level; }

    // Answers the oldest held call; false when none is held.
    bool releaseOne();
    int heldCount() const { return int(m_held.size()); }

    QList<Call> calls(const QString &method = {}) const;
    int count(const QString &method) const { return int(calls(method).size()); }
    QString openPath() const { return m_openPath; }
    // The open file holds `bytes` of whole fragments and a cut-off one, as
    // when the host is killed while writing it.
    void writeOpenFile(qint64 bytes);
    // What closeFile writes into the file at `path`: a header and whole
    // fragments carrying its name, `bytes` in all (under 64: the name alone).
    static QByteArray contentOf(const QString &path, qint64 bytes);
    // A fragment cut off in the middle, as a writer leaves it.
    static QByteArray cutOffTail();

private:
    void handle(const engine::MethodCall &call, std::shared_ptr<engine::MethodResult> result);
    void answer(const engine::MethodCall &call, const Reply &reply, std::shared_ptr<engine::MethodResult> result);

    engine::MethodChannel m_channel;
    FakeClock *m_clock;
    QHash<QString, QList<Reply>> m_script;
    QList<std::function<void()>> m_held;
    QList<Call> m_calls;
    qint64 m_delayMs = 0;
    qint64 m_closeBytes = 50000;
    QVariant m_inputs;
    double m_level = 0.5;
    QString m_openPath;
};

} // namespace quillory::test
