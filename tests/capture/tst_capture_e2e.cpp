// The capture service over its channel against the private PulseAudio
// server (null sink + pipe-fed sources). Real audio takes real time, so the
// waits are on conditions with generous limits.
#include "capture/desktop_audio.h"
#include "channel_client.h"
#include "decoded_audio.h"
#include "pulse_backend.h"
#include "pulse_fixture.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace quillory;
using namespace quillory::audio;
using namespace quillory::host;

namespace {
constexpr int longWait = 15000;
} // namespace

class TestCaptureE2e : public QObject {
    Q_OBJECT

    struct Fixture {
        engine::BinaryMessenger messenger;
        engine::MethodChannel channel{&messenger, QStringLiteral("quillory/desktop_audio")};
        std::shared_ptr<DesktopAudio> service = std::make_shared<DesktopAudio>(makePulseBackend());
        QTemporaryDir dir;
        Fixture() { DesktopAudio::registerWith(&messenger, service); }
        ~Fixture() { callChannel(channel, QStringLiteral("stop")); }
        ChannelReply call(const QString &method, const QVariant &args = {})
        {
            return callChannel(channel, method, args);
        }
        double level() { return call(QStringLiteral("level")).value.toDouble(); }
        QString file(const QString &name) const { return dir.filePath(name); }
    };

    // Whether some half-second window holds both tones (or only the first).
    static bool holdsTones(const std::vector<float> &s, double a, double b, bool bPresent)
    {
        for (std::size_t at = 0; at + 24000 <= s.size(); at += 4800) {
            const double ta = toneAmplitude(s, a, 48000, at, 24000);
            const double tb = toneAmplitude(s, b, 48000, at, 24000);
            if (ta > 0.15 && (bPresent ? tb > 0.15 : tb < 0.02))
                return true;
        }
        return false;
    }

private slots:
    void init()
    {
        const QString why = pulseMissing();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        // Each test's microphone outlives its capture, so no stream of an
        // ordinary recording is ever lost on either server.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("stream lost|reconnect")));
    }

    void inputsListsRealSourcesOnly()
    {
        PrivateMic extra(44100);
        Fixture f;
        QVERIFY(extra.ok());
        const auto defaultMic = sourceIndex(qEnvironmentVariable("QUILLORY_TEST_MIC"));
        const auto monitor = sourceIndex(qEnvironmentVariable("QUILLORY_TEST_SINK") + QStringLiteral(".monitor"));
        QVERIFY(defaultMic && monitor);

        const ChannelReply r = f.call(QStringLiteral("inputs"));
        QCOMPARE(r.kind, ChannelReply::Success);
        bool sawDefault = false, sawExtra = false;
        for (const QVariant &v : r.value.toList()) {
            const QVariantMap m = v.toMap();
            const auto id = m.value("id").toLongLong();
            QVERIFY2(id != qlonglong(*monitor), "a monitor was offered as a microphone");
            QVERIFY(!m.value("name").toString().isEmpty());
            if (id == qlonglong(*defaultMic)) {
                sawDefault = true;
                QCOMPARE(m.value("isDefault"), QVariant(true));
            } else {
                QCOMPARE(m.value("isDefault"), QVariant(false));
            }
            sawExtra = sawExtra || id == qlonglong(extra.index());
        }
        QVERIFY(sawDefault);
        QVERIFY(sawExtra);
    }

    void startOpensTheStreamsAsked_data()
    {
        QTest::addColumn<bool>("system");
        QTest::newRow("with system sound") << true;
        QTest::newRow("microphone only") << false;
    }
    void startOpensTheStreamsAsked()
    {
        QFETCH(bool, system);
        PrivateMic mic(48000);
        Fixture f;
        QVERIFY(mic.ok());
        const auto monitor = sourceIndex(qEnvironmentVariable("QUILLORY_TEST_SINK") + QStringLiteral(".monitor"));
        const ChannelReply r
            = f.call(QStringLiteral("start"), QVariantMap{{"system", system}, {"mic", qlonglong(mic.index())}});
        QCOMPARE(r.kind, ChannelReply::Success);
        QVERIFY(r.value.isNull());
        auto streams = ourSourceOutputs();
        std::sort(streams.begin(), streams.end());
        std::vector<std::uint32_t> expected{mic.index()};
        if (system)
            expected.push_back(*monitor);
        std::sort(expected.begin(), expected.end());
        QCOMPARE(streams, expected);
        QCOMPARE(f.service->snapshot().timers, 1);

        QCOMPARE(f.call(QStringLiteral("stop")).kind, ChannelReply::Success);
        QTRY_VERIFY_WITH_TIMEOUT(ourSourceOutputs().empty(), longWait);
    }

