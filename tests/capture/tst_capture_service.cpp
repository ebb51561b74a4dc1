// The capture service over its channel, on a fake sound system and a fake
// clock: error codes, argument reading, stream and timer counts, files.
#include "capture/desktop_audio.h"
#include "channel_client.h"
#include "decoded_audio.h"
#include "fake_backend.h"
#include "service_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

using namespace quillory;
using namespace quillory::audio;
using namespace quillory::host;
using namespace std::chrono_literals;
using Status = BackendStatus;

// Each test builds its own ServiceFixture; f.call sends one channel method with optional arguments
// and returns the ChannelReply, f.counters holds the fake back end's open and live-stream counts,
// and f.service->snapshot() exposes which sources run, how many timers exist, the samples still
// pending and whether a file is open.
class TestCaptureService : public QObject {
    Q_OBJECT

    using Fixture = ServiceFixture;

private slots:
    // Each row makes one stage fail and leaves 0 in the other columns, the value the rows use for
    // a stage that succeeds, as the last row shows by expecting the microphone to run with mic at
    // 0.
    void startReportsWhatFailed_data()
    {
        QTest::addColumn<int>("connect");
        QTest::addColumn<int>("mic");
        QTest::addColumn<int>("sys");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("micRuns");
        // A refused connection reports mic_denied like a refused microphone, and a failed
        // connection reports mic; a failed system stream reports screen_denied although its status
        // is Failed, and only that row keeps the microphone.
        QTest::newRow("server refuses the client") << int(Status::Denied) << 0 << 0 << "mic_denied" << false;
        QTest::newRow("no server") << int(Status::Failed) << 0 << 0 << "mic" << false;
        QTest::newRow("microphone refused") << 0 << int(Status::Denied) << 0 << "mic_denied" << false;
        QTest::newRow("microphone fails") << 0 << int(Status::Failed) << 0 << "mic" << false;
        QTest::newRow("no system sound") << 0 << 0 << int(Status::Failed) << "screen_denied" << true;
    }
    // Every row starts with system sound on; the error must carry only a code, and nothing
    // half-built may linger: a failed system stream leaves exactly the microphone and its one
    // timer, any earlier failure leaves no stream and no timer.
    void startReportsWhatFailed()
    {
        QFETCH(int, connect);
        QFETCH(int, mic);
        QFETCH(int, sys);
        QFETCH(QString, code);
        QFETCH(bool, micRuns);
        // The lambda sets the fake back end's results before the service first uses it.
        Fixture f([&](FakeBackend &b) {
            b.connectStatus = Status(connect);
            b.micStatus = Status(mic);
            b.sysStatus = Status(sys);
        });
        const ChannelReply r = f.call(QStringLiteral("start"), QVariantMap{{"system", true}});
        QCOMPARE(r.kind, ChannelReply::Error);
        QCOMPARE(r.code, code);
        // message is optional, so this checks it is absent, not merely empty.
        QVERIFY(!r.message);
        QVERIFY(r.details.isNull());
        const auto s = f.service->snapshot();
        QCOMPARE(s.mic, micRuns);
        QCOMPARE(s.timers, micRuns ? 1 : 0);
        QCOMPARE(f.counters->liveMic.load(), micRuns ? 1 : 0);
        // No row ends with a live system stream, including the one where only that stream failed.
        QCOMPARE(f.counters->liveSys.load(), 0);
    }

    // With system false the monitor is never opened (sysOpens stays 0), yet start still succeeds
    // with a null value, one live microphone and one timer.
    void systemOffNeverOpensTheMonitor()
    {
        Fixture f;
        const ChannelReply r = f.call(QStringLiteral("start"), QVariantMap{{"system", false}});
        QCOMPARE(r.kind, ChannelReply::Success);
        QVERIFY(r.value.isNull());
        QCOMPARE(f.counters->sysOpens.load(), 0);
        QCOMPARE(f.counters->liveMic.load(), 1);
        QCOMPARE(f.service->snapshot().timers, 1);
    }

