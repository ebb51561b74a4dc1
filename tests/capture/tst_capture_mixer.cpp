/*
 * Tests Mixer, which holds pending system and microphone samples, each stamped with its last
 * arrival time from an injected clock; mix(flush) sums them into one output clipped to -1..1. A
 * source whose last buffer is 500 ms old or more is stalled: its samples are dropped while the
 * other source is live, and both are kept when neither is. Without flush, two live sources mix
 * only their shorter count; with flush, both go out in full, the shorter padded with silence.
 * level() reports the loudness of the last mix.
 */
#include "capture/mixer.h"
#include "decoded_audio.h"

#include <QTest>

#include <chrono>

using namespace quillory::host;
using namespace std::chrono_literals;

namespace {
// A source's pending samples for one row: count, value, and how long ago its
// last buffer arrived (negative: never).
struct Pending {
    int count = 0;
    float value = 0;
    // How many milliseconds before the mix the samples are appended; -1 leaves the source never
    // appended.
    int ageMs = -1;
};
} // namespace
Q_DECLARE_METATYPE(Pending)

class TestCaptureMixer : public QObject {
    Q_OBJECT
private slots:
    void mixesByTheRules_data()
    {
        QTest::addColumn<Pending>("sys");
        QTest::addColumn<Pending>("mic");
        QTest::addColumn<bool>("flush");
        QTest::addColumn<int>("mixed");
        QTest::addColumn<int>("sysLeft");
        QTest::addColumn<int>("micLeft");
        QTest::addColumn<float>("first");
        QTest::addColumn<float>("last");

        // 0.1 plus 0.2 gives 0.3 over the 3200 samples both have; the system's other 1600 stay
        // pending.
        QTest::newRow("both live: the shorter count, the rest waits")
            << Pending{4800, 0.1f, 0} << Pending{3200, 0.2f, 0} << false << 3200 << 1600 << 0 << 0.3f << 0.3f;
        QTest::newRow("system switched off: exactly the microphone")
            << Pending{} << Pending{4800, 0.25f, 0} << false << 4800 << 0 << 0 << 0.25f << 0.25f;
        QTest::newRow("system stalled: dropped, microphone alone")
            << Pending{4800, 0.1f, 600} << Pending{3200, 0.2f, 0} << false << 3200 << 0 << 0 << 0.2f << 0.2f;
        QTest::newRow("microphone stalled: dropped, system alone")
            << Pending{4800, 0.1f, 0} << Pending{3200, 0.2f, 700} << false << 4800 << 0 << 0 << 0.1f << 0.1f;
        // Together these rows fix the stall limit: 499 ms is live, 500 ms is not.
        QTest::newRow("half a second old is no longer live")
            << Pending{4800, 0.1f, 500} << Pending{3200, 0.2f, 499} << false << 3200 << 0 << 0 << 0.2f << 0.2f;
        QTest::newRow("neither live: nothing mixed, both kept")
            << Pending{4800, 0.1f, 600} << Pending{3200, 0.2f, 900} << false << 0 << 4800 << 3200 << 0.0f << 0.0f;
        QTest::newRow("flush: system with silence for the microphone")
            << Pending{1000, 0.1f, 0} << Pending{} << true << 1000 << 0 << 0 << 0.1f << 0.1f;
        // The first 400 samples sum to 0.3; the last 600 are system sound over silence, 0.1.
        QTest::newRow("flush: the larger count, shorter padded with silence")
            << Pending{1000, 0.1f, 0} << Pending{400, 0.2f, 0} << true << 1000 << 0 << 0 << 0.3f << 0.1f;
        QTest::newRow("flush takes stalled samples too")
            << Pending{300, 0.1f, 900} << Pending{200, 0.2f, 900} << true << 300 << 0 << 0 << 0.3f << 0.1f;
        QTest::newRow("loud sum clipped to 1")
            << Pending{480, 0.8f, 0} << Pending{480, 0.7f, 0} << false << 480 << 0 << 0 << 1.0f << 1.0f;
        QTest::newRow("loud negative sum clipped to -1")
            << Pending{480, -0.8f, 0} << Pending{480, -0.7f, 0} << false << 480 << 0 << 0 << -1.0f << -1.0f;
    }

    void mixesByTheRules()
    {
        QFETCH(Pending, sys);
        QFETCH(Pending, mic);
        QFETCH(bool, flush);
        QFETCH(int, mixed);
        QFETCH(int, sysLeft);
        QFETCH(int, micLeft);
        QFETCH(float, first);
        QFETCH(float, last);

        const Mixer::TimePoint base = Mixer::TimePoint() + 1h;
        Mixer::TimePoint now = base;
        // The mixer reads now, so each source is appended with now set back by its age, and now
        // returns to base before the mix, leaving its last arrival exactly ageMs old.
        Mixer mixer([&] { return now; });
        if (sys.ageMs >= 0) {
            now = base - std::chrono::milliseconds(sys.ageMs);
            mixer.appendSys(std::vector<float>(std::size_t(sys.count), sys.value));
        }
        if (mic.ageMs >= 0) {
            now = base - std::chrono::milliseconds(mic.ageMs);
            mixer.appendMic(std::vector<float>(std::size_t(mic.count), mic.value));
        }
        now = base;

        const std::vector<float> out = mixer.mix(flush);
        QCOMPARE(int(out.size()), mixed);
        QCOMPARE(int(mixer.sysPending()), sysLeft);
        QCOMPARE(int(mixer.micPending()), micLeft);
        if (mixed > 0) {
            QCOMPARE(out.front(), first);
            QCOMPARE(out.back(), last);
            for (float v : out)
                QVERIFY(v >= -1.0f && v <= 1.0f);
        }
    }