    void startTwiceLeavesOneCapture()
    {
        PrivateMic mic(48000);
        Fixture f;
        QVERIFY(mic.ok());
        const QVariantMap args{{"system", true}, {"mic", qlonglong(mic.index())}};
        QCOMPARE(f.call(QStringLiteral("start"), args).kind, ChannelReply::Success);
        QCOMPARE(f.call(QStringLiteral("start"), args).kind, ChannelReply::Success);
        QTRY_COMPARE_WITH_TIMEOUT(ourSourceOutputs().size(), std::size_t(2), longWait);
        const auto s = f.service->snapshot();
        QCOMPARE(s.timers, 1);
        QVERIFY(s.mic && s.system);
    }

    void mixesMicrophoneAndSystemSound()
    {
        PrivateMic mic(44100); // resampled to 48 kHz on the way
        Fixture f;
        QVERIFY(mic.ok());
        const QString path = f.file(QStringLiteral("both.m4a"));
        QCOMPARE(f.call(QStringLiteral("openFile"), QVariantMap{{"path", path}}).kind, ChannelReply::Success);
        QCOMPARE(
            f.call(QStringLiteral("start"), QVariantMap{{"mic", qlonglong(mic.index())}}).kind, ChannelReply::Success);

        mic.writer().play(sine(440, 0.25, 3 * 44100, 44100));
        SinkPlayer player(sine(1000, 0.25, 3 * 48000));
        QVERIFY(player.started());
        // Both tones: mean square 2 x 0.03125 = -12 dB, a level near 0.76.
        QTRY_VERIFY_WITH_TIMEOUT(f.level() > 0.65, longWait);
        QTRY_VERIFY_WITH_TIMEOUT(mic.writer().idle() && player.finished(), longWait);
        // Then silence from both: the level follows down.
        QTRY_COMPARE_WITH_TIMEOUT(f.level(), 0.0, longWait);

        const ChannelReply r = f.call(QStringLiteral("closeFile"));
        QCOMPARE(r.value.toString(), path);
        const DecodedAudio audio = decodeFile(path);
        QVERIFY2(audio.ok, qPrintable(audio.error));
        QCOMPARE(audio.rate, 48000);
        QCOMPARE(audio.channels, 1);
        QVERIFY2(audio.duration >= 2.5, qPrintable(QString::number(audio.duration)));
        if (onPipeWire() && !holdsTones(audio.samples, 440, 1000, true)) {
            // Here the servers differ: on PipeWire the pipe-fed test source
            // at times goes unread while the sink plays (its FIFO fills, the
            // capture hears silence at the normal pace) and passes its tone
            // on only when the player ends. Nothing is lost, the tones just
            // do not overlap; the mixing itself is checked on PulseAudio.
            qInfo("the test microphone went unread while the sink played");
            QVERIFY2(holdsTones(audio.samples, 440, 1000, false), "the microphone's tone is missing");
            QVERIFY2(holdsTones(audio.samples, 1000, 440, false), "the system sound's tone is missing");
        } else {
            QVERIFY2(holdsTones(audio.samples, 440, 1000, true), "the two sources were not mixed");
        }
    }