    // micOpens reaching 2 while liveMic stays 1 shows the second start opens new streams and
    // releases the first ones; both sources and a single timer remain.
    void startTwiceLeavesOneCapture()
    {
        Fixture f;
        QCOMPARE(f.call(QStringLiteral("start")).kind, ChannelReply::Success);
        QCOMPARE(f.call(QStringLiteral("start")).kind, ChannelReply::Success);
        QCOMPARE(f.counters->micOpens.load(), 2);
        QCOMPARE(f.counters->liveMic.load(), 1);
        QCOMPARE(f.counters->liveSys.load(), 1);
        const auto s = f.service->snapshot();
        QCOMPARE(s.timers, 1);
        QVERIFY(s.mic && s.system);
    }

    // The level is first pushed above 0.5 so that reading 0 after stop shows stop reset it, along
    // with every source, timer and live stream.
    void stopReturnsToIdle()
    {
        Fixture f;
        QCOMPARE(f.call(QStringLiteral("start")).kind, ChannelReply::Success);
        // The boolean picks the stream: false is the microphone and true the system stream, as the
        // failing-stream test confirms through liveSys.
        QVERIFY(FakeBackend::deliver(f.counters, false, std::vector<float>(4800, 0.5f)));
        // QTRY_VERIFY polls until the delivered buffer has reached the service.
        QTRY_VERIFY(f.call(QStringLiteral("level")).value.toDouble() > 0.5);
        const ChannelReply r = f.call(QStringLiteral("stop"));
        QCOMPARE(r.kind, ChannelReply::Success);
        QVERIFY(r.value.isNull());
        const auto s = f.service->snapshot();
        QVERIFY(!s.mic && !s.system);
        QCOMPARE(s.timers, 0);
        QCOMPARE(f.counters->liveMic.load() + f.counters->liveSys.load(), 0);
        QCOMPARE(f.call(QStringLiteral("level")).value.toDouble(), 0.0);
    }

    // Only a map is read; anything else gives the defaults, system on and the default input (-1
    // here). mic counts only as an integer from 0 to 4294967294, and system only as a bool: a real
    // 3.0, the text "3", a negative, a value past 32 bits, text "false" or number 0 all fall back
    // to the default.
    void readsArgumentsTolerantly_data()
    {
        QTest::addColumn<QVariant>("args");
        QTest::addColumn<qlonglong>("mic"); // -1: the default input
        QTest::addColumn<bool>("system");
        QTest::newRow("map") << QVariant(QVariantMap{{"system", true}, {"mic", 3}}) << 3LL << true;
        QTest::newRow("system off") << QVariant(QVariantMap{{"system", false}, {"mic", 7}}) << 7LL << false;
        // A list whose first element is false still leaves system on, because lists are not read
        // at all.
        QTest::newRow("a list, not a map") << QVariant(QVariantList{false, 3}) << -1LL << true;
        QTest::newRow("no arguments") << QVariant() << -1LL << true;
        QTest::newRow("mic a real number") << QVariant(QVariantMap{{"mic", 3.0}}) << -1LL << true;
        QTest::newRow("mic a text") << QVariant(QVariantMap{{"mic", "3"}}) << -1LL << true;
        QTest::newRow("mic negative") << QVariant(QVariantMap{{"mic", -1}}) << -1LL << true;
        QTest::newRow("mic beyond 32 bits") << QVariant(QVariantMap{{"mic", 1LL << 33}}) << -1LL << true;
        // 4294967295 is 2^32 - 1 and is refused, while one less is passed through unchanged.
        QTest::newRow("mic the invalid index") << QVariant(QVariantMap{{"mic", 4294967295LL}}) << -1LL << true;
        QTest::newRow("mic the largest index") << QVariant(QVariantMap{{"mic", 4294967294LL}}) << 4294967294LL << true;
        QTest::newRow("system a text") << QVariant(QVariantMap{{"system", "false"}}) << -1LL << true;
        QTest::newRow("system a number") << QVariant(QVariantMap{{"system", 0}}) << -1LL << true;
    }
    // Every row must start successfully; lastMicIndex is read under the counters' mutex, which
    // guards it, while the counts are atomics.
    void readsArgumentsTolerantly()
    {
        QFETCH(QVariant, args);
        QFETCH(qlonglong, mic);
        QFETCH(bool, system);
        Fixture f;
        QCOMPARE(f.call(QStringLiteral("start"), args).kind, ChannelReply::Success);
        std::lock_guard<std::mutex> lock(f.counters->mutex);
        // An empty lastMicIndex means no index was passed, which the rows write as -1.
        QCOMPARE(f.counters->lastMicIndex ? qlonglong(*f.counters->lastMicIndex) : -1LL, mic);
        QCOMPARE(f.counters->sysOpens.load(), system ? 1 : 0);
    }

