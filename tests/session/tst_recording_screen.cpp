// The recording screen's state driving the real recorder: start after the
// cue, start errors, the mini bar, back, stop, disposal and the transcript.
#include "api_error.h"
#include "app_services.h"
#include "i18n.h"
#include "platform_info.h"
#include "recording_rig.h"
#include "session_pages.h"
#include "toast_queue.h"

#include "shorthands.h"
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace quillory::app;
using namespace quillory::test;
using quillory::fake::Step;
using HostReply = FakeCaptureHost::Reply;

// Each test gets a new RecordingRig from init() and drops it in cleanup(), so the screen state,
// the scripted capture host, the clock and the dialogs never carry over from one test to the next.
class TestRecordingScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<RecordingRig> rig;

    // Returns the rig's screen state, which is null once a test has reset rig->state; drain()
    // checks for that before it reads the recorder.
    RecordingScreenState *st() { return rig->state.get(); }
    // Lets posted channel replies and coroutine steps run, in no virtual time.
    void step() { rig->fx.clock.advance(0); }
    // QTRY_VERIFY spins the event loop until starting() turns false, so the host's posted reply
    // and the start coroutine get to finish first.
    void waitStarted() { QTRY_VERIFY(!st()->starting()); }
    // Waits until the screen was replaced by the session page.
    void waitReplaced() { QTRY_VERIFY(NavHarness::topIs("SessionDetailScreen")); }
    // Moves the fake clock through the stop's drain passes until the recorder
    // is done; the finish request then goes over real HTTP in no virtual time
    // (its time-out runs on the same clock).
    template <typename T> void drain(QCoro::Task<T> &task)
    {
        // The recorder counts as done when the state or its recorder is already gone, as well as
        // when it reports Done, so the loop also ends after a disposal.
        auto done = [this] {
            LiveRecorder *rec = st() ? st()->recorderOrNull() : nullptr;
            return !rec || rec->state() == LiveRecorder::State::Done;
        };
        // The loop is bounded at 200 passes of 500 ms, which is 100 s of clock time. It leaves
        // early once the task is ready or the recorder is done. processEvents between passes lets
        // the replies posted by each pass run.
        for (int i = 0; i < 200 && !task.isReady() && !done(); ++i) {
            rig->fx.clock.advance(500);
            QCoreApplication::processEvents();
        }
    }

