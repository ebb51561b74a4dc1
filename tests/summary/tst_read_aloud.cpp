#include "api.h"
#include "app_services.h"
#include "i18n.h"
#include "read_aloud_state.h"
#include "recording_playback.h"

#include "summary/summary_fixture.h"
#include "support/fake_audio_player.h"
#include "support/fake_clock.h"
#include "tasks/toast_probe.h"

#include "shorthands.h"
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace quillory::app;
using quillory::fake::Step;
using quillory::test::awaitTask;
using quillory::test::FakeAudioPlayer;
using quillory::test::FakeClock;
using quillory::test::FakePlayers;
using quillory::test::SummaryFixture;
using quillory::test::ToastProbe;

namespace {
// Builds a tts status reply with "url" added only when non-empty, so status("ready") is a ready
// reply without an address.
QByteArray status(const QString &status, const QString &url = {})
{
    QJsonObject reply{{"status", status}};
    if (!url.isEmpty())
        reply.insert("url", url);
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}
} // namespace

class TestReadAloud : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<SummaryFixture> fx;
    std::unique_ptr<FakePlayers> players;
    std::unique_ptr<QObject> page;
    QPointer<RecordingPlayback> recording;
    QPointer<ReadAloudState> aloud;
    ToastProbe toasts;

    // Counts only the GET polls; the starting POST is not included.
    int polls() const { return int(fx->service.requests("GET", "/api/sessions/*/tts").size()); }
    // Scripts the start reply and the polls that follow, in order.
    void script(const QByteArray &start, const QList<QByteArray> &looks)
    {
        fx->service.script("POST", "/api/sessions/*/tts", Step::reply(200, start));
        // Each look becomes one GET reply, and successive polls use them in order.
        for (const QByteArray &look : looks)
            fx->service.script("GET", "/api/sessions/*/tts", Step::reply(200, look));
    }
    // Lets the waits pass one by one until the task ends.
    void runToEnd(QCoro::Task<void> &task, int maxSteps = 100)
    {
        // Each step advances fake time by one poll interval, waits for the real HTTP poll to be
        // answered, then waits for the next wait to be armed. maxSteps bounds the loop if the task
        // never ends.
        for (int i = 0; i < maxSteps && !task.isReady(); ++i) {
            const int before = polls();
            clock->advance(ReadAloudState::kPollMs);
            // The poll goes out over HTTP: wait for its reply before the next wait.
            QTRY_VERIFY_WITH_TIMEOUT(task.isReady() || polls() > before, 10000);
            QTRY_VERIFY_WITH_TIMEOUT(task.isReady() || clock->pendingTimers() > 0, 10000);
        }
    }
    // Players are made in order: index 0 is the recording opened in init, and index 1 is the
    // spoken summary.
    FakeAudioPlayer *recorded() const { return players->made.value(0); }
    FakeAudioPlayer *spoken() const { return players->made.value(1); }