    // Names match exactly and by case: "Start" and "INPUTS" differ from start and inputs only in
    // case, and "openfile" from openFile.
    void unknownMethodsAreNotImplemented_data()
    {
        QTest::addColumn<QString>("method");
        QTest::newRow("other case") << "Start";
        QTest::newRow("upper case") << "INPUTS";
        QTest::newRow("lower case") << "openfile";
        QTest::newRow("unknown") << "pause";
        QTest::newRow("empty") << "";
    }
    // An unknown name replies NotImplemented and has no side effect, even with valid start
    // arguments: nothing opened, no timer.
    void unknownMethodsAreNotImplemented()
    {
        QFETCH(QString, method);
        Fixture f;
        QCOMPARE(f.call(method, QVariantMap{{"system", true}}).kind, ChannelReply::NotImplemented);
        QCOMPARE(f.counters->micOpens.load(), 0);
        QCOMPARE(f.service->snapshot().timers, 0);
    }

    // Devices are (id, name, isDefault); the reply keeps their order as maps with those three
    // keys, and an id of 4294967294 survives intact.
    void listsInputs()
    {
        Fixture f([](FakeBackend &b) {
            b.devices = {{0, QStringLiteral("Built-in Audio Analog Stereo"), false},
                {4294967294u, QStringLiteral("Jabra SPEAK 510 USB Mono"), true}};
        });
        const ChannelReply r = f.call(QStringLiteral("inputs"));
        QCOMPARE(r.kind, ChannelReply::Success);
        const QVariantList list = r.value.toList();
        QCOMPARE(list.size(), 2);
        const QVariantMap second = list[1].toMap();
        QCOMPARE(second.value("id").toLongLong(), 4294967294LL);
        QCOMPARE(second.value("name").toString(), QStringLiteral("Jabra SPEAK 510 USB Mono"));
        QCOMPARE(second.value("isDefault"), QVariant(true));
        QCOMPARE(list[0].toMap().value("isDefault"), QVariant(false));
        // A small id such as 0 is sent as an Int, not a 64-bit type.
        QCOMPARE(list[0].toMap().value("id").typeId(), QMetaType::Int);
    }

    // The level is a Double even before start; 4800 microphone samples of 0.5 settle it near
    // 0.8796, and once the fake clock moves 600 ms with no new samples it falls back to 0.
    void levelIsARealNumberThatFollowsTheSources()
    {
        Fixture f;
        QCOMPARE(f.call(QStringLiteral("level")).value.typeId(), QMetaType::Double);
        QCOMPARE(f.call(QStringLiteral("start"), QVariantMap{{"system", false}}).kind, ChannelReply::Success);
        QVERIFY(FakeBackend::deliver(f.counters, false, std::vector<float>(4800, 0.5f)));
        QTRY_VERIFY(std::abs(f.call(QStringLiteral("level")).value.toDouble() - 0.8796) < 0.002);
        f.advance(600ms); // the microphone stalls
        QTRY_COMPARE(f.call(QStringLiteral("level")).value.toDouble(), 0.0);
    }

