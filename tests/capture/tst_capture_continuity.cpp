// The capture service keeps audio whole across what happens around it: the
// gap of a rotation, a pause, a lost microphone stream and a slow sound
// server answering the input list.
#include "decoded_audio.h"
#include "service_fixture.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>

using namespace quillory;
using namespace quillory::audio;
using namespace quillory::host;
using Status = BackendStatus;

namespace {
// RMS difference between decoded samples and the sine they should hold,
// away from the encoder's edges of the file.
double sineError(const std::vector<float> &got, std::size_t phase)
{
    const std::size_t edge = 2048;
    if (got.size() <= 2 * edge)
        return 1.0;
    const std::vector<float> want = sine(440, 0.5, got.size(), 48000, phase);
    double sum = 0;
    for (std::size_t i = edge; i < got.size() - edge; ++i)
        sum += (got[i] - want[i]) * (got[i] - want[i]);
    return std::sqrt(sum / double(got.size() - 2 * edge));
}
} // namespace

class TestCaptureContinuity : public QObject {
    Q_OBJECT

    using Fixture = ServiceFixture;

    static void feedAndMix(Fixture &f, std::size_t phase, std::size_t count)
    {
        QVERIFY(FakeBackend::deliver(f.counters, false, sine(440, 0.5, count, 48000, phase)));
        QTRY_COMPARE(f.service->snapshot().micPending, std::size_t(0));
    }

    // Microphone only; the first chunk gets `frames` of the signal, then closes.
    static void recordFirstChunk(Fixture &f, const QString &path, std::size_t frames)
    {
        QCOMPARE(f.call(QStringLiteral("start"), QVariantMap{{"system", false}}).kind, ChannelReply::Success);
        QCOMPARE(f.call(QStringLiteral("openFile"), QVariantMap{{"path", path}}).kind, ChannelReply::Success);
        feedAndMix(f, 0, frames);
        QCOMPARE(f.call(QStringLiteral("closeFile")).value.toString(), path);
    }

private slots:
    // The samples mixed while no file is open between a close and the next
    // gapless open belong to the next chunk: both chunks together hold the
    // signal whole and in order, however long App takes to ask for the file.
    void rotationKeepsEverySample_data()
    {
        QTest::addColumn<std::size_t>("gap");
        QTest::newRow("100 ms") << std::size_t(4800);
        QTest::newRow("a loaded machine: 3 s") << std::size_t(3 * 48000);
    }
    void rotationKeepsEverySample()
    {
        QFETCH(std::size_t, gap);
        QTemporaryDir dir;
        Fixture f;
        const QString a = dir.filePath(QStringLiteral("c0.m4a"));
        const QString b = dir.filePath(QStringLiteral("c1.m4a"));
        recordFirstChunk(f, a, 24000);
        // Mixing steps run with no file open: their frames wait for the next one.
        for (std::size_t done = 0; done < gap; done += 4800)
            feedAndMix(f, 24000 + done, 4800); // one mixing step each
        QCOMPARE(f.service->snapshot().carried, gap);
        QVERIFY(FakeBackend::deliver(f.counters, false, sine(440, 0.5, 2400, 48000, 24000 + gap)));
        QCOMPARE(f.call(QStringLiteral("openFile"), QVariantMap{{"path", b}, {"gapless", true}}).kind,
            ChannelReply::Success);
        QCOMPARE(f.service->snapshot().carried, std::size_t(0));
        feedAndMix(f, 26400 + gap, 24000);
        QCOMPARE(f.call(QStringLiteral("closeFile")).value.toString(), b);

        const DecodedAudio one = decodeFile(a);
        const DecodedAudio two = decodeFile(b);
        QVERIFY2(one.ok && two.ok, qPrintable(one.error + two.error));
        // The container's durations are exact; decoded frames are padded to 1024.
        const double whole = double(24000 + gap + 2400 + 24000) / 48000.0;
        QVERIFY2(std::abs(one.duration + two.duration - whole) < 1e-6,
            qPrintable(QString::number(one.duration + two.duration)));
        QVERIFY(std::abs(one.duration - 0.5) < 1e-6);
        QVERIFY2(sineError(one.samples, 0) < 0.05, qPrintable(QString::number(sineError(one.samples, 0))));
        QVERIFY2(sineError(two.samples, 24000) < 0.05, qPrintable(QString::number(sineError(two.samples, 24000))));
    }