private slots:
    // The English table is loaded once, so every tr() key the tests compare with resolves to the
    // same English text.
    void initTestCase() { services().i18n().load(QStringLiteral("en")); }
    void init() { rig = std::make_unique<RecordingRig>(); }
    void cleanup() { rig.reset(); }

    // Each row gives the cue length, the error scripted for the host's start or for the first
    // openFile, the platform, the clock time the host start is expected at, the expected
    // start-error key and how often mini should be entered. For example, "cue of 3 s" expects one
    // start at 3000 ms and one mini entry, and "phone" starts at 0 but never enters mini.
    void startTable_data()
    {
        QTest::addColumn<qint64>("cueMs"); // negative: cue off
        QTest::addColumn<QString>("hostStart"); // error code of the host's start, or empty
        QTest::addColumn<QString>("openFile"); // error code of the first openFile, or empty
        QTest::addColumn<bool>("desktop");
        QTest::addColumn<qint64>("startAt"); // -1: no host start
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("enterMini");
        QTest::newRow("cue off") << qint64(-1) << ""
                                 << "" << true << qint64(0) << "" << 1;
        QTest::newRow("cue of 3 s") << qint64(3000) << ""
                                    << "" << true << qint64(3000) << "" << 1;
        QTest::newRow("mic denied") << qint64(-1) << "mic_denied"
                                    << "" << true << qint64(0) << "err_mic_denied" << 0;
        QTest::newRow("mic") << qint64(-1) << "mic"
                             << "" << true << qint64(0) << "err_mic" << 0;
        QTest::newRow("first chunk cannot open") << qint64(-1) << ""
                                                 << "file" << true << qint64(0) << "err_mic" << 0;
        QTest::newRow("phone") << qint64(-1) << ""
                               << "" << false << qint64(0) << "" << 0;
    }
    void startTable()
    {
        QFETCH(qint64, cueMs);
        QFETCH(QString, hostStart);
        QFETCH(QString, openFile);
        QFETCH(bool, desktop);
        QFETCH(qint64, startAt);
        QFETCH(QString, error);
        QFETCH(int, enterMini);
        // The override makes the platform mobile and not desktop, which is the one row where the
        // screen must not shrink the window to the mini bar.
        if (!desktop)
            setPlatformOverride({.mobile = true, .desktop = false});
        rig->cue(cueMs);
        if (!hostStart.isEmpty())
            rig->host.script("start", HostReply{.errorCode = hostStart});
        if (!openFile.isEmpty())
            rig->host.script("openFile", HostReply{.errorCode = openFile});
        // starting() is already true right after open(), before any cue time passes or any host
        // reply runs.
        QVERIFY(rig->open());
        QVERIFY(st()->starting());
        // With a cue, nothing starts one millisecond before its end and the last millisecond
        // starts it. For 3000 this means 2999 ms with no start, then 1 ms, so the start is logged
        // at 3000, which is the row's startAt. Rows with the cue off skip this.
        if (cueMs > 0) {
            rig->fx.clock.advance(cueMs - 1);
            QVERIFY(rig->starts().isEmpty());
            rig->fx.clock.advance(1);
        }
        step();
        waitStarted();
        // Failing rows still log one start at 0: the host was asked, and only its reply carried
        // the error.
        QCOMPARE(rig->starts(), QList<qint64>{startAt});
        QCOMPARE(st()->startError(), error.isEmpty() ? QString() : quillory::app::tr(error));
        QCOMPARE(rig->enterMiniCalls(), enterMini);
        // mini() must agree with the number of mini entries, so a start that fails or runs on a
        // phone leaves the full view.
        QCOMPARE(st()->mini(), enterMini == 1);
        if (!error.isEmpty()) {
            // A failed start leaves at once, without asking.
            const int depth = navKey().depth();
            // back() pops exactly one page and no dialog is recorded.
            awaitTask(st()->back());
            QCOMPARE(navKey().depth(), depth - 1);
            QVERIFY(rig->dialogs->asked.isEmpty());
        }
    }

    void stopDuringTheCue()
    {
        rig->cue(3000);
        // The confirm answer is queued before back() asks, so the leave question is answered yes.
        rig->dialogs->confirms.enqueue(true);
        QVERIFY(rig->open());
        const int depth = navKey().depth();
        awaitTask(st()->back());
        QCOMPARE(rig->dialogs->asked, QStringList{"confirm:" + quillory::app::tr("rec_leave_title")});
        waitReplaced();
        // The depth is unchanged because the session page replaced the recording screen rather
        // than being pushed over it.
        QCOMPARE(navKey().depth(), depth);
        // A whole hour of clock time shows that the cancelled cue never fires later: no start,
        // nothing counted on the wake field, no file opened.
        rig->fx.clock.advance(3600 * 1000);
        QVERIFY(rig->starts().isEmpty());
        QCOMPARE(rig->wake.on, 0);
        QCOMPARE(rig->host.count("openFile"), 0);
        QCOMPARE(rig->finishes().size(), 1);
        // A finish is still sent for a recording that never started, with a duration of 0 seconds.
        QCOMPARE(rig->finishes().last().json().value("durationSec").toInt(), 0);
    }

    void disposalDuringTheCueStartsNothing()
    {
        rig->cue(3000);
        QVERIFY(rig->open());
        st()->dispose();
        // 10 s is well past the 3 s cue, so a start would have fired by now had the disposal not
        // stopped it.
        rig->fx.clock.advance(10000);
        QVERIFY(rig->starts().isEmpty());
        QCOMPARE(rig->wake.on, 0);
    }

    void stopFromTheMiniBarLeavesItFirst()
    {
        rig->cue(-1);
        QVERIFY(rig->open());
        waitStarted();
        QVERIFY(st()->mini());
        // This starts as true so the check below fails if miniChanged never fires. The lambda
        // stores stopping() at the moment the window leaves the mini bar, and the test expects
        // false, meaning mini is left before the stopping state begins.
        bool stoppingWhenLeft = true;
        const QMetaObject::Connection watch = connect(&services().desktopWindow().notifier(),
            &DesktopWindowNotifier::miniChanged, this, [&] { stoppingWhenLeft = st()->stopping(); });
        auto first = st()->stop();
        // The second press must return a task that is already ready, not start a second stop.
        auto second = st()->stop(); // a double press
        QVERIFY(second.isReady());
        QVERIFY(!stoppingWhenLeft);
        QVERIFY(!services().desktopWindow().mini());
        drain(first);
        waitReplaced();
        QTRY_COMPARE(rig->finishes().size(), 1);
        // The window is centred exactly once when it leaves the mini bar.
        QCOMPARE(rig->window->calls.count("center"), 1);
        // The lambda captures the local flag by reference, so the connection must not outlive this
        // test.
        disconnect(watch);
    }

    // Uploads failing through the whole drain: the finish is not sent with
    // the chunk still waiting; the queue keeps it and sends it right after.
    void uploadsFailingKeepTheFinish()
    {
        rig->cue(-1);
        // Every chunk upload fails with "network" from here on.
        rig->uploader.setDefault(ChunkUploadOutcome::failure(0, "network"));
        QVERIFY(rig->open());
        waitStarted();
        // 10 s of recording, the duration the queued finish must carry later.
        rig->fx.clock.advance(10000);
        const qint64 stopAt = rig->now();
        auto stopping = st()->stop();
        // Up to 130 passes of 500 ms, which is 65 s. The stop is expected to be ready only after
        // at least 60 s of draining.
        for (int i = 0; i < 130 && !stopping.isReady(); ++i) {
            rig->fx.clock.advance(500);
            QCoreApplication::processEvents();
        }
        QVERIFY(stopping.isReady());
        QVERIFY(rig->now() - stopAt >= 60000);
        QVERIFY(rig->finishes().isEmpty());
        QVERIFY(rig->uploader.finishes.isEmpty());
        // One pending finish is reported to the user, with n = 1.
        QCOMPARE(rig->fx.toasts.message(), quillory::app::tr("rec_finish_later", {{"n", 1}}));
        // The finish is kept on disk under the session's recordings folder until the queue sends
        // it.
        QVERIFY(QFile::exists(rig->tmp.filePath("recordings/" + rig->sessionId + "/finish.json")));
        rig->uploader.setDefault(ChunkUploadOutcome::success());
        // The number of upload calls so far, so the finish can be placed relative to the next
        // successful chunk upload.
        const auto tries = rig->uploader.calls.size();
        // 4 s of clock time lets the upload queue retry now that uploads succeed.
        rig->fx.clock.advance(4000);
        QTRY_COMPARE(rig->uploader.finishes.size(), 1);
        // 10 s, sent after the chunk's upload that went through.
        QCOMPARE(rig->uploader.finishes.first(), (QPair<int, int>{10, int(tries) + 1}));
        // The kept file is removed once the finish has gone out.
        QVERIFY(!QFile::exists(rig->tmp.filePath("recordings/" + rig->sessionId + "/finish.json")));
    }

    void failedFinishStillOpensTheSessionPage()
    {
        rig->cue(-1);
        // Only the next finish request fails, with status 500.
        rig->fx.svc().failNext("POST", "/api/sessions/*/finish", 1, 500);
        QVERIFY(rig->open());
        waitStarted();
        const int depth = navKey().depth();
        auto stopping = st()->stop();
        drain(stopping);
        waitReplaced();
        // The session page replaces the recording screen at the same depth even though the finish
        // failed. The failure then shows as an error toast built from that status.
        QCOMPARE(navKey().depth(), depth);
        QVERIFY(services().toasts().error());
        QCOMPARE(services().toasts().message(), errText(ApiError(500, "server_error")));
    }

    // Recorded from the session's page: stopping goes back to that page,
    // reloaded, so Back then leaves the session instead of showing it again.
    void stopReturnsToTheSessionPageItCameFrom()
    {
        rig->cue(-1);
        // With the third argument set, the screen is opened over a session page, so the stack
        // holds three pages and the session page is at index 1.
        QVERIFY(rig->open(0, 0, true));
        QCOMPARE(navKey().depth(), 3);
        QPointer<QQuickItem> sessionPage = navKey().pages().at(1);
        waitStarted();
        rig->fx.svc().clearLog();
        auto stopping = st()->stop();
        drain(stopping);
        QTRY_COMPARE(navKey().depth(), 2);
        // The QPointer is still set, so the same page object was kept, not destroyed and rebuilt,
        // before it became the top again.
        QVERIFY(sessionPage);
        QCOMPARE(NavHarness::top(), sessionPage.data());
        QVERIFY(NavHarness::topIs("SessionDetailScreen"));
        QCOMPARE(rig->finishes().size(), 1);
        // Back from the reloaded page goes one level further down instead of back to the
        // recording.
        navKey().back();
        QTRY_COMPARE(navKey().depth(), 1);
    }

    void backWhileStoppingDoesNothing()
    {
        rig->cue(-1);
        // The finish request stalls until released, which holds the screen in its stopping state.
        rig->fx.svc().script("POST", "/api/sessions/*/finish", Step::stall());
        QVERIFY(rig->open());
        waitStarted();
        auto stopping = st()->stop();
        drain(stopping);
        QTRY_COMPARE(rig->fx.svc().stalledCount(), 1);
        QVERIFY(st()->stopping());
        // While stopping, back() neither asks nor leaves.
        awaitTask(st()->back());
        QVERIFY(rig->dialogs->asked.isEmpty());
        rig->fx.svc().releaseStalls();
        waitReplaced();
    }

    void backWhileRecordingAsks()
    {
        rig->cue(-1);
        // The confirm dialog stays open until answerHeld() is called, so the test can move the
        // clock while the question is shown.
        rig->dialogs->holdConfirm = true;
        QVERIFY(rig->open());
        waitStarted();
        auto asking = st()->back();
        QTRY_VERIFY(rig->dialogs->held);
        rig->fx.clock.advance(7400);
        // Recording goes on while the question is open: 7400 ms reads as 7 whole seconds.
        QCOMPARE(int(st()->recorder()->elapsed()), 7);
        QVERIFY(rig->dialogs->answerHeld(false));
        awaitTask(std::move(asking));
        rig->fx.clock.advance(5000);
        // After a "no", 5 more seconds give 12, and the screen stays.
        QCOMPARE(int(st()->recorder()->elapsed()), 12);
        QVERIFY(!NavHarness::topIs("SessionDetailScreen"));

        auto again = st()->back();
        QTRY_VERIFY(rig->dialogs->held);
        QVERIFY(rig->dialogs->answerHeld(true));
        QTRY_VERIFY(st()->stopping());
        drain(again);
        waitReplaced();
        // The finish carries the 12 whole seconds recorded, 7.4 s plus 5 s; waiting for the second
        // answer took no clock time.
        QCOMPARE(rig->finishes().last().json().value("durationSec").toInt(), 12);
    }

    void disposalWhileAnUploadIsHeld()
    {
        rig->cue(-1);
        // The first upload is held open until releaseOne() is called.
        rig->uploader.script({ChunkUploadOutcome{}, true});
        QVERIFY(rig->open());
        waitStarted();
        rig->fx.clock.advance(30000); // the first chunk closes and starts uploading
        QTRY_COMPARE(rig->uploader.inFlight, 1);
        const QString path = rig->uploader.calls.first().path;
        QPointer<LiveRecorder> rec = st()->recorder();
        rig->state.reset();
        // Resetting the state destroys the recorder even though an upload is still in flight.
        QTRY_VERIFY(!rec);
        QVERIFY(rig->uploader.releaseOne());
        // Releasing the held upload after the disposal still removes the chunk's file.
        QTRY_VERIFY(!QFile::exists(path));
    }

    void disposalInMiniLeavesIt()
    {
        rig->cue(-1);
        QVERIFY(rig->open());
        waitStarted();
        QVERIFY(services().desktopWindow().mini());
        rig->state.reset();
        // Disposing of the state while in the mini bar takes the desktop window out of mini.
        QTRY_VERIFY(!services().desktopWindow().mini());
    }

    void windowLeavingMiniShowsTheFullView()
    {
        rig->cue(-1);
        QVERIFY(rig->open());
        waitStarted();
        QVERIFY(st()->mini());
        // Leaving mini from the window's side switches the screen to the full view as well.
        awaitTask(services().desktopWindow().exitMini());
        QVERIFY(!st()->mini());
    }

    void transcriptReloads()
    {
        rig->cue(-1);
        QVERIFY(rig->open());
        // The tester checks every model signal and row count for consistency while the rows change
        // below.
        QAbstractItemModelTester tester(st()->segments(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(st()->segments(), &QAbstractItemModel::modelReset);
        QSignalSpy scrolls(st(), &RecordingScreenState::scrollToEnd);
        QSignalSpy loaded(st(), &RecordingScreenState::segmentsLoaded);
        rig->fx.svc().setSessionDetail(rig->sessionId, segs({{0, 0, 30, "one"}, {1, 30, 60, ""}}), QJsonValue());
        const int reads = rig->fx.detailReads(rig->sessionId);
        // Reloads run every 5000 ms: nothing is loaded at 4999 ms, and the last millisecond starts
        // one read of the session.
        rig->fx.clock.advance(4999);
        QCOMPARE(loaded.size(), 0);
        rig->fx.clock.advance(1);
        QVERIFY(loaded.wait());
        QCOMPARE(rig->fx.detailReads(rig->sessionId), reads + 1);
        // The second segment has empty text, so only one row is added, and that growth scrolls to
        // the end once.
        QCOMPARE(st()->segments()->count(), 1); // the empty text is left out
        QCOMPARE(scrolls.size(), 1);

        // A failed reload keeps the rows.
        rig->fx.svc().failNext("GET", "/api/sessions/*", 1, 500);
        rig->fx.clock.advance(5000);
        QVERIFY(loaded.wait());
        QCOMPARE(st()->segments()->count(), 1);
        // The failed reload still emits segmentsLoaded, but it leaves the row and the scroll count
        // unchanged.
        QCOMPARE(scrolls.size(), 1);

        // A reload that falls due while one runs is skipped.
        rig->fx.svc().script("GET", "/api/sessions/*", Step::stall());
        rig->fx.clock.advance(5000);
        QTRY_COMPARE(rig->fx.svc().stalledCount(), 1);
        const int during = rig->fx.detailReads(rig->sessionId);
        rig->fx.clock.advance(5000);
        // A short real wait gives a wrongly started second read time to show up in the read count.
        QTest::qWait(20);
        QCOMPARE(rig->fx.detailReads(rig->sessionId), during);
        rig->fx.svc().setSessionDetail(
            rig->sessionId, segs({{0, 0, 30, "one"}, {1, 30, 60, "two"}, {2, 60, 90, "three"}}), QJsonValue());
        rig->fx.svc().releaseStalls();
        QVERIFY(loaded.wait());
        QCOMPARE(st()->segments()->count(), 3);
        // Going from 1 to 3 rows adds rows without a model reset, and the growth scrolls once
        // more, so the count reaches 2.
        QCOMPARE(resets.size(), 0);
        QCOMPARE(scrolls.size(), 2);
    }
};

QTEST_MAIN(TestRecordingScreen)
#include "tst_recording_screen.moc"