    // FakeBackend::fail with true ends only the system stream; the service drops that source but
    // keeps the microphone and its single timer.
    void systemStreamStoppingLeavesTheMicrophone()
    {
        Fixture f;
        QCOMPARE(f.call(QStringLiteral("start")).kind, ChannelReply::Success);
        QVERIFY(FakeBackend::fail(f.counters, true));
        QTRY_COMPARE(f.counters->liveSys.load(), 0);
        const auto s = f.service->snapshot();
        QVERIFY(s.mic && !s.system);
        QCOMPARE(s.timers, 1);
    }

    // closeFile with no open file is not an error: it succeeds with a null value.
    void closeFileWithoutFileRepliesNull()
    {
        Fixture f;
        const ChannelReply r = f.call(QStringLiteral("closeFile"));
        QCOMPARE(r.kind, ChannelReply::Success);
        QVERIFY(r.value.isNull());
    }

    // Ten blocks of 4800 samples, each offset by i × 4800, make 48000 samples, one second at the
    // 48000 rate passed to sine; closeFile flushes them, so the decoded length is 1.0 s within
    // 0.001.
    void closeFileWritesWhatIsPending()
    {
        QTemporaryDir dir;
        Fixture f;
        // The folder a does not exist in the fresh directory, so openFile succeeding and closeFile
        // naming dir/chunk.m4a show the path is cleaned before use.
        const QString path = dir.filePath(QStringLiteral("a/../chunk.m4a"));
        QCOMPARE(f.call(QStringLiteral("openFile"), QVariantMap{{"path", path}}).kind, ChannelReply::Success);
        QCOMPARE(f.call(QStringLiteral("start"), QVariantMap{{"system", false}}).kind, ChannelReply::Success);
        for (int i = 0; i < 10; ++i)
            QVERIFY(FakeBackend::deliver(f.counters, false, sine(440, 0.5, 4800, 48000, std::size_t(i) * 4800)));
        const ChannelReply r = f.call(QStringLiteral("closeFile"));
        QCOMPARE(r.value.toString(), dir.filePath(QStringLiteral("chunk.m4a"))); // normalised
        const DecodedAudio audio = decodeFile(r.value.toString());
        QVERIFY2(audio.ok, qPrintable(audio.error));
        QVERIFY(std::abs(audio.duration - 1.0) <= 0.001);
    }

    // After stop, one second of samples arrives on each stream through the saved callbacks; none
    // may be queued, the file stays open, and closing it yields a file of at most 1000 bytes that
    // opens but decodes to no samples.
    void stopThenCloseWritesNothingInFlight()
    {
        QTemporaryDir dir;
        Fixture f;
        const QString path = dir.filePath(QStringLiteral("chunk.m4a"));
        QCOMPARE(f.call(QStringLiteral("openFile"), QVariantMap{{"path", path}}).kind, ChannelReply::Success);
        QCOMPARE(f.call(QStringLiteral("start")).kind, ChannelReply::Success);
        // Buffers the sound server hands over after the stop was asked for.
        const auto mic = FakeBackend::callbacks(f.counters, false);
        const auto sys = FakeBackend::callbacks(f.counters, true);
        QCOMPARE(f.call(QStringLiteral("stop")).kind, ChannelReply::Success);
        mic.data(std::vector<float>(48000, 0.5f), 48000);
        sys.data(std::vector<float>(48000, 0.5f), 48000);
        const auto s = f.service->snapshot();
        QCOMPARE(s.micPending + s.sysPending, std::size_t(0));
        QVERIFY(s.fileOpen);
        const ChannelReply r = f.call(QStringLiteral("closeFile"));
        QCOMPARE(r.value.toString(), path);
        QVERIFY(QFileInfo(path).size() <= 1000);
        const DecodedAudio audio = decodeFile(path);
        QVERIFY2(audio.opened, qPrintable(audio.error));
        QVERIFY(audio.samples.empty());
    }

