// The session page's loads and actions against the fake service, with the
// app's navigator in a window.
#include "announce.h"
#include "app_services.h"
#include "i18n.h"
#include "live_recorder.h"
#include "navigation.h"
#include "notifications/nav_harness.h"
#include "session_detail_screen_state.h"
#include "session_fixture.h"
#include "session_pages.h"
#include "support/fake_audio_player.h"
#include "support/find_item.h"
#include "toast_queue.h"

#include "shorthands.h"
#include <QSignalSpy>
#include <QTest>

using namespace quillory::app;
using namespace quillory::test;
using quillory::fake::Step;

// Each test gets a fresh fake service fixture and a navigator window from `init`. Pages are pushed
// through the app's real navigator, and their dialogs are swapped for scripted ones. The window is
// torn down before the fixture in `cleanup`.
class TestSessionPage : public QObject {
    Q_OBJECT

    std::unique_ptr<SessionFixture> fx;
    // Holds the app's navigator in a window. It is reset first in `cleanup`, so the recording
    // screens end while the fixture and its clock still exist.
    std::unique_ptr<NavHarness> nav;
    // Shared across the pushed pages. Each test enqueues picks, forms, confirms or files, and the
    // page takes one from the queue each time it would ask the user. `asked` records which dialogs
    // were asked for.
    std::shared_ptr<ScriptedSessionDialogs> dialogs;
    // Lives for the whole test case. Its path becomes XDG_STATE_HOME before the process's chunk
    // queue is first made, so the queue writes its chunks here.
    QTemporaryDir stateDir;

    // Pushes the real page and waits for its first load.
    SessionDetailScreenState *push(const QString &id, const QVariant &startSec = QVariant())
    {
        // The title passed is "Weekly", the same title most sessions are added with. `startSec` is
        // added only when a valid QVariant is given, so the default leaves the key out of the
        // page's arguments.
        QVariantMap props = sessionPageArgs(id, "Weekly");
        if (startSec.isValid())
            props.insert("startSec", startSec);
        navKey().push(sessionPageUrl(), props);
        QQuickItem *item = NavHarness::top();
        // Reads the page's state from the `pageState` property of the top item. If there is no top
        // item or the property is unset, this is null and the helper returns null.
        auto *state = item ? item->property("pageState").value<SessionDetailScreenState *>() : nullptr;
        if (!state)
            return nullptr;
        // Set straight after the push and before any action runs, so every dialog the test
        // triggers comes from the scripted queues.
        state->setDialogs(dialogs);
        // The first load may already have been applied, or may already have failed, by the time
        // the push returns. Waiting only when neither has happened avoids a spy that would miss
        // the signal and time out.
        if (!state->loaded() && state->error().isEmpty()) {
            QSignalSpy applied(state, &SessionDetailScreenState::loadApplied);
            // A timeout returns null, so the caller's `QVERIFY(page)` fails instead of the test
            // using a page that has not loaded.
            if (!applied.wait())
                return nullptr;
        }
        return state;
    }
    // Moves the fake clock by `ms` and waits for the load that starts.
    void advanceAndSettle(SessionDetailScreenState *state, qint64 ms)
    {
        // The spy is made before the clock moves, so a load applied during `advance` itself is
        // already counted. That is why the size is checked before `wait`.
        QSignalSpy applied(state, &SessionDetailScreenState::loadApplied);
        fx->clock.advance(ms);
        QVERIFY(applied.size() > 0 || applied.wait());
    }

private slots:
    void initTestCase()
    {
        // Loads the English strings, so the `tr(...)` values the tests compare against are the
        // texts the page shows.
        services().i18n().load(QStringLiteral("en"));
        // The recording screens these tests open use the process's upload
        // queue: made now, with its chunks in a private folder.
        QVERIFY(stateDir.isValid());
        // Must come before the first `chunkQueue()` call, because the queue is created on that
        // call and takes its folder then.
        qputenv("XDG_STATE_HOME", stateDir.path().toLocal8Bit());
        // Called only for its side effect of creating the queue now.
        services().chunkQueue();
    }
    void init()
    {
        // Fresh fixture, window and dialog queues for each test, so nothing scripted or enqueued
        // leaks between tests.
        fx = std::make_unique<SessionFixture>();
        nav = std::make_unique<NavHarness>();
        QVERIFY(nav->load());
        dialogs = std::make_shared<ScriptedSessionDialogs>();
        // The recording screens opened here start at once (and fail: no host).
        services().announce().setEnabled(false);
    }
    void cleanup()
    {
        nav.reset();
        // Recorders of the recording screens end after their screens, on the
        // fixture's clock.
        QTest::qWaitFor([] { return services().chunkQueue().recorders().isEmpty(); });
        // Reset last, only after the wait for the recorders has returned.
        fx.reset();
    }

