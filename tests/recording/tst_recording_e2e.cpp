// A live recording from end to end: App's recorder and facade, the host's
// capture service against the private PulseAudio server, and the fake
// service receiving the chunks over HTTP. The recorder's clock runs ten
// times faster than real time, so 70 s of session are 7 s of real audio.
#include "app_services.h"
#include "capture/desktop_audio.h"
#include "core/api.h"
#include "core/prefs.h"
#include "decoded_audio.h"
#include "fake_service.h"
#include "fake_uploader.h"
#include "messenger.h"
#include "pulse_fixture.h"
#include "recording/api_chunk_uploader.h"
#include "recording/chunk_queue.h"
#include "recording/desktop_audio.h"
#include "recording/live_recorder.h"
#include "scaled_clock.h"
#include "support/await_task.h"
#include "support/fake_secret_store.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdint>

using namespace quillory;
using namespace quillory::test;

namespace {

constexpr int kScale = 10;

// The known signal: three tones that hop to new pseudo-random frequencies
// (200-3000 Hz, phase-continuous) every 10 ms. Steady tones would not do:
// their sum nearly repeats (five fixed tones match themselves 3.8 s later),
// and the alignment below would take that for a gap. Beyond 25 ms no other
// 10 ms of this signal comes near a match.
std::vector<float> knownSignal(std::size_t count)
{
    std::vector<float> out(count);
    double phase[3] = {0, 1, 2};
    double freq[3] = {};
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return double(seed >> 8) / double(1 << 24);
    };
    for (std::size_t n = 0; n < count; ++n) {
        if (n % 480 == 0)
            for (double &f : freq)
                f = 200 + 2800 * next();
        double v = 0;
        for (int i = 0; i < 3; ++i) {
            phase[i] += 2 * M_PI * freq[i] / 48000.0;
            v += 0.15 * std::sin(phase[i]);
        }
        out[n] = float(v);
    }
    return out;
}

constexpr std::size_t kBlock = 480; // 10 ms

// Normalised correlation of got[j, j + kBlock) with want[t, t + kBlock).
double match(const std::vector<float> &got, std::size_t j, const std::vector<float> &want, qint64 t)
{
    if (t < 0 || std::size_t(t) + kBlock > want.size() || j + kBlock > got.size())
        return -1;
    double gw = 0, gg = 0, ww = 0;
    for (std::size_t i = 0; i < kBlock; ++i) {
        const double g = got[j + i], w = want[std::size_t(t) + i];
        gw += g * w;
        gg += g * g;
        ww += w * w;
    }
    return gg > 0 && ww > 0 ? gw / std::sqrt(gg * ww) : -1;
}

// Where in `want` the block at `j` best fits, within [from, to]: coarse
// steps, then the samples around the best.
std::pair<qint64, double> locate(
    const std::vector<float> &got, std::size_t j, const std::vector<float> &want, qint64 from, qint64 to)
{
    qint64 best = from;
    double bestScore = -2;
    for (qint64 t = from; t <= to; t += 2)
        if (const double m = match(got, j, want, t); m > bestScore)
            bestScore = m, best = t;
    for (qint64 t = best - 2; t <= best + 2; ++t)
        if (const double m = match(got, j, want, t); m > bestScore)
            bestScore = m, best = t;
    return {best, bestScore};
}

struct Alignment {
    qint64 firstAt = -1; // signal sample of the first recorded one
    QList<QPair<qint64, qint64>> jumps; // (recorded sample, samples of signal skipped; < 0: repeated)
    int unmatched = 0; // blocks that fit nowhere
};

// Walks the recorded samples 10 ms at a time and follows where they sit in
// the signal; every change of that offset is a gap (or a repeat).
Alignment align(const std::vector<float> &got, const std::vector<float> &want)
{
    Alignment a;
    constexpr double good = 0.9;
    qint64 offset = 0;
    bool locked = false;
    for (std::size_t j = 0; j + kBlock <= got.size(); j += kBlock) {
        if (locked) {
            const auto [t, score] = locate(got, j, want, qint64(j) + offset - 24, qint64(j) + offset + 24);
            if (score >= good) {
                if (std::abs(t - qint64(j) - offset) > 2)
                    a.jumps.append({qint64(j), t - qint64(j) - offset});
                offset = t - qint64(j);
                continue;
            }
        }
        const qint64 from = locked ? qint64(j) + offset - 24000 : 0;
        const qint64 to = locked ? qint64(j) + offset + 6 * 48000 : 2 * 48000;
        const auto [t, score] = locate(got, j, want, std::max<qint64>(0, from), to);
        if (score < good) {
            ++a.unmatched;
            continue;
        }
        if (!locked)
            a.firstAt = t - qint64(j);
        else
            a.jumps.append({qint64(j), t - qint64(j) - offset});
        offset = t - qint64(j);
        locked = true;
    }
    return a;
}