    // 4800 samples on each stream (0.1 s) are mixed into the first file; the 9600 system samples
    // that follow wait for the microphone, and opening the second file drops them, so the first
    // file decodes to 0.1 s rather than longer.
    void openFileReplacesWithoutPendingSamples()
    {
        QTemporaryDir dir;
        Fixture f;
        const QString first = dir.filePath(QStringLiteral("1.m4a"));
        const QString second = dir.filePath(QStringLiteral("2.m4a"));
        QCOMPARE(f.call(QStringLiteral("openFile"), QVariantMap{{"path", first}}).kind, ChannelReply::Success);
        QCOMPARE(f.call(QStringLiteral("start")).kind, ChannelReply::Success);
        QVERIFY(FakeBackend::deliver(f.counters, false, sine(440, 0.5, 4800)));
        QVERIFY(FakeBackend::deliver(f.counters, true, sine(1000, 0.2, 4800)));
        QTRY_VERIFY(f.service->snapshot().micPending + f.service->snapshot().sysPending == 0); // in the first file
        // System sound that waits for the (live, frozen-clock) microphone.
        QVERIFY(FakeBackend::deliver(f.counters, true, sine(1000, 0.2, 9600)));
        QTRY_COMPARE(f.service->snapshot().sysPending, std::size_t(9600));

        QCOMPARE(f.call(QStringLiteral("openFile"), QVariantMap{{"path", second}}).kind, ChannelReply::Success);
        QCOMPARE(f.service->snapshot().sysPending, std::size_t(0));
        const DecodedAudio one = decodeFile(first);
        QVERIFY2(one.ok, qPrintable(one.error));
        QVERIFY2(std::abs(one.duration - 0.1) <= 0.001, qPrintable(QString::number(one.duration)));
        QCOMPARE(f.call(QStringLiteral("closeFile")).value.toString(), second);
        // The second file received nothing yet still closes to a file that opens.
        QVERIFY(decodeFile(second).opened);
    }

    // An empty path, a path that is not text and a path in a missing folder must all fail the same
    // way.
    void openFileFailureKeepsThePreviousFile_data()
    {
        QTest::addColumn<QVariant>("args");
        QTest::newRow("empty path") << QVariant(QVariantMap{{"path", ""}});
        QTest::newRow("path not a text") << QVariant(QVariantMap{{"path", 5}});
        QTest::newRow("missing folder") << QVariant(QVariantMap{{"path", "/nonexistent-quillory/x/chunk.m4a"}});
    }
    // The failed openFile leaves the first file current: samples delivered afterwards still reach
    // kept.m4a, which decodes to the 0.1 s of those 4800 samples.
    void openFileFailureKeepsThePreviousFile()
    {
        QFETCH(QVariant, args);
        QTemporaryDir dir;
        Fixture f;
        const QString path = dir.filePath(QStringLiteral("kept.m4a"));
        QCOMPARE(f.call(QStringLiteral("openFile"), QVariantMap{{"path", path}}).kind, ChannelReply::Success);
        QCOMPARE(f.call(QStringLiteral("start"), QVariantMap{{"system", false}}).kind, ChannelReply::Success);

        const ChannelReply r = f.call(QStringLiteral("openFile"), args);
        QCOMPARE(r.kind, ChannelReply::Error);
        QCOMPARE(r.code, QStringLiteral("file"));
        // All three rows expect this same message, including the one whose path is not text.
        QCOMPARE(r.message.value_or(QString()), QStringLiteral("No such file or directory"));
        QCOMPARE(r.details.toMap(), (QVariantMap{{"reason", "write"}}));

        QVERIFY(FakeBackend::deliver(f.counters, false, sine(440, 0.5, 4800)));
        QCOMPARE(f.call(QStringLiteral("closeFile")).value.toString(), path);
        const DecodedAudio audio = decodeFile(path);
        QVERIFY2(audio.ok, qPrintable(audio.error));
        QVERIFY(std::abs(audio.duration - 0.1) <= 0.001);
    }