    // `failNext` with count 1 fails only the first detail GET with a 500. The pushed page shows
    // the "error" body, and a manual `load()` then succeeds, giving the NEW session's "draft" body
    // and an empty error.
    void firstLoadFailsThenRetryLoads()
    {
        const QString id = fx->addSession({{"title", "Weekly"}, {"status", "NEW"}});
        fx->svc().failNext("GET", "/api/sessions/*", 1, 500);
        auto *page = push(id);
        QVERIFY(page);
        QCOMPARE(page->body(), QStringLiteral("error"));
        QVERIFY(!page->error().isEmpty());
        auto again = page->load();
        awaitTask(std::move(again));
        QCOMPARE(page->body(), QStringLiteral("draft"));
        QVERIFY(page->error().isEmpty());
    }

    // A RECORDING page polls every 4000 ms. Here the second read fails with 503, yet the page
    // keeps the "recording" body it had and only sets the error. After that, a further 60 s brings
    // no more reads and no armed poll.
    void laterFailureKeepsDetailAndStopsPolling()
    {
        const QString id = fx->addSession({{"title", "Weekly"}, {"status", "RECORDING"}});
        auto *page = push(id);
        QVERIFY(page);
        fx->svc().failNext("GET", "/api/sessions/*", 1, 503);
        advanceAndSettle(page, 4000);
        QCOMPARE(page->body(), QStringLiteral("recording"));
        QVERIFY(!page->error().isEmpty());
        const int reads = fx->detailReads(id);
        fx->clock.advance(60000);
        // Lets any load queued by the clock advance run before the reads are counted again.
        QTest::qWait(50);
        QCOMPARE(fx->detailReads(id), reads);
        QVERIFY(!page->pollArmed());
    }

    // TRANSCRIBING polls every 5000 ms. A manual load while that timer is pending must not arm a
    // second one. The count of pending timers stays the same, and 5000 ms later exactly one read
    // happens; a duplicate timer would give two.
    void pullDuringPendingTimerLeavesOneTimer()
    {
        const QString id = fx->addSession({{"status", "TRANSCRIBING"}});
        auto *page = push(id);
        QVERIFY(page);
        const int timers = fx->clock.pendingTimers();
        auto pulled = page->load();
        awaitTask(std::move(pulled));
        QCOMPARE(fx->clock.pendingTimers(), timers);
        const int reads = fx->detailReads(id);
        advanceAndSettle(page, 5000);
        QCOMPARE(fx->detailReads(id), reads + 1);
    }