// Root mean square of got[from, to), 0 for an empty span.
double rms(const std::vector<float> &got, qint64 from, qint64 to)
{
    from = std::max<qint64>(from, 0);
    to = std::min<qint64>(to, qint64(got.size()));
    if (to <= from)
        return 0;
    double sum = 0;
    for (qint64 i = from; i < to; ++i)
        sum += double(got[std::size_t(i)]) * got[std::size_t(i)];
    return std::sqrt(sum / double(to - from));
}

// The session's folder holds nothing but its record of who recorded it
// here and the largest chunk sent (kept until the session is finished from
// this computer), so no audio waits.
bool noChunkLeft(const QString &sessionDir)
{
    return QDir(sessionDir).entryList(QDir::Files, QDir::Name) == QStringList{QStringLiteral("session.json")};
}

} // namespace

class TestRecordingE2e : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        const QString why = pulseMissing();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        // An ordinary recording never loses (and reconnects) a stream, on either server.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("stream lost|reconnect")));
    }

    void recordsUploadsAndDeletesChunks()
    {
        QTemporaryDir dir;
        app::services().usePrefsFile(dir.filePath(QStringLiteral("prefs.ini")));

        // Host side: the real capture service on this test's messenger.
        engine::BinaryMessenger messenger;
        host::DesktopAudio::registerWith(&messenger, std::make_shared<host::DesktopAudio>(audio::makePulseBackend()));
        app::services().desktopAudio().useMessenger(&messenger);

        // A microphone of this test's own, chosen through the saved name.
        PrivateMic mic(48000);
        QVERIFY(mic.ok());
        const auto inputs = awaitTask(app::services().desktopAudio().inputs());
        QString micName;
        for (const auto &d : inputs)
            if (d.id == qint64(mic.index()))
                micName = d.name;
        QVERIFY(!micName.isEmpty());
        app::services().desktopAudio().setMicName(micName);
        app::services().desktopAudio().setUseSystem(false);

        // Service side.
        fake::FakeService svc;
        app::services().setApi(
            app::services().makeApi(svc.origin(), std::make_unique<quillory::test::FakeSecretStore>()));
        const QString token
            = svc.issueToken(svc.addUser(QStringLiteral("e2e@example.com"), QStringLiteral("secret12")));
        awaitTask(app::services().api().useToken(token));
        const QJsonObject event = svc.addEvent({{"name", "Weekly"}, {"kind", "MEETING"}});
        const QString sessionId
            = svc.addSession(event.value("id").toString(), {{"status", "RECORDING"}}).value("id").toString();

        mic.writer().play(sine(440, 0.5, 48000 * 12));
        ScaledClock clock(kScale);
        FakeWakeLock wake;
        app::ApiChunkUploader uploader(app::services().api());
        app::ChunkQueue queue(clock, uploader, dir.filePath(QStringLiteral("recordings")));
        auto *rec = new app::LiveRecorder(
            sessionId, 0, 0, {&clock, &queue, &wake, &app::services().desktopAudio(), &app::services().i18n()});
        awaitTask(rec->start());
        QCOMPARE(rec->inputName(), micName);
        QVERIFY(!rec->systemAudio());
        QTRY_VERIFY_WITH_TIMEOUT(rec->elapsed() >= 70.0, 60000);
        const int seconds = awaitTask(rec->stop(), 120000);
        QVERIFY2(seconds >= 70 && seconds <= 75, qPrintable(QString::number(seconds)));
        QVERIFY(rec->levels().size() > 10);
        const QString chunkDir = rec->chunkDir();
        QPointer<app::LiveRecorder> gone = rec;
        rec->dispose();
        QTRY_VERIFY_WITH_TIMEOUT((QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete), !gone), 10000);

        const QList<fake::UploadedChunk> chunks = svc.chunks(sessionId);
        QCOMPARE(chunks.size(), 3);
        int previous = -1;
        for (int i = 0; i < 3; ++i) {
            const auto &c = chunks[i];
            QCOMPARE(c.idx, i);
            QCOMPARE(c.fileName, QStringLiteral("c%1.m4a").arg(i));
            QCOMPARE(c.contentType, QByteArray("audio/mp4"));
            // The start second is the session time when the chunk opened:
            // 30 s apart plus the close/open latency (stretched tenfold here).
            const int start = c.start.toInt();
            QVERIFY2(start >= 30 * i && start <= 30 * i + 10, qPrintable(c.start));
            QVERIFY(start > previous);
            previous = start;

            const QString copy = dir.filePath(QStringLiteral("got%1.m4a").arg(i));
            QFile f(copy);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
            f.close();
            const DecodedAudio audio = decodeFile(copy);
            QVERIFY2(audio.ok, qPrintable(audio.error));
            QCOMPARE(audio.codec, QStringLiteral("aac"));
            QCOMPARE(audio.rate, 48000);
            QCOMPARE(audio.channels, 1);
            // Real seconds of audio in the chunk: its session span / kScale.
            const double span = (i < 2 ? chunks[i + 1].start.toInt() - start : seconds - start) / double(kScale);
            QVERIFY2(std::abs(audio.duration - span) < 1.0,
                qPrintable(QStringLiteral("chunk %1: %2 s, expected %3 s").arg(i).arg(audio.duration).arg(span)));
            qInfo("chunk %d: start %d s, %.2f s of audio", i, start, audio.duration);
            const std::size_t window = 9600;
            QVERIFY(audio.samples.size() > window * 2);
            QVERIFY(toneAmplitude(audio.samples, 440, 48000, audio.samples.size() / 2 - window / 2, window) > 0.15);
        }
        // Uploaded chunks are gone from the private folder.
        QTRY_VERIFY_WITH_TIMEOUT(QDir(chunkDir).entryList({QStringLiteral("c*.m4a")}, QDir::Files).isEmpty(), 10000);
        QCOMPARE(wake.on, 1);
        QCOMPARE(wake.off, 1);

        app::services().desktopAudio().useMessenger(nullptr);
        app::services().setApi(nullptr);
    }

    // 70 s of a known signal through the real host and PulseAudio, with two
    // rotations and a pause: the service's chunks, decoded and joined, hold
    // all of it in order, with no gap over 25 ms but the pause. Real audio
    // takes real time: fed faster, the sound server drops seconds of it on a
    // loaded machine.
    void wholeSignalReachesTheService()
    {
        QElapsedTimer wall;
        wall.start();
        QTemporaryDir dir;
        app::services().usePrefsFile(dir.filePath(QStringLiteral("prefs.ini")));
        engine::BinaryMessenger messenger;
        host::DesktopAudio::registerWith(&messenger, std::make_shared<host::DesktopAudio>(audio::makePulseBackend()));
        app::services().desktopAudio().useMessenger(&messenger);
        PrivateMic mic(48000, true);
        QVERIFY(mic.ok());
        for (const auto &d : awaitTask(app::services().desktopAudio().inputs()))
            if (d.id == qint64(mic.index()))
                app::services().desktopAudio().setMicName(d.name);
        app::services().desktopAudio().setUseSystem(false);

        fake::FakeService svc;
        app::services().setApi(
            app::services().makeApi(svc.origin(), std::make_unique<quillory::test::FakeSecretStore>()));
        awaitTask(app::services().api().useToken(
            svc.issueToken(svc.addUser(QStringLiteral("e2e@example.com"), QStringLiteral("secret12")))));
        const QJsonObject event = svc.addEvent({{"name", "Weekly"}, {"kind", "MEETING"}});
        const QString sessionId
            = svc.addSession(event.value("id").toString(), {{"status", "RECORDING"}}).value("id").toString();

        const std::vector<float> signal = knownSignal(48000 * 100);
        mic.writer().play(signal);
        app::Clock &clock = app::services().clock();
        FakeWakeLock wake;
        app::ApiChunkUploader uploader(app::services().api());
        app::ChunkQueue queue(clock, uploader, dir.filePath(QStringLiteral("recordings")));
        app::LiveRecorder rec(
            sessionId, 0, 0, {&clock, &queue, &wake, &app::services().desktopAudio(), &app::services().i18n()});
        awaitTask(rec.start());
        QTRY_VERIFY_WITH_TIMEOUT(rec.elapsed() >= 35.0, 60000);
        // The host drops what it captures between the pause's close and the
        // resume's open: at least the time between the two calls, at most the
        // time from the pause's call to the resume's answer (a loaded machine
        // stretches the calls themselves).
        const qint64 pauseCalled = clock.monotonicMs();
        awaitTask(rec.pause());
        const qint64 pausedAt = clock.monotonicMs();
        QTRY_VERIFY_WITH_TIMEOUT(clock.monotonicMs() - pausedAt >= 3000, 10000);
        const double pauseMinMs = double(clock.monotonicMs() - pausedAt);
        awaitTask(rec.resume());
        const double pauseMaxMs = double(clock.monotonicMs() - pauseCalled);
        QTRY_VERIFY_WITH_TIMEOUT(rec.elapsed() >= 67.0, 60000);
        const int seconds = awaitTask(rec.stop(), 120000);
        QVERIFY2(seconds == 67 || seconds == 68, qPrintable(QString::number(seconds)));
        const qint64 recordMs = wall.elapsed();

        const QList<fake::UploadedChunk> chunks = svc.chunks(sessionId);
        for (const auto &c : chunks)
            qInfo("chunk %d: start %s, %lld bytes", c.idx, qPrintable(c.start), qlonglong(c.bytes.size()));
        QCOMPARE(chunks.size(), 4);
        std::vector<float> joined;
        const int starts[] = {0, 30, 35, 65};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(chunks[i].idx, i);
            QVERIFY2(std::abs(chunks[i].start.toInt() - starts[i]) <= 1, qPrintable(chunks[i].start));
            const QString copy = dir.filePath(QStringLiteral("got%1.m4a").arg(i));
            QFile f(copy);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(chunks[i].bytes);
            f.close();
            const DecodedAudio audio = decodeFile(copy);
            QVERIFY2(audio.ok, qPrintable(audio.error));
            // Decoding pads the last frame; the container's duration is exact.
            const auto frames = std::min(audio.samples.size(), std::size_t(std::lround(audio.duration * 48000)));
            joined.insert(joined.end(), audio.samples.begin(), audio.samples.begin() + std::ptrdiff_t(frames));
        }
        QVERIFY(noChunkLeft(queue.sessionDir(sessionId)));

        const Alignment a = align(joined, signal);
        QVERIFY(a.firstAt >= 0 && a.firstAt < 24000); // from the start of the signal
        QVERIFY2(a.unmatched <= 8, qPrintable(QString::number(a.unmatched)));
        int pauses = 0;
        const bool pipeWire = onPipeWire();
        for (const auto &[at, skipped] : a.jumps) {
            const double ms = double(skipped) / 48.0;
            qInfo("jump at %.3f s of recording: %.1f ms", double(at) / 48000.0, ms);
            // The sound server hands audio over in steps of up to 100 ms, so
            // either end of the pause may move by a step or two.
            if (ms > pauseMinMs - 500 && ms < pauseMaxMs + 500) {
                ++pauses;
                continue;
            }
            // Here the servers differ: when the test's writer falls behind
            // (a loaded machine), PipeWire's pipe source fills the missing
            // quantum with silence, where PulseAudio's passes on only what
            // the FIFO holds. The signal then goes on later in the recording
            // than it would: silence inserted, nothing lost, and no signal
            // repeated (the span before the jump is silent).
            if (pipeWire && ms < -25.0) {
                // The silence ends within the block before the jump's.
                const qint64 span = std::max<qint64>(-skipped - qint64(kBlock), qint64(kBlock));
                double quiet = 1;
                for (qint64 from = at + skipped - qint64(kBlock); from + span <= at; from += 48)
                    quiet = std::min(quiet, rms(joined, from, from + span));
                qInfo("silence inserted by the source: %.0f ms, rms %.4f", -ms, quiet);
                QVERIFY2(quiet < 0.01, qPrintable(QStringLiteral("%1 ms of signal repeated").arg(-ms)));
                continue;
            }
            QVERIFY2(std::abs(ms) <= 25.0, qPrintable(QStringLiteral("a gap of %1 ms").arg(ms)));
        }
        qInfo("the pause: %.0f to %.0f ms", pauseMinMs, pauseMaxMs);
        QCOMPARE(pauses, 1);
        // How much signal the source passed on depends on the test's writer
        // keeping pace on a loaded machine; all of it is in the chunks.
        qInfo("%.2f s of signal recorded in %d s", double(joined.size()) / 48000.0, seconds);
        QVERIFY(double(joined.size()) / 48000.0 > 0.9 * seconds);
        qInfo("recorded for %lld ms; whole test %lld ms", recordMs, wall.elapsed());

        app::services().desktopAudio().useMessenger(nullptr);
        app::services().setApi(nullptr);
    }
    // kill -9 twenty session seconds into the second chunk (the session
    // clock runs three times real time), then a restart: the service's
    // chunks, decoded and joined, hold the signal in order up to at most
    // the last second before the kill.
    void killedMidChunkLosesAtMostTheLastSecond()
    {
        constexpr int scale = 3;
        QTemporaryDir dir;
        app::services().usePrefsFile(dir.filePath(QStringLiteral("prefs.ini")));
        engine::BinaryMessenger messenger;
        host::DesktopAudio::registerWith(&messenger, std::make_shared<host::DesktopAudio>(audio::makePulseBackend()));
        app::services().desktopAudio().useMessenger(&messenger);
        PrivateMic mic(48000, true);
        QVERIFY(mic.ok());
        QString micName;
        for (const auto &d : awaitTask(app::services().desktopAudio().inputs()))
            if (d.id == qint64(mic.index()))
                micName = d.name;
        QVERIFY(!micName.isEmpty());

        fake::FakeService svc;
        app::services().setApi(
            app::services().makeApi(svc.origin(), std::make_unique<quillory::test::FakeSecretStore>()));
        const QString token
            = svc.issueToken(svc.addUser(QStringLiteral("e2e@example.com"), QStringLiteral("secret12")));
        awaitTask(app::services().api().useToken(token));
        const QJsonObject event = svc.addEvent({{"name", "Weekly"}, {"kind", "MEETING"}});
        const QString sessionId
            = svc.addSession(event.value("id").toString(), {{"status", "RECORDING"}}).value("id").toString();
        const QString root = dir.filePath(QStringLiteral("recordings"));

        const std::vector<float> signal = knownSignal(48000 * 40);
        mic.writer().play(signal);
        QElapsedTimer sincePlay;
        sincePlay.start();
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QStringLiteral(RECORD_UNTIL_KILLED),
            QStringList{svc.origin().toString(), token, sessionId, root, dir.filePath(QStringLiteral("child.ini")),
                micName, QStringLiteral("50"), QString::number(scale)});
        QVERIFY(child.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(child.canReadLine() || child.state() != QProcess::Running, 60000);
        QVERIFY2(child.state() == QProcess::Running, "the recording did not start");
        qInfo("%s", child.readLine().trimmed().constData());
        child.kill(); // SIGKILL: nothing of the program runs after this
        const double killedAt = double(sincePlay.elapsed()) / 1000.0;
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QTRY_COMPARE_WITH_TIMEOUT(svc.chunks(sessionId).size(), 1, 10000); // the first went before

        // The next start: the same folder, the same user.
        app::ApiChunkUploader uploader(app::services().api());
        app::ChunkQueue queue(app::services().clock(), uploader, root);
        app::followSignIn(queue, app::services().api());
        QTRY_COMPARE_WITH_TIMEOUT(svc.chunks(sessionId).size(), 2, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(noChunkLeft(queue.sessionDir(sessionId)), 10000);

        const QList<fake::UploadedChunk> chunks = svc.chunks(sessionId);
        std::vector<float> joined;
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(chunks[i].idx, i);
            QVERIFY2(std::abs(chunks[i].start.toInt() - 30 * i) <= 2, qPrintable(chunks[i].start));
            const QString copy = dir.filePath(QStringLiteral("got%1.m4a").arg(i));
            QFile f(copy);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(chunks[i].bytes);
            f.close();
            const DecodedAudio audio = decodeFile(copy);
            QVERIFY2(audio.ok, qPrintable(audio.error));
            qInfo("chunk %d: start %s, %.2f s", i, qPrintable(chunks[i].start), audio.duration);
            const auto frames = std::min(audio.samples.size(), std::size_t(std::lround(audio.duration * 48000)));
            joined.insert(joined.end(), audio.samples.begin(), audio.samples.begin() + std::ptrdiff_t(frames));
        }
        const Alignment a = align(joined, signal);
        QVERIFY(a.firstAt >= 0);
        QVERIFY2(a.unmatched <= 8, qPrintable(QString::number(a.unmatched)));
        for (const auto &[at, skipped] : a.jumps)
            QVERIFY2(std::abs(double(skipped) / 48.0) <= 25.0,
                qPrintable(QStringLiteral("a gap of %1 ms at %2 s").arg(double(skipped) / 48.0).arg(at / 48000.0)));
        // Where the recording ends in the signal, against what was playing at
        // the kill; the sound server's own buffering is allowed on top (PipeWire's
        // pipe source holds more than PulseAudio's, most on a slow instrumented build).
        const double endsAt = double(a.firstAt + qint64(joined.size())) / 48000.0;
        qInfo("signal played %.2f s at the kill; the chunks end at %.2f s of it", killedAt, endsAt);
        QVERIFY2(killedAt - endsAt <= 1.0 + 0.6, qPrintable(QStringLiteral("%1 s lost").arg(killedAt - endsAt)));
        QVERIFY(endsAt <= killedAt + 0.1);

        app::services().desktopAudio().useMessenger(nullptr);
        app::services().setApi(nullptr);
    }
};

QTEST_GUILESS_MAIN(TestRecordingE2e)
#include "tst_recording_e2e.moc"
