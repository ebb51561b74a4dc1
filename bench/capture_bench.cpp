// Capture figures:
//   capture_bench offline [minutes]          mix + encode of synthetic two-source audio
//   capture_bench live <seconds> <dir>       capture through the channel, 30 s chunks
//   capture_bench compare <ref.f32> <m4a>    a chunk against the float32 48 kHz signal fed in
//   capture_bench encode <sys.f32> <mic.f32> <out.m4a>
//                                            mix + encode of two float32 48 kHz mono files in
//                                            the capture's 100 ms steps (the side-by-side figure)
#include "aac_writer.h"
#include "capture/converter.h"
#include "capture/desktop_audio.h"
#include "capture/mixer.h"
#include "channel_client.h"
#include "decoded_audio.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <random>
#include <sys/resource.h>
#include <unistd.h>

using namespace quillory;
using namespace quillory::audio;
using namespace quillory::host;

namespace {
// CPU time used by every thread of the process, so the figures below exclude time spent sleeping
// or waiting.
double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Simulates minutes × 600 capture steps of 100 ms on a fake clock that the mixer reads through the
// lambda. `encode` decides only whether the per-step output is written; the writer is created,
// flushed and finished in both runs.
int offline(double minutes, bool encode)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.m4a"));
    QString error;
    auto writer = AacWriter::create(path, &error);
    if (!writer) {
        std::fprintf(stderr, "writer: %s\n", qPrintable(error));
        return 1;
    }
    // The lambda captures `now` by reference, so advancing `now` by 100 ms each step is what moves
    // the mixer's time forward.
    Mixer::TimePoint now = Mixer::TimePoint() + std::chrono::hours(1);
    Mixer mixer([&] { return now; });
    ConverterCache sysConv, micConv;
    // The test signal is made up front (one second repeats exactly), so the
    // figure is the pipeline's alone.
    std::mt19937 rng(7);
    std::normal_distribution<float> noise(0.0f, 0.05f);
    // One second of each source at its own rate. 1 kHz at 48 kHz and 440 Hz at 44.1 kHz both fit a
    // whole number of cycles into a second, so repeating the second leaves no seam.
    std::vector<float> sysSecond(48000), micSecond(44100);
    for (std::size_t i = 0; i < sysSecond.size(); ++i)
        sysSecond[i] = 0.3f * float(std::sin(2 * M_PI * 1000.0 * double(i) / 48000.0)) + noise(rng);
    for (std::size_t i = 0; i < micSecond.size(); ++i)
        micSecond[i] = 0.3f * float(std::sin(2 * M_PI * 440.0 * double(i) / 44100.0));
    // Ten minutes gives 6000 steps, which is 600 s of audio.
    const int steps = int(minutes * 600);
    // Reused every step: 100 ms is 4800 samples at 48 kHz and 4410 samples at 44.1 kHz.
    AudioBuffer sys{{48000, 1}, std::vector<float>(4800)}, mic{{44100, 1}, std::vector<float>(4410)};
    const double start = cpuSeconds();
    const auto wall = std::chrono::steady_clock::now();
    std::size_t n = 0;
    for (int step = 0; step < steps; ++step) {
        // System sound at 48 kHz, the microphone at 44.1 kHz (resampled).
        const std::size_t tenth = std::size_t(step % 10);
        std::copy_n(sysSecond.begin() + std::ptrdiff_t(tenth * 4800), 4800, sys.samples.begin());
        std::copy_n(micSecond.begin() + std::ptrdiff_t(tenth * 4410), 4410, mic.samples.begin());
        // Each source keeps its own converter cache across steps. When convert returns nothing,
        // that source adds nothing to this step.
        if (auto s = convert(sys, sysConv))
            mixer.appendSys(*s);
        if (auto m = convert(mic, micConv))
            mixer.appendMic(*m);
        now += std::chrono::milliseconds(100);
        const auto &out = mixer.mix(false);
        n += out.size();
        if (encode)
            writer->write(out);
    }
    const auto &rest = mixer.mix(true);
    n += rest.size();
    // The final flush is written even in the mix-only run, so that file holds only the tail.
    writer->write(rest);
    writer->finish();
    const double cpu = cpuSeconds() - start;
    const double wallS = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    // Divides the sample count by 48000, treating the mixer's output as 48 kHz mono.
    const double audio = double(n) / 48000.0;
    std::printf(encode ? "mix + encode: " : "mix only: ");
    // The realtime factor is audio seconds per CPU second: 600 s of audio on 3 s of CPU prints
    // 200x.
    std::printf("%.1f s of audio, cpu %.2f s, wall %.2f s, realtime factor %.0fx (cpu), file %lld bytes\n", audio, cpu,
        wallS, audio / cpu, qlonglong(QFileInfo(path).size()));
    return 0;
}