    // The continue point is one past the highest idx and the largest end. The five segments give
    // idx 5 and 212 s, and the entry with empty text still counts. With no segments it is 0 and 0.
    void continueReplacesThePage_data()
    {
        QTest::addColumn<QJsonArray>("segments");
        QTest::addColumn<int>("idx");
        QTest::addColumn<int>("sec");
        QTest::newRow("five segments, one without text")
            << segs({{0, 0, 30, "a"}, {1, 30, 60, ""}, {2, 60, 90, "c"}, {3, 90, 150, "d"}, {4, 150, 212, "e"}}) << 5
            << 212;
        QTest::newRow("no segments") << QJsonArray{} << 0 << 0;
    }
    // `continueHere` replaces the page with the recording screen rather than pushing one, so the
    // depth is unchanged. The screen receives the continue point and the session.
    void continueReplacesThePage()
    {
        QFETCH(QJsonArray, segments);
        QFETCH(int, idx);
        QFETCH(int, sec);
        const QString id = fx->addSession({{"title", "Weekly"}, {"status", "RECORDING"}});
        fx->svc().setSessionDetail(id, segments, QJsonValue());
        auto *page = push(id);
        QVERIFY(page);
        const int depth = navKey().depth();
        page->continueHere();
        QVERIFY(NavHarness::topIs("RecordingScreen"));
        QCOMPARE(navKey().depth(), depth);
        QQuickItem *rec = NavHarness::top();
        QCOMPARE(rec->property("startIdx").toInt(), idx);
        QCOMPARE(rec->property("startSec").toDouble(), double(sec));
        QCOMPARE(rec->property("session").toMap().value("id").toString(), id);
    }

    // `durationSec` in the finish body is the largest segment end: 212 for the first row, 0 with
    // no segments.
    void finishNowSendsTheEndAndStaysBusyUntilLoaded_data()
    {
        QTest::addColumn<QJsonArray>("segments");
        QTest::addColumn<int>("duration");
        QTest::newRow("largest end 212") << segs({{0, 0, 100, "a"}, {1, 100, 212, ""}}) << 212;
        QTest::newRow("no segments") << QJsonArray{} << 0;
    }
    void finishNowSendsTheEndAndStaysBusyUntilLoaded()
    {
        QFETCH(QJsonArray, segments);
        QFETCH(int, duration);
        const QString id = fx->addSession({{"status", "RECORDING"}});
        fx->svc().setSessionDetail(id, segments, QJsonValue());
        auto *page = push(id);
        QVERIFY(page);
        // Scripted only after the push, so the page's first load is unaffected and only the load
        // that follows the finish stalls.
        fx->svc().script("GET", "/api/sessions/*", Step::stall());
        auto finishing = page->finishNow();
        QVERIFY(fx->svc().waitForRequestsOnLoop("POST", "/api/sessions/*/finish", 1));
        QCOMPARE(
            fx->svc().requests("POST", "/api/sessions/*/finish").last().json().value("durationSec").toInt(), duration);
        // The load after the finish is held: the action has not ended.
        QTRY_COMPARE(fx->svc().stalledCount(), 1);
        // The finish task stays pending while its follow-up load is stalled. After the stall is
        // released it completes, and the reloaded status reads QUEUED.
        QVERIFY(!finishing.isReady());
        fx->svc().releaseStalls();
        awaitTask(std::move(finishing));
        QCOMPARE(page->status(), QStringLiteral("QUEUED"));
    }

    // A viewer sees the live actions; the service refuses the finish and the
    // page says so in the error toast.
    void viewersFinishRefusedByTheServiceShowsTheError()
    {
        // The second argument makes the caller a viewer, which `ro()` confirms below.
        const QString id = fx->addSession({{"title", "Weekly"}, {"status", "RECORDING"}}, true);
        fx->svc().setSessionDetail(id, segs({{0, 0, 30, "a"}}), QJsonValue());
        auto *page = push(id);
        QVERIFY(page);
        QVERIFY(page->ro());
        QQuickItem *finish = findItem(NavHarness::top(), "finishNow");
        QVERIFY(finish);
        // Mapped to scene coordinates on each call, because the page is still moving while it
        // slides in.
        const auto centre = [finish] { return finish->mapToScene(QPointF(finish->width() / 2, finish->height() / 2)); };
        // Pressed once the push has slid the page into the window.
        QTRY_VERIFY(finish->isVisible() && finish->width() > 0
            && QRectF(0, 0, nav->view->width(), nav->view->height()).contains(centre())
            && !NavHarness::top()->property("x").toDouble());
        // Scripted only once the button is ready. The 403 with "forbidden" must reach the user as
        // the `err_forbidden` toast.
        fx->svc().failNext("POST", "/api/sessions/*/finish", 1, 403, "forbidden");
        // Clicks through the window, so the button's own handler runs instead of a direct call to
        // `finishNow`.
        QTest::mouseClick(nav->view.get(), Qt::LeftButton, {}, centre().toPoint());
        QVERIFY(fx->svc().waitForRequestsOnLoop("POST", "/api/sessions/*/finish", 1));
        QTRY_COMPARE(fx->toasts.message(), quillory::app::tr("err_forbidden"));
        QVERIFY(fx->toasts.error());
        // The refused finish leaves the session as it was.
        QCOMPARE(page->status(), QStringLiteral("RECORDING"));
    }