private slots:
    void init()
    {
        clock = std::make_unique<FakeClock>();
        fx = std::make_unique<SummaryFixture>();
        players = std::make_unique<FakePlayers>();
        page = std::make_unique<QObject>();
        // Owned by page, so page.reset() destroys it together with the read-aloud, and both
        // QPointers go null.
        recording = new RecordingPlayback(page.get());
        recording->open(QUrl("http://127.0.0.1:1/rec.m4a"));
        // Loaded and seekable, so a jump plays at once rather than once it can seek.
        recorded()->finishLoading();
        recording->toggle(); // the recording plays
        // Only the read-aloud's waits run on the fake clock: the requests
        // keep their real time-outs, so the armed timers are its own.
        services().setClock(clock.get());
        // The state takes the clock when it is built, so clearing it straight after leaves later
        // requests on real time.
        aloud = new ReadAloudState(page.get());
        services().setClock(nullptr);
        aloud->setSessionId(fx->sessionId);
        aloud->setRecording(recording);
        toasts.reset();
    }
    void cleanup()
    {
        // The page goes first, so its states and players are gone before the factory, the service
        // and the clock they use.
        page.reset();
        players.reset();
        fx.reset();
        clock.reset();
    }

    void outcomes_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QList<QByteArray>>("looks");
        QTest::addColumn<bool>("plays");
        QTest::addColumn<int>("expectedPolls");
        QTest::addColumn<qint64>("elapsedMs");
        const QByteArray none = status("none");
        const QByteArray ready = status("ready", "/media/tts/x.wav");
        // Every poll comes after one wait, so four polls take 8000 ms of fake time, 2000 ms each.
        // A start reply of none does not end the task.
        QTest::newRow("three none polls, then ready")
            << none << QList<QByteArray>{none, none, none, ready} << true << 4 << qint64(8000);
        QTest::newRow("a fourth none fails")
            << none << QList<QByteArray>{none, none, none, none} << false << 4 << qint64(8000);
        // A ready or failed start reply ends the task at once, with no polls and no waits.
        QTest::newRow("ready at once") << ready << QList<QByteArray>{} << true << 0 << qint64(0);
        QTest::newRow("failed at once") << status("failed") << QList<QByteArray>{} << false << 0 << qint64(0);
        // A ready reply without a url is treated as a failure after its single poll.
        QTest::newRow("ready without url")
            << status("preparing") << QList<QByteArray>{status("ready")} << false << 1 << qint64(2000);
        QTest::newRow("failed while preparing")
            << status("preparing") << QList<QByteArray>{status("working"), status("failed")} << false << 2
            << qint64(4000);
    }
    void outcomes()
    {
        QFETCH(QByteArray, start);
        QFETCH(QList<QByteArray>, looks);
        QFETCH(bool, plays);
        QFETCH(int, expectedPolls);
        QFETCH(qint64, elapsedMs);
        script(start, looks);
        const qint64 begun = clock->monotonicMs();
        auto task = aloud->listen();
        QCOMPARE(aloud->state(), QStringLiteral("preparing"));
        // The start POST goes over real HTTP, so this waits until the task has ended or the first
        // poll wait is armed.
        QTRY_VERIFY_WITH_TIMEOUT(task.isReady() || clock->pendingTimers() > 0, 10000);
        runToEnd(task);
        awaitTask(std::move(task));
        QCOMPARE(polls(), expectedPolls);
        QCOMPARE(clock->monotonicMs() - begun, elapsedMs);
        if (plays) {
            QCOMPARE(aloud->state(), QStringLiteral("ready"));
            QVERIFY(spoken());
            // The relative url is resolved against the service origin.
            QCOMPARE(spoken()->url(), QUrl(fx->service.origin().toString() + "/media/tts/x.wav"));
            QVERIFY(aloud->playing());
            QVERIFY(!recording->playing());
            QCOMPARE(toasts.message(), QString());
        } else {
            QCOMPARE(aloud->state(), QString());
            QVERIFY(!spoken());
            // After a failure the recording keeps playing and the failure toast is shown.
            QVERIFY(recording->playing());
            QCOMPARE(toasts.message(), quillory::app::tr("tts_failed"));
        }
    }

    void stillPreparingThroughNinetyPolls()
    {
        fx->service.script("POST", "/api/sessions/*/tts", Step::reply(200, status("preparing")));
        for (int i = 0; i < ReadAloudState::kMaxPolls; ++i)
            fx->service.script("GET", "/api/sessions/*/tts", Step::reply(200, status("preparing")));
        const qint64 begun = clock->monotonicMs();
        auto task = aloud->listen();
        QTRY_VERIFY_WITH_TIMEOUT(clock->pendingTimers() > 0, 10000);
        runToEnd(task, 200);
        awaitTask(std::move(task));
        // With every poll still preparing, it stops after kMaxPolls. The checks expect 90 polls
        // over 180000 ms.
        QCOMPARE(polls(), 90);
        QCOMPARE(clock->monotonicMs() - begun, qint64(180000));
        QCOMPARE(toasts.message(), quillory::app::tr("tts_failed"));
    }

    void serviceErrorsAreWorded()
    {
        fx->service.script("POST", "/api/sessions/*/tts", Step::reply(200, status("preparing")));
        // The first poll fails with 500, so the state resets and the toast shows the worded API
        // error.
        fx->service.failNext("GET", "/api/sessions/*/tts", 1, 500);
        auto task = aloud->listen();
        QTRY_VERIFY_WITH_TIMEOUT(clock->pendingTimers() > 0, 10000);
        runToEnd(task);
        awaitTask(std::move(task));
        QCOMPARE(aloud->state(), QString());
        QCOMPARE(toasts.message(), errText(ApiError(500, "server_error")));
    }

    void closedPageEndsSilently()
    {
        fx->service.script("POST", "/api/sessions/*/tts", Step::reply(200, status("preparing")));
        auto task = aloud->listen();
        QTRY_VERIFY_WITH_TIMEOUT(clock->pendingTimers() > 0, 10000);
        // The page closes during the first wait and destroys the state. Advancing past three poll
        // intervals must end the task with no poll, no toast and no new player.
        page.reset();
        QVERIFY(aloud.isNull());
        clock->advance(ReadAloudState::kPollMs * 3);
        awaitTask(std::move(task));
        QCOMPARE(polls(), 0);
        QCOMPARE(toasts.message(), QString());
        QCOMPARE(players->made.size(), 1);
    }

    void secondPressWhilePreparingDoesNothing()
    {
        fx->service.script("POST", "/api/sessions/*/tts", Step::reply(200, status("preparing")));
        auto first = aloud->listen();
        auto second = aloud->listen();
        // A second press while preparing returns at once, and no second start is sent.
        QVERIFY(second.isReady());
        QTRY_VERIFY_WITH_TIMEOUT(clock->pendingTimers() > 0, 10000);
        QCOMPARE(fx->service.requests("POST", "/api/sessions/*/tts").size(), 1);
        // Closing the page lets the first task end without polling.
        page.reset();
        clock->advance(ReadAloudState::kPollMs);
        awaitTask(std::move(first));
    }

    void onceReadyPressesOnlyPauseAndPlay()
    {
        script(status("ready", "/media/tts/x.wav"), {});
        awaitTask(aloud->listen());
        QVERIFY(aloud->playing());
        // Once ready, further presses only pause and play, with no request and no new player.
        // Playing again pauses the recording that toggle resumed.
        const int requests = fx->service.requestCount();
        awaitTask(aloud->listen());
        QVERIFY(!aloud->playing());
        recording->toggle();
        awaitTask(aloud->listen());
        QVERIFY(aloud->playing());
        QVERIFY(!recording->playing());
        QCOMPARE(fx->service.requestCount(), requests);
        QCOMPARE(players->made.size(), 2);
    }

    void endOfMediaRewinds()
    {
        script(status("ready", "/media/tts/x.wav"), {});
        awaitTask(aloud->listen());
        spoken()->finishLoading();
        // The position is moved to 8000 ms, and reaching the end then seeks back to 0 and stops
        // playback.
        spoken()->moveTo(8000);
        QSignalSpy playing(aloud.data(), &ReadAloudState::playingChanged);
        spoken()->reachEnd();
        QVERIFY(!aloud->playing());
        QCOMPARE(spoken()->seeks.last(), qint64(0));
        QCOMPARE(spoken()->position(), qint64(0));
        QVERIFY(playing.size() >= 1);
    }

    void jumpDoesNotPauseTheReadAloud()
    {
        script(status("ready", "/media/tts/x.wav"), {});
        awaitTask(aloud->listen());
        // A jump plays the recording without pausing the spoken summary, so both play.
        recording->jump(30);
        QVERIFY(aloud->playing());
        QVERIFY(recording->playing());
    }
};

QTEST_MAIN(TestReadAloud)
#include "tst_read_aloud.moc"