    // After a pause App opens the next file without the gap: nothing captured
    // during the pause reaches it. A gapless open after more than a minute
    // gets nothing of the gap either: no rotation takes that long.
    void pauseRecordsNothingOfItsGap_data()
    {
        QTest::addColumn<bool>("gapless");
        QTest::addColumn<std::size_t>("gap");
        QTest::newRow("short pause") << false << std::size_t(9600);
        QTest::newRow("gapless after a minute") << true << DesktopAudio::carryLimit + 9600;
    }
    void pauseRecordsNothingOfItsGap()
    {
        QFETCH(bool, gapless);
        QFETCH(std::size_t, gap);
        QTemporaryDir dir;
        Fixture f;
        const QString a = dir.filePath(QStringLiteral("c0.m4a"));
        const QString b = dir.filePath(QStringLiteral("c1.m4a"));
        recordFirstChunk(f, a, 4800);
        const std::size_t block = 48000 * 10;
        for (std::size_t done = 0; done < gap; done += block)
            feedAndMix(f, 4800 + done, std::min(block, gap - done));
        QCOMPARE(f.call(QStringLiteral("openFile"), QVariantMap{{"path", b}, {"gapless", gapless}}).kind,
            ChannelReply::Success);
        feedAndMix(f, 0, 24000);
        QCOMPARE(f.call(QStringLiteral("closeFile")).value.toString(), b);
        const DecodedAudio two = decodeFile(b);
        QVERIFY2(two.ok, qPrintable(two.error));
        QVERIFY2(std::abs(two.duration - 0.5) < 1e-6, qPrintable(QString::number(two.duration)));
    }

    // A microphone stream that fails (the sound server restarted) is
    // reported as "mic" until both streams are back on the same sources.
    void lostMicrophoneIsReportedThenReconnected()
    {
        Fixture f;
        QCOMPARE(f.call(QStringLiteral("start"), QVariantMap{{"mic", 7}}).kind, ChannelReply::Success);
        QVERIFY(FakeBackend::deliver(f.counters, false, sine(440, 0.5, 4800)));
        f.backend->connectStatus = Status::Failed; // the server is not back yet
        QVERIFY(FakeBackend::fail(f.counters, false));
        QVERIFY(FakeBackend::fail(f.counters, true));
        QTRY_VERIFY(f.service->snapshot().micLost);
        ChannelReply level = f.call(QStringLiteral("level"));
        QCOMPARE(level.kind, ChannelReply::Error);
        QCOMPARE(level.code, QStringLiteral("mic"));
        QTRY_COMPARE(f.counters->liveMic.load(), 0);
        QCOMPARE(f.counters->micReopens.load(), 0);

        f.backend->connectStatus = Status::Ok;
        QTRY_VERIFY_WITH_TIMEOUT(!f.service->snapshot().micLost, 5000);
        QCOMPARE(f.call(QStringLiteral("level")).kind, ChannelReply::Success);
        QCOMPARE(f.counters->micReopens.load(), 1);
        QCOMPARE(f.counters->lastReopened, QByteArray("source-7"));
        QCOMPARE(f.counters->liveMic.load(), 1);
        QCOMPARE(f.counters->liveSys.load(), 1);
        QCOMPARE(f.counters->sysOpens.load(), 2);
        QCOMPARE(f.service->snapshot().timers, 1);
        // Samples flow again from the new stream.
        QVERIFY(FakeBackend::deliver(f.counters, false, sine(440, 0.5, 4800)));
        QTRY_VERIFY(f.call(QStringLiteral("level")).value.toDouble() > 0.5);
    }

    void stopEndsTheReconnection()
    {
        Fixture f;
        QCOMPARE(f.call(QStringLiteral("start"), QVariantMap{{"system", false}}).kind, ChannelReply::Success);
        f.backend->connectStatus = Status::Failed;
        QVERIFY(FakeBackend::fail(f.counters, false));
        QTRY_VERIFY(f.service->snapshot().micLost);
        QCOMPARE(f.call(QStringLiteral("stop")).kind, ChannelReply::Success);
        const auto s = f.service->snapshot();
        QVERIFY(!s.micLost && !s.mic);
        QCOMPARE(s.timers, 0);
        QCOMPARE(f.call(QStringLiteral("level")).value.toDouble(), 0.0);
    }

    // A sound server that takes long to list its inputs holds the capture
    // thread, never the window's.
    void inputsAreAnsweredOffTheMainThread()
    {
        Fixture f([](FakeBackend &b) { b.devices = {{3, QStringLiteral("Desk mic"), true}}; });
        f.counters->holdInputs = true;
        std::optional<QVariant> reply;
        auto ask = [&]() -> QCoro::Task<> { reply = co_await f.channel.invoke(QStringLiteral("inputs")); };
        auto task = ask();
        QTRY_COMPARE(f.counters->inputsCalls.load(), 1);
        bool ticked = false;
        QTimer::singleShot(20, [&] { ticked = true; });
        QTRY_VERIFY(ticked);
        QVERIFY(!reply);
        f.counters->holdInputs = false;
        QTRY_VERIFY(reply.has_value());
        QVERIFY(!f.counters->inputsOnMainThread);
        QCOMPARE(reply->toList().size(), 1);
        QCOMPARE(reply->toList().first().toMap().value("name").toString(), QStringLiteral("Desk mic"));
    }
};

QTEST_GUILESS_MAIN(TestCaptureContinuity)
#include "tst_capture_continuity.moc"
