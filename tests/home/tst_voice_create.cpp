/*
 * Tests the voice sheet's states (idle, listening and working) with a fake microphone and a fake
 * clock over the events fixture. Each test gets a new sheet holding a FakeMicRecorder, and the raw
 * pointer is kept so tests can set failures, push levels and read the call log. listen() starts a
 * recording and advances the clock, and sends go to the fake service's parse endpoint, whose
 * requests the tests inspect. Cleanup removes any recording the sheet left on disk before
 * destroying the fixture and the clock.
 */
#include "api_error.h"
#include "app_services.h"
#include "i18n.h"
#include "voice_create_state.h"

#include "events/events_fixture.h"
#include "fake_mic_recorder.h"
#include "support/fake_clock.h"

#include "shorthands.h"
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace quillory::app;
using quillory::fake::Step;
using quillory::test::awaitTask;
using quillory::test::EventsFixture;
using quillory::test::FakeClock;
using quillory::test::FakeMicRecorder;

namespace {
QString t(const QString &key)
{
    return quillory::app::tr(key);
}
} // namespace

class TestVoiceCreate : public QObject {
    Q_OBJECT

    std::unique_ptr<EventsFixture> fx;
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<VoiceCreateState> voice;
    // Owned by the sheet, and valid only until voice is reset.
    FakeMicRecorder *mic = nullptr;

    // Counts parse requests; zero means nothing was sent.
    int parses() const { return int(fx->service.requests("POST", "/api/events/parse").size()); }
    // Starts a recording and lets `seconds` ticks pass.
    void listen(int seconds)
    {
        awaitTask(voice->toggle());
        QCOMPARE(voice->state(), QStringLiteral("listening"));
        clock->advance(qint64(seconds) * 1000);
    }

private slots:
    void initTestCase() { services().i18n().load(QStringLiteral("en")); }
    void init()
    {
        clock = std::make_unique<FakeClock>();
        fx = std::make_unique<EventsFixture>(clock.get());
        voice = std::make_unique<VoiceCreateState>();
        auto recorder = std::make_unique<FakeMicRecorder>();
        mic = recorder.get();
        voice->setRecorder(std::move(recorder));
    }
    void cleanup()
    {
        // The path is read before the sheet is destroyed, because some tests leave the file in
        // place on purpose.
        const QString path = voice ? voice->path() : QString();
        voice.reset();
        if (!path.isEmpty())
            QFile::remove(path);
        fx.reset();
        clock.reset();
    }

    void micUnavailable_data()
    {
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<bool>("startFails");
        QTest::addColumn<QStringList>("calls");
        // A refused permission stops before start is ever called.
        QTest::newRow("permission refused") << false << false << QStringList{"permission"};
        // A throwing start leaves the sheet idle, with the mic error and no timer.
        QTest::newRow("start fails") << true << true << QStringList{"permission", "start"};
    }
    void micUnavailable()
    {
        QFETCH(bool, allowed);
        QFETCH(bool, startFails);
        QFETCH(QStringList, calls);
        mic->allowed = allowed;
        mic->startFails = startFails;
        awaitTask(voice->toggle());
        QCOMPARE(voice->state(), QStringLiteral("idle"));
        QCOMPARE(voice->error(), t("err_mic"));
        QCOMPARE(mic->calls, calls);
        QCOMPARE(clock->pendingTimers(), 0);
    }

    void tooShortKeepsTheFile()
    {
        // Stopping at once makes the recording too short: nothing is sent and the file is kept.
        awaitTask(voice->toggle());
        const QString path = voice->path();
        // Recordings are named with a cmd_ prefix and an m4a suffix.
        QVERIFY(QFileInfo(path).fileName().startsWith("cmd_"));
        QVERIFY(path.endsWith(".m4a"));
        awaitTask(voice->toggle());
        QCOMPARE(voice->state(), QStringLiteral("idle"));
        QCOMPARE(voice->error(), t("voice_too_short"));
        QCOMPARE(parses(), 0);
        QVERIFY(QFile::exists(path));
        QCOMPARE(clock->pendingTimers(), 0);
    }