    void withoutASinkTheMicrophoneGoesOn()
    {
        PrivateMic mic(48000);
        Fixture f;
        QVERIFY(mic.ok());
        const QString path = f.file(QStringLiteral("mic-only.m4a"));
        QCOMPARE(f.call(QStringLiteral("openFile"), QVariantMap{{"path", path}}).kind, ChannelReply::Success);
        {
            SinkRemoved noSink;
            QVERIFY(noSink.ok());
            // Here the servers differ: PulseAudio (started without
            // module-always-sink) is left with no sink, pipewire-pulse puts
            // its stand-in "Dummy Output" in the sink's place. Nobody hears
            // that one, so neither has computer sound to record.
            if (onPipeWire())
                QCOMPARE(defaultSink(), QString::fromLatin1(PulseBackend::fallbackSink));
            else
                QCOMPARE(defaultSink(), QString());
            const ChannelReply r = f.call(QStringLiteral("start"), QVariantMap{{"mic", qlonglong(mic.index())}});
            QCOMPARE(r.kind, ChannelReply::Error);
            QCOMPARE(r.code, QStringLiteral("screen_denied"));
            QVERIFY(!r.message);
            // What is recorded is what the answer says: the microphone alone.
            QCOMPARE(ourSourceOutputs(), std::vector<std::uint32_t>{mic.index()});
        } // the sink is back for the other tests; this capture stays on the microphone
        const auto s = f.service->snapshot();
        QVERIFY(s.mic && !s.system);
        QCOMPARE(s.timers, 1);

        mic.writer().play(sine(440, 0.5, 2 * 48000));
        QTRY_VERIFY_WITH_TIMEOUT(f.level() > 0.8, longWait); // -9 dB
        QTRY_VERIFY_WITH_TIMEOUT(mic.writer().idle(), longWait);
        QTRY_COMPARE_WITH_TIMEOUT(f.level(), 0.0, longWait);
        QCOMPARE(f.call(QStringLiteral("closeFile")).value.toString(), path);
        const DecodedAudio audio = decodeFile(path);
        QVERIFY2(audio.ok, qPrintable(audio.error));
        QVERIFY(holdsTones(audio.samples, 440, 1000, false));
    }

    void sinkGoneWhileRecordingLeavesTheMicrophone()
    {
        PrivateMic mic(48000);
        Fixture f;
        QVERIFY(mic.ok());
        QCOMPARE(
            f.call(QStringLiteral("start"), QVariantMap{{"mic", qlonglong(mic.index())}}).kind, ChannelReply::Success);
        QVERIFY(f.service->snapshot().system);
        {
            SinkRemoved noSink; // the monitor stream fails: it may not move elsewhere
            QVERIFY(noSink.ok());
            QTRY_VERIFY_WITH_TIMEOUT(!f.service->snapshot().system, longWait);
        }
        const auto s = f.service->snapshot();
        QVERIFY(s.mic);
        QCOMPARE(s.timers, 1);
        mic.writer().play(sine(440, 0.5, 48000));
        QTRY_VERIFY_WITH_TIMEOUT(f.level() > 0.8, longWait);
    }

    void stalledMicrophoneLeavesSystemSoundAlone()
    {
        PrivateMic mic(48000);
        Fixture f;
        QVERIFY(mic.ok());
        const QString path = f.file(QStringLiteral("stall.m4a"));
        QCOMPARE(f.call(QStringLiteral("openFile"), QVariantMap{{"path", path}}).kind, ChannelReply::Success);
        QCOMPARE(
            f.call(QStringLiteral("start"), QVariantMap{{"mic", qlonglong(mic.index())}}).kind, ChannelReply::Success);
        QElapsedTimer elapsed;
        elapsed.start();
        mic.writer().play(sine(440, 0.25, 24000)); // half a second, then nothing
        SinkPlayer player(sine(1000, 0.25, 3 * 48000));
        QVERIFY(player.started());
        QTRY_VERIFY_WITH_TIMEOUT(player.finished(), longWait);
        // Were the stalled source waited for, system sound would pile up
        // unwritten (some 2.5 s by now); a burst of a few blocks is normal.
        QVERIFY(f.service->snapshot().sysPending < 48000);
        const qint64 ran = elapsed.elapsed();
        const DecodedAudio audio = [&] {
            const ChannelReply r = f.call(QStringLiteral("closeFile"));
            return decodeFile(r.value.toString());
        }();
        QVERIFY2(audio.ok, qPrintable(audio.error));
        // Most of the 3 s of system sound is there (a loaded server may skip a little).
        QVERIFY2(audio.duration > 2.0, qPrintable(QStringLiteral("%1 s of %2 ms").arg(audio.duration).arg(ran)));
        // The last second is system sound only.
        const std::size_t tail = audio.samples.size() > 72000 ? audio.samples.size() - 72000 : 0;
        const std::vector<float> end(audio.samples.begin() + std::ptrdiff_t(tail), audio.samples.end());
        QVERIFY(holdsTones(end, 1000, 440, false));
    }

