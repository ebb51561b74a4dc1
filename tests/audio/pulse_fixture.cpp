/*
 * Test helpers for a private PulseAudio-compatible sound server, named by environment variables
 * and driven through the pactl and pacat tools. pactl runs one command in the C locale and returns
 * its output or nothing, and the query helpers parse that text. PrivateMic loads a pipe source and
 * feeds its FIFO through a PipeWriter thread. SinkPlayer plays samples into the test sink, and
 * SinkRemoved unloads the test null sink, then reloads it and makes it the default again on
 * destruction. PrivateMic starts its writer only after the module exists and stops it before
 * unloading.
 */
#include "pulse_fixture.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
QString testSink()
{
    return qEnvironmentVariable("QUILLORY_TEST_SINK");
}

QString sinkArgs()
{
    // Matches the mono 48000 Hz float format SinkPlayer sends, and is used when SinkRemoved loads
    // the sink again.
    return QStringLiteral("sink_name=%1 format=float32le rate=48000 channels=1").arg(testSink());
}
} // namespace

// Returns the reason to skip, or an empty string when the server is set up and answers.
QString pulseMissing()
{
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER") || qEnvironmentVariableIsEmpty("QUILLORY_TEST_MIC_PIPE")
        || qEnvironmentVariableIsEmpty("QUILLORY_TEST_SINK"))
        return QStringLiteral("no private sound server (run through scripts/test-env.sh with pulseaudio installed;"
                              " the PipeWire runs need pipewire, wireplumber and pipewire-pulse)");
    if (!pactl({QStringLiteral("info")}))
        return QStringLiteral("the private sound server does not answer");
    return {};
}

std::optional<QString> pactl(const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The C locale keeps pactl's labels, such as "Server Name", in the form infoField and
    // ourSourceOutputs look for.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("pactl"), args);
    // Allows 10 seconds to start and 15 to finish. A hung pactl is killed and reaped, and any
    // non-zero exit counts as failure.
    if (!p.waitForStarted(10000))
        return std::nullopt;
    if (!p.waitForFinished(15000)) {
        p.kill();
        p.waitForFinished(2000);
        return std::nullopt;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput());
}

namespace {
// Returns the text after "Field: " in pactl info. It is empty when pactl fails or the field is
// absent.
QString infoField(const QString &field)
{
    const auto out = pactl({QStringLiteral("info")});
    if (!out)
        return {};
    const QString prefix = field + QStringLiteral(": ");
    for (const QString &line : out->split(QLatin1Char('\n')))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed();
    return {};
}
} // namespace

bool onPipeWire()
{
    return infoField(QStringLiteral("Server Name")).contains(QLatin1String("PipeWire"));
}

QString defaultSink()
{
    const QString sink = infoField(QStringLiteral("Default Sink"));
    // pactl prints "(null)" when there is no default sink.
    return sink == QLatin1String("(null)") ? QString() : sink;
}

std::optional<std::uint32_t> sourceIndex(const QString &name)
{
    // Each short line is tab-separated, with the index first and the name second.
    const auto out = pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sources")});
    if (!out)
        return std::nullopt;
    for (const QString &line : out->split(QLatin1Char('\n'))) {
        const QStringList cols = line.split(QLatin1Char('\t'));
        if (cols.size() > 1 && cols[1] == name)
            return cols[0].toUInt();
    }
    return std::nullopt;
}

// Lists the source indexes that source outputs of this process record from, matched by this
// process's pid.
std::vector<std::uint32_t> ourSourceOutputs()
{
    std::vector<std::uint32_t> sources;
    const auto out = pactl({QStringLiteral("list"), QStringLiteral("source-outputs")});
    if (!out)
        return sources;
    const QString pid = QString::number(QCoreApplication::applicationPid());
    // Blocks start with "Source Output #N"; each has "Source: <index>" and the client's pid.
    for (const QString &block : out->split(QStringLiteral("Source Output #"), Qt::SkipEmptyParts)) {
        const auto source = QRegularExpression(QStringLiteral("\\n\\s*Source: (\\d+)")).match(block);
        if (source.hasMatch() && block.contains(QStringLiteral("application.process.id = \"%1\"").arg(pid)))
            sources.push_back(source.captured(1).toUInt());
    }
    return sources;
}

// Without steady, at most rate / 100 samples go out per 10 ms tick, which is 480 at 48000 Hz. With
// steady, the amount follows elapsed real time.
PipeWriter::PipeWriter(const QString &fifo, int rate, bool steady)
    : m_rate(rate)
    , m_steady(steady)
{
    // The server holds the FIFO open, so a non-blocking open for writing succeeds.
    m_fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    // The thread starts only if the FIFO opened. Otherwise queued samples are never written, and
    // idle() stays false after play().
    if (m_fd >= 0)
        m_thread = std::thread([this] { run(); });
}

PipeWriter::~PipeWriter()
{
    // run() checks m_quit once per tick, so the join waits about one tick. The descriptor is
    // closed only after the thread has ended.
    m_quit = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_fd >= 0)
        ::close(m_fd);
}

// Appends under the mutex, and run() takes samples from the front, so calls play in order.
void PipeWriter::play(const std::vector<float> &samples)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.insert(m_queue.end(), samples.begin(), samples.end());
}

// True once every queued byte has been written to the FIFO. The server may still hold samples it
// has not delivered.
bool PipeWriter::idle()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_queue.empty() && m_partial.empty();
}