// Reads raw native float32. Trailing bytes that do not make a whole float are dropped by the
// rounding-down division, and an unreadable file gives an empty vector.
std::vector<float> readFloats(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray raw = f.readAll();
    std::vector<float> samples(std::size_t(raw.size()) / sizeof(float));
    std::memcpy(samples.data(), raw.constData(), samples.size() * sizeof(float));
    return samples;
}

// Both files are taken as 48 kHz mono and processed up to the length of the shorter one, in steps
// of 4800 frames, each advancing the fake clock by 100 ms.
int encodeFiles(const QString &sysPath, const QString &micPath, const QString &outPath)
{
    const std::vector<float> sys = readFloats(sysPath), mic = readFloats(micPath);
    QString error;
    auto writer = AacWriter::create(outPath, &error);
    if (sys.empty() || mic.empty() || !writer) {
        std::fprintf(stderr, "encode: no input or no writer (%s)\n", qPrintable(error));
        return 1;
    }
    Mixer::TimePoint now = Mixer::TimePoint() + std::chrono::hours(1);
    Mixer mixer([&] { return now; });
    ConverterCache sysConv, micConv;
    constexpr std::size_t step = 4800;
    const std::size_t frames = std::min(sys.size(), mic.size());
    const double start = cpuSeconds();
    for (std::size_t at = 0; at < frames; at += step) {
        // The last step can be short: 10000 frames run as 4800, 4800 and 400.
        const std::size_t n = std::min(step, frames - at);
        auto begin = [at](const std::vector<float> &v) { return v.begin() + std::ptrdiff_t(at); };
        // A fresh buffer a step, as the capture streams hand them over.
        const AudioBuffer sysStep{{48000, 1}, std::vector<float>(begin(sys), begin(sys) + std::ptrdiff_t(n))};
        const AudioBuffer micStep{{48000, 1}, std::vector<float>(begin(mic), begin(mic) + std::ptrdiff_t(n))};
        if (auto s = convert(sysStep, sysConv))
            mixer.appendSys(*s);
        if (auto m = convert(micStep, micConv))
            mixer.appendMic(*m);
        now += std::chrono::milliseconds(100);
        writer->write(mixer.mix(false));
    }
    writer->write(mixer.mix(true));
    const bool ok = writer->finish();
    const double cpu = cpuSeconds() - start;
    std::printf("encode: %.1f s of audio, cpu %.3f s, realtime factor %.0fx\n", double(frames) / 48000.0, cpu,
        double(frames) / 48000.0 / cpu);
    // The exit status follows only the writer's finish(); the per-step write results are not
    // checked.
    return ok ? 0 : 1;
}