    void stopThenCloseWritesNothingMore()
    {
        PrivateMic mic(48000);
        Fixture f;
        QVERIFY(mic.ok());
        const QString path = f.file(QStringLiteral("stopped.m4a"));
        QCOMPARE(f.call(QStringLiteral("openFile"), QVariantMap{{"path", path}}).kind, ChannelReply::Success);
        QCOMPARE(f.call(QStringLiteral("start"), QVariantMap{{"system", false}, {"mic", qlonglong(mic.index())}}).kind,
            ChannelReply::Success);
        QElapsedTimer elapsed;
        elapsed.start();
        mic.writer().play(sine(440, 0.5, 4 * 48000));
        QTRY_VERIFY_WITH_TIMEOUT(f.level() > 0.8, longWait);
        QCOMPARE(f.call(QStringLiteral("stop")).kind, ChannelReply::Success);
        const qint64 untilStop = elapsed.elapsed();
        QTRY_VERIFY_WITH_TIMEOUT(ourSourceOutputs().empty(), longWait);
        QCOMPARE(f.level(), 0.0);

        const ChannelReply r = f.call(QStringLiteral("closeFile"));
        QCOMPARE(r.value.toString(), path);
        const qint64 size = QFileInfo(path).size();
        const DecodedAudio audio = decodeFile(path);
        QVERIFY2(audio.ok, qPrintable(audio.error));
        QVERIFY2(audio.duration <= untilStop / 1000.0 + 0.5,
            qPrintable(QStringLiteral("%1 s written, stopped after %2 ms").arg(audio.duration).arg(untilStop)));
        QCOMPARE(f.call(QStringLiteral("closeFile")).value, QVariant());
        QCOMPARE(QFileInfo(path).size(), size);
    }

    void toleratesOddArguments_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a list, not a map") << "list";
        QTest::newRow("mic as a real number") << "double";
    }
    void toleratesOddArguments()
    {
        QFETCH(QString, kind);
        PrivateMic mic(48000);
        Fixture f;
        QVERIFY(mic.ok());
        const auto defaultMic = sourceIndex(qEnvironmentVariable("QUILLORY_TEST_MIC"));
        const auto monitor = sourceIndex(qEnvironmentVariable("QUILLORY_TEST_SINK") + QStringLiteral(".monitor"));
        const QVariant args = kind == QLatin1String("list") ? QVariant(QVariantList{false, qlonglong(mic.index())})
                                                            : QVariant(QVariantMap{{"mic", double(mic.index())}});
        QCOMPARE(f.call(QStringLiteral("start"), args).kind, ChannelReply::Success);
        // System sound on, and the default input rather than the id given.
        auto streams = ourSourceOutputs();
        std::sort(streams.begin(), streams.end());
        std::vector<std::uint32_t> expected{*defaultMic, *monitor};
        std::sort(expected.begin(), expected.end());
        QCOMPARE(streams, expected);
    }

    void otherNamesAreNotImplemented_data()
    {
        QTest::addColumn<QString>("method");
        QTest::newRow("Start") << "Start";
        QTest::newRow("LEVEL") << "LEVEL";
        QTest::newRow("closefile") << "closefile";
        QTest::newRow("record") << "record";
    }
    void otherNamesAreNotImplemented()
    {
        QFETCH(QString, method);
        Fixture f;
        QCOMPARE(f.call(method, QVariantMap{{"system", false}}).kind, ChannelReply::NotImplemented);
        QVERIFY(ourSourceOutputs().empty());
    }
};

QTEST_GUILESS_MAIN(TestCaptureE2e)
#include "tst_capture_e2e.moc"