    // For a NEW session, `recordHere` posts one start and pushes the recording screen at idx 0 and
    // 0 s, with the session already RECORDING. The pushed screen then replaces itself with a new
    // session page, which keeps the depth the same.
    void recordHereLeavesTheRecordingToItsScreen()
    {
        const QString id = fx->addSession({{"title", "Weekly"}, {"status", "NEW"}});
        auto *page = push(id);
        QVERIFY(page);
        // Kept and awaited only after the replacement, so the action completes with the screen
        // already gone.
        auto recording = page->recordHere();
        QTRY_VERIFY(NavHarness::topIs("RecordingScreen"));
        QVERIFY(fx->svc().requests("POST", "/api/sessions/*/start").size() == 1);
        QQuickItem *rec = NavHarness::top();
        QCOMPARE(rec->property("startIdx").toInt(), 0);
        QCOMPARE(rec->property("startSec").toDouble(), 0.0);
        QCOMPARE(rec->property("session").toMap().value("status").toString(), QStringLiteral("RECORDING"));
        const int depth = navKey().depth();
        const int reads = fx->detailReads(id);
        // The screen replaces itself by a session page: the page beneath loads once.
        navKey().replacePage(rec, sessionPageUrl(), sessionPageArgs(id, "Weekly"));
        QCOMPARE(navKey().depth(), depth);
        awaitTask(std::move(recording));
        QTRY_COMPARE(fx->detailReads(id), reads + 2); // the page beneath and the new page
        // The page beneath reloaded once and now shows the started session.
        QCOMPARE(page->status(), QStringLiteral("RECORDING"));
    }