// Drives DesktopAudio over its method channel with system sound on, and rotates the output file
// every 30 s of wall time measured by a one-second timer.
int live(int seconds, const QString &outDir)
{
    engine::BinaryMessenger messenger;
    engine::MethodChannel channel(&messenger, QStringLiteral("quillory/desktop_audio"));
    DesktopAudio::registerWith(&messenger);
    const ChannelReply started = callChannel(channel, QStringLiteral("start"), QVariantMap{{"system", true}});
    if (started.kind != ChannelReply::Success) {
        std::fprintf(stderr, "start: %s\n", qPrintable(started.code));
        return 1;
    }
    // Resource use is sampled around the event loop only, so setup and the stop call are outside
    // the figure.
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    const auto wall = std::chrono::steady_clock::now();
    int chunk = 0;
    // The files are chunk_0.m4a, chunk_1.m4a and so on; the openFile reply is ignored.
    auto open = [&] {
        const QString path = QDir(outDir).filePath(QStringLiteral("chunk_%1.m4a").arg(chunk++));
        callChannel(channel, QStringLiteral("openFile"), QVariantMap{{"path", path}});
    };
    QStringList closed;
    // Keeps the path each closeFile returns so it can be decoded after the measurement.
    auto close = [&] { closed << callChannel(channel, QStringLiteral("closeFile")).value.toString(); };
    open();
    int elapsed = 0;
    QTimer tick;
    QEventLoop loop;
    // With seconds = 75, chunks close at 30, 60 and 75 and are reopened after the first two,
    // giving 30, 30 and 15 s. When `seconds` is a multiple of 30, both conditions hold on the last
    // tick, but the file closes only once.
    QObject::connect(&tick, &QTimer::timeout, [&] {
        ++elapsed;
        if (elapsed % 30 == 0 || elapsed == seconds) {
            close();
            if (elapsed < seconds)
                open();
        }
        if (elapsed >= seconds)
            loop.quit();
    });
    tick.start(1000);
    loop.exec();
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    callChannel(channel, QStringLiteral("stop"));
    auto secs = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    const double cpu = secs(after.ru_utime) - secs(before.ru_utime) + secs(after.ru_stime) - secs(before.ru_stime);
    const double wallS = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    // For example, 0.6 s of CPU over 60 s prints 1.00%.
    std::printf("live: %.1f s, cpu %.3f s = %.2f%% of one core\n", wallS, cpu, 100.0 * cpu / wallS);
    // Where the time went, per thread (name: user+system seconds since start).
    for (const QString &tid : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(tid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString line = QString::fromUtf8(stat.readAll());
        // The thread name sits in parentheses and may itself contain spaces, so the last ')' ends
        // it. rest[0] is field 3 (state), so rest[11] and rest[12] are fields 14 and 15 (utime and
        // stime, in clock ticks, counted since the thread started).
        const int open = line.indexOf(QLatin1Char('(')), close = line.lastIndexOf(QLatin1Char(')'));
        const QStringList rest = line.mid(close + 2).split(QLatin1Char(' '));
        if (open < 0 || close < 0 || rest.size() < 13)
            continue;
        const double ticks = double(sysconf(_SC_CLK_TCK));
        std::printf("  thread %-16s %.2f s\n", qPrintable(line.mid(open + 1, close - open - 1)),
            (rest[11].toDouble() + rest[12].toDouble()) / ticks);
    }
    // Checked after the measurement, so decoding does not count.
    for (const QString &path : closed) {
        const DecodedAudio audio = decodeFile(path);
        std::printf("chunk %s: %lld bytes, %.3f s, %s %d Hz %d ch\n", qPrintable(path),
            qlonglong(QFileInfo(path).size()), audio.duration, qPrintable(audio.codec), audio.rate, audio.channels);
    }
    return 0;
}

// RMS over 480-sample windows (10 ms at 48 kHz); a trailing partial window is dropped.
std::vector<double> envelope(const std::vector<float> &s)
{
    std::vector<double> e;
    for (std::size_t at = 0; at + 480 <= s.size(); at += 480)
        e.push_back(std::sqrt(meanSquare(s, at, 480)));
    return e;
}

int compare(const QString &refPath, const QString &chunkPath)
{
    QFile f(refPath);
    if (!f.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray raw = f.readAll();
    std::vector<float> ref(std::size_t(raw.size()) / sizeof(float));
    std::memcpy(ref.data(), raw.constData(), ref.size() * sizeof(float));
    const DecodedAudio audio = decodeFile(chunkPath);
    if (!audio.ok) {
        std::fprintf(stderr, "decode: %s\n", qPrintable(audio.error));
        return 1;
    }
    // Mean square in dB, floored at 1e-10 so silence prints -100 dB rather than minus infinity.
    auto db = [](double ms) { return 10 * std::log10(std::max(ms, 1e-10)); };
    std::printf("chunk: %s %d Hz %d ch, %.3f s, %zu samples, %lld bytes\n", qPrintable(audio.codec), audio.rate,
        audio.channels, audio.duration, audio.samples.size(), qlonglong(QFileInfo(chunkPath).size()));
    std::printf("mean power: fed %.1f dB, chunk %.1f dB\n", db(meanSquare(ref, 0, ref.size())),
        db(meanSquare(audio.samples, 0, audio.samples.size())));
    // Speech envelopes (10 ms RMS) against each other, best lag within 2 s.
    const auto a = envelope(ref), b = envelope(audio.samples);
    // Starts at the lowest possible correlation; if no lag has enough overlap, the result prints
    // as -1 at lag 0.
    double best = -1;
    int bestLag = 0;
    // Lags are in 10 ms envelope steps, so ±200 covers ±2 s; a positive lag pairs reference window
    // i with chunk window i + lag, meaning the chunk runs later.
    for (int lag = -200; lag <= 200; ++lag) {
        double sab = 0, saa = 0, sbb = 0, ma = 0, mb = 0;
        int n = 0;
        for (int i = 0; i < int(a.size()); ++i) {
            const int j = i + lag;
            if (j < 0 || j >= int(b.size()))
                continue;
            ma += a[std::size_t(i)];
            mb += b[std::size_t(j)];
            ++n;
        }
        // At least 100 overlapping windows (1 s) are needed, so the thin overlaps at extreme lags
        // cannot produce a spuriously high r.
        if (n < 100)
            continue;
        ma /= n;
        mb /= n;
        for (int i = 0; i < int(a.size()); ++i) {
            const int j = i + lag;
            if (j < 0 || j >= int(b.size()))
                continue;
            const double x = a[std::size_t(i)] - ma, y = b[std::size_t(j)] - mb;
            sab += x * y;
            saa += x * x;
            sbb += y * y;
        }
        // Pearson correlation of the overlapping parts; the floor keeps a flat envelope from
        // dividing by zero.
        const double r = sab / std::sqrt(std::max(saa * sbb, 1e-20));
        if (r > best) {
            best = r;
            bestLag = lag;
        }
    }
    std::printf("envelope correlation %.3f at a lag of %d ms\n", best, bestLag * 10);
    return 0;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 2 && args[1] == QLatin1String("offline")) {
        const double minutes = args.size() > 2 ? args[2].toDouble() : 10.0;
        // Runs mix-only first, then mix plus encode; the || skips the second run and returns 1
        // when the first one fails.
        return offline(minutes, false) || offline(minutes, true);
    }
    if (args.size() >= 4 && args[1] == QLatin1String("live"))
        return live(args[2].toInt(), args[3]);
    if (args.size() >= 4 && args[1] == QLatin1String("compare"))
        return compare(args[2], args[3]);
    if (args.size() >= 5 && args[1] == QLatin1String("encode"))
        return encodeFiles(args[2], args[3], args[4]);
    std::fprintf(stderr,
        "usage: capture_bench offline [minutes] | live <seconds> <dir> | compare <ref.f32> <chunk.m4a> | "
        "encode <sys.f32> <mic.f32> <out.m4a>\n");
    return 2;
}