    void stalledSourceMixesAgainWhenItReturns()
    {
        Mixer::TimePoint now = Mixer::TimePoint() + 1h;
        Mixer mixer([&] { return now; });
        mixer.appendSys(std::vector<float>(4800, 0.1f));
        mixer.appendMic(std::vector<float>(4800, 0.2f));
        QCOMPARE(mixer.mix(false).size(), std::size_t(4800));

        // The microphone stalls: the system sound goes on alone.
        for (int step = 0; step < 6; ++step) {
            now += 100ms;
            mixer.appendSys(std::vector<float>(4800, 0.1f));
            mixer.mix(false);
        }
        QCOMPARE(mixer.micPending(), std::size_t(0));
        QCOMPARE(mixer.sysPending(), std::size_t(0));

        // Back again: both mix from the heads of their buffers.
        now += 100ms;
        mixer.appendSys(std::vector<float>(4800, 0.1f));
        // A fresh microphone buffer makes it live again: 2400 samples are mixed and the system's
        // other 2400 wait.
        mixer.appendMic(std::vector<float>(2400, 0.2f));
        const auto out = mixer.mix(false);
        QCOMPARE(out.size(), std::size_t(2400));
        QCOMPARE(out.front(), 0.3f);
        QCOMPARE(mixer.sysPending(), std::size_t(2400));
    }

    void steadyStepsWriteFromTheSameStorage()
    {
        // Ten steps a second for hours: the output buffer is reused, and a
        // step that mixes nothing gives an empty one.
        Mixer::TimePoint now = Mixer::TimePoint() + 1h;
        Mixer mixer([&] { return now; });
        mixer.appendSys(std::vector<float>(4800, 0.1f));
        mixer.appendMic(std::vector<float>(4800, 0.2f));
        const float *storage = mixer.mix(false).data();
        // Each step adds 4800 system and 4000 microphone samples and mixes 4000, so 800 system
        // samples pile up per step, 4000 after five.
        for (int step = 0; step < 5; ++step) {
            now += 100ms;
            mixer.appendSys(std::vector<float>(4800, 0.1f));
            mixer.appendMic(std::vector<float>(4000, 0.2f));
            const std::vector<float> &out = mixer.mix(false);
            QCOMPARE(out.data(), storage);
            QCOMPARE(out.front(), 0.3f);
        }
        QCOMPARE(mixer.sysPending(), std::size_t(4000));
        // After 600 ms both sources are stale, so a normal mix writes nothing and only a flush
        // drains the 4000 leftover samples.
        now += 600ms;
        QVERIFY(mixer.mix(false).empty());
        QCOMPARE(mixer.mix(true).size(), std::size_t(4000));
    }

    void level_data()
    {
        QTest::addColumn<std::vector<float>>("samples");
        QTest::addColumn<double>("expected");
        // The expected levels fit a linear scale of RMS in dB, -50 dB at 0 to 0 dB at 1: a
        // constant 0.1 is -20 dB, giving 0.6, and a full-scale sine's RMS is about -3.01 dB,
        // giving 0.9398. 0.0031623 is -50 dB, so it and anything quieter read 0.
        QTest::newRow("full-scale sine") << sine(1000, 1.0, 4800) << 0.9398;
        QTest::newRow("digital silence") << std::vector<float>(4800, 0.0f) << 0.0;
        QTest::newRow("-50 dB") << std::vector<float>(4800, 0.0031623f) << 0.0;
        QTest::newRow("below -50 dB") << std::vector<float>(4800, 0.001f) << 0.0;
        QTest::newRow("-20 dB") << std::vector<float>(4800, 0.1f) << 0.6;
        QTest::newRow("0 dB") << std::vector<float>(4800, 1.0f) << 1.0;
    }

    void level()
    {
        QFETCH(std::vector<float>, samples);
        QFETCH(double, expected);
        Mixer::TimePoint now = Mixer::TimePoint() + 1h;
        Mixer mixer([&] { return now; });
        mixer.appendMic(samples);
        mixer.mix(false);
        QVERIFY2(std::abs(mixer.level() - expected) < 0.002,
            qPrintable(QStringLiteral("level %1, expected %2").arg(mixer.level()).arg(expected)));
    }

    void levelDropsToZeroWhenNothingIsLive()
    {
        Mixer::TimePoint now = Mixer::TimePoint() + 1h;
        Mixer mixer([&] { return now; });
        mixer.appendMic(std::vector<float>(4800, 0.5f));
        mixer.mix(false);
        QVERIFY(mixer.level() > 0.5f);
        // Pending but stale: nothing written, the level falls to 0, the samples stay for a flush.
        mixer.appendMic(std::vector<float>(100, 0.5f));
        now += 600ms;
        QVERIFY(mixer.mix(false).empty());
        QCOMPARE(mixer.level(), 0.0f);
        QCOMPARE(mixer.micPending(), std::size_t(100));
        QCOMPARE(mixer.mix(true).size(), std::size_t(100));
    }
};

QTEST_GUILESS_MAIN(TestCaptureMixer)
#include "tst_capture_mixer.moc"