    void statusLineWhileListening()
    {
        QCOMPARE(voice->statusLine(), t("voice_tap_to_speak"));
        listen(7);
        QCOMPARE(voice->seconds(), 7);
        // The status line shows the elapsed time against the 30-second limit.
        QCOMPARE(voice->statusLine(), t("voice_listening") + "  0:07 / 0:30");
    }

    void levels_data()
    {
        QTest::addColumn<double>("db");
        QTest::addColumn<double>("level");
        // Levels map linearly from −50 dBFS (0) to 0 dBFS (1), so −25 gives 0.5; values below and
        // above that range are clamped.
        QTest::newRow("-80") << -80.0 << 0.0;
        QTest::newRow("-50") << -50.0 << 0.0;
        QTest::newRow("-25") << -25.0 << 0.5;
        QTest::newRow("0") << 0.0 << 1.0;
        QTest::newRow("+3") << 3.0 << 1.0;
    }
    void levels()
    {
        QFETCH(double, db);
        QFETCH(double, level);
        QCOMPARE(VoiceCreateState::levelOf(db), level);
        // The same mapping applies to a level the recorder emits while the sheet is listening.
        listen(0);
        mic->level(db);
        QCOMPARE(voice->level(), level);
    }

    void stopsAtThirtySecondsAndSends()
    {
        QSignalSpy finished(voice.get(), &VoiceCreateState::finished);
        // At 29 seconds the sheet is still listening; one more second reaches the limit, and the
        // sheet stops and sends on its own.
        listen(29);
        QCOMPARE(voice->state(), QStringLiteral("listening"));
        const QString path = voice->path();
        clock->advance(1000);
        QVERIFY(finished.wait());
        QCOMPARE(mic->calls.mid(0, 3), (QStringList{"permission", "start", "stop"}));
        const auto sent = fx->service.requests("POST", "/api/events/parse");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].parts.size(), 1);
        const auto &part = sent[0].parts[0];
        QCOMPARE(part.name, QStringLiteral("audio"));
        // The upload part is named cmd.m4a with type audio/mp4, whatever the local file is called,
        // and it carries the bytes the fake wrote.
        QCOMPARE(part.fileName, QStringLiteral("cmd.m4a"));
        QCOMPARE(part.contentType, QByteArray("audio/mp4"));
        QCOMPARE(part.bytes, mic->bytes);
        const QVariantMap result = finished.first().first().toMap();
        QCOMPARE(result.value("event").toMap().value("kind").toString(), QStringLiteral("MEETING"));
        QVERIFY(!result.value("heard").toString().isEmpty());
        // After a successful send the recording is deleted.
        QVERIFY(!QFile::exists(path));
    }

    void typedSentence()
    {
        QSignalSpy finished(voice.get(), &VoiceCreateState::finished);
        // The text is trimmed before sending, and heard echoes the trimmed text.
        awaitTask(voice->sendText("  Interview with Dana tomorrow  "));
        QCOMPARE(finished.size(), 1);
        const auto sent = fx->service.requests("POST", "/api/events/parse");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].json(), (QJsonObject{{"text", "Interview with Dana tomorrow"}}));
        const QVariantMap result = finished.first().first().toMap();
        QCOMPARE(result.value("heard").toString(), QStringLiteral("Interview with Dana tomorrow"));
        QCOMPARE(result.value("event").toMap().value("kind").toString(), QStringLiteral("INTERVIEW"));
    }

    void actionsOutOfTurnDoNothing()
    {
        // A sentence of blanks sends nothing.
        awaitTask(voice->sendText("   "));
        QCOMPARE(parses(), 0);
        listen(2);
        // Typed text, the example sentence included, is ignored while listening.
        awaitTask(voice->sendText("Planning today"));
        awaitTask(voice->sendText(t("voice_ex_event")));
        QCOMPARE(parses(), 0);
        QCOMPARE(voice->state(), QStringLiteral("listening"));
        // Working: the request is held; a second send and a tap do nothing.
        fx->service.script("POST", "/api/events/parse", Step::stall());
        auto sending = voice->toggle();
        QVERIFY(fx->service.waitForRequestsOnLoop("POST", "/api/events/parse", 1));
        QCOMPARE(voice->state(), QStringLiteral("working"));
        // While working, a second send, a tap and skip change neither the state nor the request
        // count.
        awaitTask(voice->sendText("Planning today"));
        awaitTask(voice->toggle());
        voice->skip();
        QCOMPARE(voice->state(), QStringLiteral("working"));
        QTRY_COMPARE(fx->service.stalledCount(), 1);
        fx->service.releaseStalls();
        awaitTask(std::move(sending));
        // Only the first request was ever made.
        QCOMPARE(parses(), 1);
    }

    void skipWhileListening()
    {
        QSignalSpy finished(voice.get(), &VoiceCreateState::finished);
        listen(3);
        // Skipping while listening releases the mic rather than stopping it, and finishes with a
        // manual flag.
        voice->skip();
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toMap(), (QVariantMap{{"manual", true}}));
        QCOMPARE(mic->calls.last(), QStringLiteral("release"));
        QVERIFY(!mic->recording);
        QCOMPARE(clock->pendingTimers(), 0);
        QCOMPARE(parses(), 0);
        // The dropped recording stays in the temporary folder.
        QVERIFY(QFile::exists(voice->path()));
    }

    void closeGivesNothing()
    {
        QSignalSpy finished(voice.get(), &VoiceCreateState::finished);
        // Closing twice reports finished only once, with a null result.
        voice->close();
        voice->close();
        QCOMPARE(finished.size(), 1);
        QVERIFY(finished.first().first().isNull());
    }

    void parseFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shown");
        QTest::newRow("not heard") << 422 << "voice_not_heard" << t("voice_not_heard");
        QTest::newRow("other error") << 500 << "server_error" << errText(ApiError(500, "server_error"));
    }
    void parseFailures()
    {
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(QString, shown);
        // The parse reply fails with the given status and code.
        fx->service.script("POST", "/api/events/parse", Step::error(status, code));
        listen(2);
        const QString path = voice->path();
        awaitTask(voice->toggle());
        QCOMPARE(voice->state(), QStringLiteral("idle"));
        // 422 with voice_not_heard has its own text, while other errors use the general error
        // text; either way the recording is removed.
        QCOMPARE(voice->error(), shown);
        QVERIFY(!QFile::exists(path));
    }

    void timeOutAfterNinetySeconds()
    {
        fx->service.script("POST", "/api/events/parse", Step::stall());
        listen(2);
        const QString path = voice->path();
        auto sending = voice->toggle();
        QVERIFY(fx->service.waitForRequestsOnLoop("POST", "/api/events/parse", 1));
        // Still working at 89 s; the 90th second ends the wait with the network error text.
        clock->advance(89000);
        QCOMPARE(voice->state(), QStringLiteral("working"));
        clock->advance(1000);
        awaitTask(std::move(sending));
        QCOMPARE(voice->state(), QStringLiteral("idle"));
        QCOMPARE(voice->error(), t("err_network"));
        QVERIFY(!QFile::exists(path));
    }

    void replyAfterCloseIsDropped()
    {
        QSignalSpy finished(voice.get(), &VoiceCreateState::finished);
        fx->service.script("POST", "/api/events/parse", Step::stall());
        listen(2);
        const QString path = voice->path();
        auto sending = voice->toggle();
        QVERIFY(fx->service.waitForRequestsOnLoop("POST", "/api/events/parse", 1));
        // The sheet is closed and destroyed while the request is held, so releasing the request
        // later emits nothing more, and the file is still removed.
        voice->close();
        voice.reset(); // the sheet is gone
        QTRY_COMPARE(fx->service.stalledCount(), 1);
        fx->service.releaseStalls();
        awaitTask(std::move(sending));
        QCOMPARE(finished.size(), 1);
        QVERIFY(finished.first().first().isNull());
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_MAIN(TestVoiceCreate)
#include "tst_voice_create.moc"