    // Picking "detailed" from the "resum" menu sends that style. `resummarize(std::nullopt)`, the
    // retry of missing parts, sends an explicit JSON null.
    void resummarizeBodies_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QJsonValue>("style");
        QTest::newRow("detailed chosen") << "pick" << QJsonValue("detailed");
        QTest::newRow("retry missing") << "missing" << QJsonValue(QJsonValue::Null);
    }
    void resummarizeBodies()
    {
        QFETCH(QString, action);
        QFETCH(QJsonValue, style);
        // A DONE session with style "exec", a summary and a `partial_2` error, so both the menu
        // entry and the retry of missing parts apply.
        const QString id = fx->addSession({{"status", "DONE"}, {"style", "exec"}, {"error", "partial_2"}});
        fx->svc().setSessionDetail(id, {}, QJsonObject{{"tldr", "x"}});
        auto *page = push(id);
        QVERIFY(page);
        // Enqueued in both rows; only the menu row takes the pick.
        dialogs->picks.enqueue(QVariant("detailed"));
        auto running = action == "pick" ? page->runMenu("resum") : page->resummarize(std::nullopt);
        awaitTask(std::move(running));
        const auto sent = fx->svc().requests("POST", "/api/sessions/*/resummarize");
        QCOMPARE(sent.size(), 1);
        // Checked apart from the value, because `value()` on an absent key returns Undefined
        // rather than Null. This makes sure the null row really sends the key.
        QVERIFY(sent.last().json().contains("style"));
        QCOMPARE(sent.last().json().value("style"), style);
        if (action == "pick")
            QCOMPARE(dialogs->asked, QStringList{"pick:exec"});
        QCOMPARE(fx->toasts.message(), quillory::app::tr("resummarize_started"));
        QCOMPARE(page->status(), QStringLiteral("SUMMARIZING"));
        // SUMMARIZING polls after 5000 ms: at 4999 ms the timer is still armed, and the last 1 ms
        // starts the load.
        fx->clock.advance(4999);
        QVERIFY(page->pollArmed());
        advanceAndSettle(page, 1);
    }

    // A FAILED session's retry sends a null style. The fake refuses it, so the page shows an error
    // toast.
    void failedRetrySendsNullStyle()
    {
        const QString id = fx->addSession({{"status", "FAILED"}, {"error", "no_speech"}});
        auto *page = push(id);
        QVERIFY(page);
        // The fake refuses a retry unless DONE; the body is what matters.
        awaitTask(page->resummarize(std::nullopt));
        const auto sent = fx->svc().requests("POST", "/api/sessions/*/resummarize");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.last().json().value("style"), QJsonValue(QJsonValue::Null));
        QVERIFY(fx->toasts.error());
    }

    void editSendsTheFormMap()
    {
        const QString id = fx->addSession({{"title", "Weekly"}, {"status", "DONE"}});
        auto *page = push(id);
        QVERIFY(page);
        // Sent as the PUT body exactly as the dialog returned it, including the empty speaker.
        const QVariantMap form{{"title", "Renamed"}, {"speaker", ""}, {"language", "en"}, {"style", "article"}};
        dialogs->forms.enqueue(form);
        awaitTask(page->runMenu("edit"));
        const auto sent = fx->svc().requests("PUT", "/api/sessions/*");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.last().json(), QJsonObject::fromVariantMap(form));
        QCOMPARE(fx->toasts.message(), quillory::app::tr("saved"));
        // Retried because the new title shows only after the reload that follows the save.
        QTRY_COMPARE(page->shownTitle(), QStringLiteral("Renamed"));
    }

    // A refused confirm sends no DELETE and leaves the page where it is. A confirmed one sends one
    // DELETE, pops the page, toasts "deleted" and destroys the page's state.
    void deleteCancelledOrConfirmed()
    {
        const QString id = fx->addSession({{"status", "NEW"}});
        auto *page = push(id);
        QVERIFY(page);
        const int depth = navKey().depth();
        dialogs->confirms.enqueue(false);
        awaitTask(page->runMenu("delete"));
        QVERIFY(fx->svc().requests("DELETE", "/api/sessions/*").isEmpty());
        QCOMPARE(navKey().depth(), depth);

        dialogs->confirms.enqueue(true);
        // Watches the state object, which is destroyed after the pop; `page` is not used once the
        // delete is confirmed.
        QPointer<SessionDetailScreenState> alive(page);
        auto removing = page->runMenu("delete");
        QTRY_COMPARE(navKey().depth(), depth - 1);
        QCOMPARE(fx->svc().requests("DELETE", "/api/sessions/*").size(), 1);
        QCOMPARE(services().toasts().message(), quillory::app::tr("deleted"));
        QTRY_VERIFY(!alive);
    }

    // With `startSec` 27 and a session still TRANSCRIBING, there are no tabs yet. Once the next
    // 5000 ms poll sees DONE, the tabs appear with tab 1 selected.
    void startSecOpensTheTranscriptOnceDone()
    {
        const QString id = fx->addSession({{"status", "TRANSCRIBING"}});
        auto *page = push(id, 27);
        QVERIFY(page);
        QVERIFY(!page->tabs());
        QVERIFY(!page->tabMade());
        fx->svc().setSessionFields(id, {{"status", "DONE"}});
        advanceAndSettle(page, 5000);
        QVERIFY(page->tabs());
        QCOMPARE(page->tab(), 1);
    }

    void onePlayerFollowsTheAddress()
    {
        // Records every player the page creates. An entry reads as null once that player has been
        // released.
        FakePlayers players;
        const QString id = fx->addSession({{"status", "RECORDING"}});
        // The fourth argument is the audio path, which the page joins to the fake service's
        // origin.
        fx->svc().setSessionDetail(id, {}, QJsonValue(), "/media/a.m4a");
        auto *page = push(id);
        QVERIFY(page);
        const QString first = fx->svc().origin().toString() + "/media/a.m4a";
        QCOMPARE(page->player()->address(), first);
        // The finished view plays through the same player object the page holds.
        QCOMPARE(page->finished()->playback(), page->player());
        QCOMPARE(players.made.size(), 1);
        QCOMPARE(players.made[0]->url().toString(), first);
        fx->svc().setSessionDetail(id, {}, QJsonValue(), "/media/b.m4a");
        // A changed address on a later load does not replace or reopen the player: it keeps the
        // first address and its only call is "open".
        advanceAndSettle(page, 4000);
        QCOMPARE(page->player()->address(), first);
        QCOMPARE(players.made.size(), 1);
        QCOMPARE(players.made[0]->calls, QStringList{"open"});
        // No audio address on the next load makes the page drop its player.
        fx->svc().setSessionDetail(id, {}, QJsonValue(), QJsonValue());
        advanceAndSettle(page, 4000);
        QVERIFY(!page->player()->exists());
        QVERIFY(!players.made[0]); // released, not only forgotten
        // A later address makes the page's one player again.
        fx->svc().setSessionDetail(id, {}, QJsonValue(), "/media/b.m4a");
        advanceAndSettle(page, 4000);
        QCOMPARE(players.made.size(), 2);
        QCOMPARE(page->player()->address(), fx->svc().origin().toString() + "/media/b.m4a");
    }

    void uploadHereToasts_data()
    {
        // `noneFits` is the dialog's answer when the files picked include no recording. With
        // `withFile` false and `noneFits` false, the dialog was cancelled.
        QTest::addColumn<bool>("noneFits");
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<QString>("toast"); // empty: nothing said
        QTest::newRow("picked, none a recording") << true << false << "err_file_type";
        QTest::newRow("cancelled") << false << false << "";
        QTest::newRow("a recording") << false << true << "upload_done";
    }
    void uploadHereToasts()
    {
        QFETCH(bool, noneFits);
        QFETCH(bool, withFile);
        QFETCH(QString, toast);
        const QString id = fx->addSession({{"status", "NEW"}});
        auto *page = push(id);
        QVERIFY(page);
        // The chosen recording is written here with content, so the upload has bytes to send; the
        // folder goes away at the end of the test.
        QTemporaryDir dir;
        ChosenRecording chosen;
        chosen.noneFits = noneFits;
        if (withFile) {
            chosen.path = dir.filePath("talk.m4a");
            QFile f(chosen.path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(70000, 'a'));
            f.close();
            chosen.name = "talk.m4a";
        }
        dialogs->files.enqueue(chosen);
        // Counts upload changes: at least two are expected for a file, and the label is empty
        // again once the upload has completed.
        QSignalSpy upload(page, &SessionDetailScreenState::uploadChanged);
        awaitTask(page->uploadHere());
        if (toast.isEmpty()) {
            // Nothing was said, so the toast queue stays idle.
            QCOMPARE(services().toasts().phase(), ToastQueue::Idle);
        } else {
            QCOMPARE(fx->toasts.message(), quillory::app::tr(toast));
        }
        if (withFile) {
            QVERIFY(upload.size() >= 2);
            QVERIFY(page->uploadLabel().isEmpty());
            QVERIFY(fx->svc().uploadCompleted(id));
        }
    }
};

QTEST_MAIN(TestSessionPage)
#include "tst_session_page.moc"