    // A file the disk cannot take: its close says so, with the path and the
    // reason, instead of passing it off as finished.
    void unfinishedFileIsReportedOnClose()
    {
        // Writes to /dev/full fail for lack of space; the test is skipped where that device is
        // absent.
        if (!QFileInfo::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full here");
        Fixture f;
        const ChannelReply opened = f.call(QStringLiteral("openFile"), QVariantMap{{"path", "/dev/full"}});
        // Failure is accepted at openFile or at closeFile; here the reason comes without a path.
        if (opened.kind == ChannelReply::Error) {
            // The header itself did not fit.
            QCOMPARE(opened.details.toMap(), (QVariantMap{{"reason", "no_space"}}));
            return;
        }
        QCOMPARE(f.call(QStringLiteral("start"), QVariantMap{{"system", false}}).kind, ChannelReply::Success);
        // 20 × 4800 = 96000 samples, two seconds at 48000, are delivered before closing.
        for (int i = 0; i < 20; ++i)
            QVERIFY(FakeBackend::deliver(f.counters, false, sine(440, 0.5, 4800)));
        const ChannelReply closed = f.call(QStringLiteral("closeFile"));
        QCOMPARE(closed.kind, ChannelReply::Error);
        QCOMPARE(closed.code, QStringLiteral("file"));
        // The close error names the path next to the reason, unlike the open error.
        QCOMPARE(closed.details.toMap(), (QVariantMap{{"reason", "no_space"}, {"path", "/dev/full"}}));
        // A close that fails still leaves no file open.
        QVERIFY(!f.service->snapshot().fileOpen);
    }

    // PULSE_SERVER names a socket in an empty temporary folder; inputs must then be an empty list
    // rather than an error, start must fail with mic, and afterwards the socket path must still
    // not exist.
    void noSoundServerMeansNoInputsAndNoMicrophone()
    {
        // The real back end against a server that is not there: no daemon
        // may be spawned in its place.
        QTemporaryDir dir;
        const QString socket = dir.filePath(QStringLiteral("native"));
        const QByteArray saved = qgetenv("PULSE_SERVER");
        qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(socket));
        {
            engine::BinaryMessenger messenger;
            engine::MethodChannel channel(&messenger, QStringLiteral("quillory/desktop_audio"));
            DesktopAudio::registerWith(&messenger, std::make_shared<DesktopAudio>(makePulseBackend()));
            const ChannelReply inputs = callChannel(channel, QStringLiteral("inputs"));
            QCOMPARE(inputs.kind, ChannelReply::Success);
            QCOMPARE(inputs.value.typeId(), QMetaType::QVariantList);
            QVERIFY(inputs.value.toList().isEmpty());
            const ChannelReply start = callChannel(channel, QStringLiteral("start"));
            QCOMPARE(start.kind, ChannelReply::Error);
            QCOMPARE(start.code, QStringLiteral("mic"));
        }
        // A variable that was unset before is unset again rather than left empty, so later tests
        // see the starting environment.
        if (saved.isNull())
            qunsetenv("PULSE_SERVER");
        else
            qputenv("PULSE_SERVER", saved);
        QVERIFY(!QFileInfo::exists(socket));
    }

    // Constructing a Fixture makes its service the instance DesktopAudio::shared() returns.
    void registersTheSharedInstance()
    {
        Fixture f;
        QCOMPARE(DesktopAudio::shared(), f.service);
    }
};

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestCaptureService)
#include "tst_capture_service.moc"
