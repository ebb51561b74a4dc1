#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// Helpers for tests against the private PulseAudio server that
// scripts/pulse-test-server.sh starts.

// Empty when the server is there; otherwise why not.
QString pulseMissing();

// Runs pactl; nullopt when it fails or hangs.
std::optional<QString> pactl(const QStringList &args);

// The test runs on PipeWire's PulseAudio server (scripts/on-pipewire.sh).
bool onPipeWire();

// The server's default sink as `pactl info` names it; empty when it has none.
QString defaultSink();

// Index of the source or the module named so, from `pactl list short`.
std::optional<std::uint32_t> sourceIndex(const QString &name);

// The sources that this process records from (one entry per stream).
std::vector<std::uint32_t> ourSourceOutputs();

// Writes float32 samples into a pipe source's FIFO at the real-time pace,
// from a thread of its own and never blocking (a full FIFO just waits).
// `steady` keeps the real rate on average: after a stall of the writer it
// writes what fell due at once (the pipe source passes on what the FIFO
// holds as it comes, so it would otherwise hear less than real time).
class PipeWriter {
public:
    PipeWriter(const QString &fifo, int rate, bool steady = false);
    ~PipeWriter();
    bool isOpen() const { return m_fd >= 0; }
    void play(const std::vector<float> &samples);
    bool idle();

private:
    void run();
    int m_fd = -1;
    int m_rate;
    bool m_steady;
    std::mutex m_mutex;
    std::vector<float> m_queue;
    std::vector<char> m_partial; // bytes of a write the FIFO took only in part
    std::atomic_bool m_quit{false};
    std::thread m_thread;
};

// A pipe-fed source of its own for one test, unloaded at the end.
class PrivateMic {
public:
    explicit PrivateMic(int rate, bool steady = false);
    ~PrivateMic();
    bool ok() const { return m_index.has_value() && m_writer && m_writer->isOpen(); }
    std::uint32_t index() const { return *m_index; }
    PipeWriter &writer() { return *m_writer; }

private:
    QTemporaryDir m_dir;
    QString m_name;
    std::optional<QString> m_module;
    std::optional<std::uint32_t> m_index;
    std::unique_ptr<PipeWriter> m_writer;
};

// Plays float32 48 kHz mono into the test sink through pacat.
class SinkPlayer {
public:
    explicit SinkPlayer(const std::vector<float> &samples);
    ~SinkPlayer();
    bool started() const { return m_started; }
    bool finished() const { return m_process.state() == QProcess::NotRunning; }

private:
    QProcess m_process;
    bool m_started = false;
};

// Removes the test sink until destroyed (then loads it again as the default).
class SinkRemoved {
public:
    SinkRemoved();
    ~SinkRemoved();
    bool ok() const { return m_ok; }

private:
    bool m_ok = false;
};