void PipeWriter::run()
{
    using namespace std::chrono;
    const auto tick = milliseconds(10);
    auto next = steady_clock::now();
    // Steady pace: the samples due since `base` at the real rate; the debt
    // of a stall is paid at once, but none builds up while the FIFO is full.
    auto base = next;
    std::size_t sentAtBase = 0;
    std::size_t sent = 0;
    while (!m_quit) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_partial.empty() && !m_queue.empty()) {
                std::size_t step = std::size_t(m_rate / 100);
                if (m_steady) {
                    // For example, 250 ms after base at 48000 Hz with sentAtBase 0, due is 12000.
                    // If sent is 11520, this tick sends 480 samples.
                    const auto due = sentAtBase
                        + std::size_t(
                            duration_cast<microseconds>(steady_clock::now() - base).count() * m_rate / 1000000);
                    step = due > sent ? due - sent : 0;
                }
                const std::size_t n = std::min<std::size_t>(m_queue.size(), step);
                // Nothing due yet: an empty buffer has no data pointer to copy into.
                if (n > 0) {
                    // m_partial holds bytes. No new samples are taken until a short write's
                    // remainder has gone out, so bytes keep their order.
                    m_partial.resize(n * sizeof(float));
                    std::memcpy(m_partial.data(), m_queue.data(), m_partial.size());
                    m_queue.erase(m_queue.begin(), m_queue.begin() + std::ptrdiff_t(n));
                    sent += n;
                }
            }
            if (!m_partial.empty()) {
                const ssize_t wrote = ::write(m_fd, m_partial.data(), m_partial.size());
                if (wrote > 0)
                    m_partial.erase(m_partial.begin(), m_partial.begin() + wrote);
                // EAGAIN: the FIFO is full because nothing records; try again next tick.
                if (wrote < 0 || !m_partial.empty()) {
                    // A failed or short write moves base to now, so time spent blocked on a full
                    // FIFO is not owed later.
                    base = steady_clock::now();
                    sentAtBase = sent;
                }
            }
        }
        next += tick;
        // After a stall of this thread (a loaded machine) go on at the real
        // pace instead of catching up in a burst (the steady pace has paid
        // its debt above).
        if (const auto now = steady_clock::now(); next < now - milliseconds(50))
            next = now;
        std::this_thread::sleep_until(next);
    }
}

PrivateMic::PrivateMic(int rate, bool steady)
{
    static std::atomic_int counter{0};
    // The pid keeps names apart across parallel test processes, and the counter keeps them apart
    // within one process.
    m_name = QStringLiteral("quillory_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    const QString fifo = m_dir.filePath(QStringLiteral("mic.fifo"));
    m_module = pactl({QStringLiteral("load-module"), QStringLiteral("module-pipe-source"),
        QStringLiteral("source_name=%1").arg(m_name), QStringLiteral("file=%1").arg(fifo),
        QStringLiteral("format=float32le"), QStringLiteral("rate=%1").arg(rate), QStringLiteral("channels=1")});
    if (!m_module)
        return;
    *m_module = m_module->trimmed();
    // The module id was trimmed of pactl's trailing newline just above, so unload-module later
    // receives a bare number.
    m_index = sourceIndex(m_name);
    // Created after the module is loaded, because the writer's non-blocking open needs the server
    // to hold the FIFO open.
    m_writer = std::make_unique<PipeWriter>(fifo, rate, steady);
}

PrivateMic::~PrivateMic()
{
    // The writer thread stops before the module and its FIFO are unloaded.
    m_writer.reset();
    if (m_module)
        pactl({QStringLiteral("unload-module"), *m_module});
}

SinkPlayer::SinkPlayer(const std::vector<float> &samples)
{
    m_process.start(QStringLiteral("pacat"),
        {QStringLiteral("--playback"), QStringLiteral("--raw"), QStringLiteral("--device=%1").arg(testSink()),
            QStringLiteral("--format=float32le"), QStringLiteral("--rate=48000"), QStringLiteral("--channels=1"),
            QStringLiteral("--latency-msec=50")});
    m_started = m_process.waitForStarted(10000);
    if (!m_started)
        return;
    // All samples are handed to pacat before its input is closed. m_started records whether pacat
    // ran at all.
    m_process.write(reinterpret_cast<const char *>(samples.data()), qint64(samples.size() * sizeof(float)));
    m_process.closeWriteChannel(); // pacat drains what it has, then ends
}

SinkPlayer::~SinkPlayer()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill(); // our own child, ended by its handle
        m_process.waitForFinished(5000);
    }
}

SinkRemoved::SinkRemoved()
{
    const auto out = pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("modules")});
    if (!out)
        return;
    for (const QString &line : out->split(QLatin1Char('\n'))) {
        const QStringList cols = line.split(QLatin1Char('\t'));
        // Every null-sink module whose arguments name the test sink is unloaded. m_ok reflects the
        // unload of the last match, and stays false when there is none.
        if (cols.size() > 2 && cols[1] == QLatin1String("module-null-sink")
            && cols[2].contains(QStringLiteral("sink_name=%1").arg(testSink())))
            m_ok = pactl({QStringLiteral("unload-module"), cols[0]}).has_value();
    }
}

SinkRemoved::~SinkRemoved()
{
    if (!m_ok)
        return;
    // Reloads the sink with the same arguments, then makes it the default again, since unloading
    // it can change the default sink.
    pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"), sinkArgs()});
    pactl({QStringLiteral("set-default-sink"), testSink()});
}
