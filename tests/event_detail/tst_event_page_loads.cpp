/*
 * Qt Test cases that drive one EventDetailScreenState through an EventPageFixture, which pairs a
 * fake service with a fake clock. They check which requests a load sends, when a reload timer is
 * armed, how a failed load shows, and when a meeting page fetches session detail. init builds a
 * fresh fixture before each test and cleanup drops it. Time moves only when a test advances the
 * fake clock and drains it, so f->loads() counts timer-driven reloads exactly.
 */
#include "app_services.h"
#include "event_page_fixture.h"
#include "i18n.h"

#include <QTest>

using namespace quillory::app;
using namespace quillory::test;
using quillory::fake::Step;
using Cause = EventDetailScreenState::Cause;

class TestEventPageLoads : public QObject {
    Q_OBJECT
    std::unique_ptr<EventPageFixture> f;

    // Counts GET requests to the session detail route, where the wildcard matches any session id.
    // The notes tests use it to tell whether the page fetched a meeting's detail.
    int detailRequests() const { return f->requests("GET", QStringLiteral("/api/sessions/*")); }
    // Id of the first session in the fake service's list. The notes tests need it to change that
    // session's fields and detail.
    QString firstSessionId() const { return f->service().sessions().first().toObject().value("id").toString(); }
    void waitForDetail()
    {
        // The spy only sees emissions made after it exists, so call this right after the step that
        // starts the detail fetch. It waits up to 5 s.
        QSignalSpy settled(f->page.get(), &EventDetailScreenState::meetingDetailSettled);
        QVERIFY(settled.wait(5000));
    }

private slots:
    // Loads the English strings once for the whole test case, before any test runs.
    void initTestCase() { QVERIFY(services().i18n().load(QStringLiteral("en"))); }
    void init() { f = std::make_unique<EventPageFixture>(); }
    void cleanup() { f.reset(); }

    // A DONE session placed after any one of the four listed statuses still arms polling, so one
    // busy session is enough. Idle statuses alone, or no sessions at all, leave it off.
    void pollsWhileBusy_data()
    {
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<bool>("polls");
        for (const char *s : {"RECORDING", "QUEUED", "TRANSCRIBING", "SUMMARIZING"})
            QTest::newRow(s) << QStringList{s, "DONE"} << true;
        QTest::newRow("done, new, failed") << QStringList{"DONE", "NEW", "FAILED"} << false;
        QTest::newRow("no sessions") << QStringList{} << false;
    }
    void pollsWhileBusy()
    {
        QFETCH(QStringList, statuses);
        QFETCH(bool, polls);
        QJsonArray list;
        for (const QString &s : statuses)
            list.append(session(s));
        auto &page = f->open(f->addEvent({{"kind", "EVENT"}}, list));
        f->load();
        QCOMPARE(f->loads(), 1);
        QCOMPARE(page.reloadArmed(), polls);
        // One millisecond short of the 6000 ms delay, so no reload may have happened yet.
        f->clock->advance(5999);
        FakeClock::drain();
        QCOMPARE(f->loads(), 1);
        if (polls) {
            // The last millisecond reaches 6000 ms and the reload runs.
            QVERIFY(f->advanceAndLoad(1));
            QCOMPARE(f->loads(), 2);
            QVERIFY(page.reloadArmed()); // still busy: armed again
        } else {
            // An idle page must stay quiet even well past the delay.
            f->clock->advance(60000);
            FakeClock::drain();
            QCOMPARE(f->loads(), 1);
        }
    }

    // Each row makes one of the page's reload requests fail after the first load has succeeded.
    void failureAfterSuccessKeepsThePageAndStopsPolling_data()
    {
        QTest::addColumn<QString>("route");
        QTest::newRow("sessions") << "/api/events/*/sessions";
        QTest::newRow("catalog") << "/api/m/tasks/catalog";
    }
    void failureAfterSuccessKeepsThePageAndStopsPolling()
    {
        QFETCH(QString, route);
        auto &page = f->open(f->addEvent({{"kind", "EVENT"}, {"name", "Kept"}}, {session("QUEUED")}));
        f->load();
        // Only the next single GET on this route answers 500; later requests succeed.
        f->service().failNext("GET", route, 1, 500);
        QVERIFY(f->advanceAndLoad(EventDetailScreenState::kReloadMs));
        // The title, session count and loaded flag are all kept from the last good load. The page
        // is not marked failed, and the timer is disarmed, so a minute later no reload has been
        // made.
        QCOMPARE(page.title(), QStringLiteral("Kept"));
        QCOMPARE(page.sessionCount(), 1);
        QVERIFY(page.loaded());
        QVERIFY(!page.failed());
        QVERIFY(!page.reloadArmed());
        const int before = f->loads();
        f->clock->advance(60000);
        FakeClock::drain();
        QCOMPARE(f->loads(), before);
    }

    void firstFailureShowsTheErrorViewAndRetryLoads()
    {
        auto &page = f->open(f->addEvent({{"kind", "EVENT"}}));
        // The very first sessions request fails, so there is no earlier data to keep and the page
        // shows failed. A plain load() afterwards is the retry and clears that state.
        f->service().failNext("GET", "/api/events/*/sessions", 1, 500);
        f->load();
        QVERIFY(page.failed());
        QVERIFY(!page.loaded());
        awaitTask(page.load());
        QVERIFY(page.loaded());
        QVERIFY(!page.failed());
    }

    void documentsFailureCountsAsNone()
    {
        auto &page = f->open(f->addEvent({{"kind", "EVENT"}}));
        // A failed docs request is not an error: the page still loads, with zero documents.
        f->service().failNext("GET", "/api/docs", 1, 500);
        f->load();
        QVERIFY(page.loaded());
        QCOMPARE(page.docCount(), 0);
    }

    void countsAndExistingTasks()
    {
        const QString id = f->addEvent({{"kind", "EVENT"}});
        f->service().addDoc({{"name", "a.pdf"}, {"eventId", id}});
        f->service().addDoc({{"name", "b.pdf"}, {"eventId", id}});
        // The stored text " Send   the REPORT " appears in existingTasks as "send the report":
        // trimmed, inner runs of spaces collapsed, and lowercased.
        f->service().addTask({{"text", " Send   the REPORT "}, {"status", "TODO"}, {"eventId", id}});
        auto &page = f->open(id);
        f->load();
        QCOMPARE(page.docCount(), 2);
        QCOMPARE(page.openTasks(), 1);
        QCOMPARE(page.existingTasks(), QSet<QString>{QStringLiteral("send the report")});
        // Only one load is counted for the whole setup.
        QCOMPARE(page.loadCount(), 1);
    }

    void refreshDuringAPendingTimerLeavesOneTimer()
    {
        auto &page = f->open(f->addEvent({{"kind", "EVENT"}}, {session("TRANSCRIBING")}));
        f->load();
        // The busy session armed exactly one timer after the first load.
        QCOMPARE(f->clock->pendingTimers(), 1);
        f->clock->advance(3000);
        // A refresh 3000 ms into the wait replaces the pending timer rather than adding a second
        // one.
        awaitTask(page.load(Cause::Refresh));
        QCOMPARE(f->clock->pendingTimers(), 1);
        // The old timer was cancelled: nothing at +6000 from the first load.
        f->clock->advance(3000);
        FakeClock::drain();
        // Two loads so far: the first and the refresh.
        QCOMPARE(f->loads(), 2);
        // 3000 + 3000 + 3000 = 9000 ms after the first load, which is 6000 ms after the refresh,
        // so the new timer fires here.
        QVERIFY(f->advanceAndLoad(3000));
        QCOMPARE(f->loads(), 3);
    }

    void aLoadSendsTheThreeRequestsWithTheIdEncoded()
    {
        // An id holding a space, a slash and a question mark, so that encoding shows in the
        // request paths.
        const QString id = QStringLiteral("ev a/b?");
        f->service().addEvent({{"id", id}, {"name", "Odd id"}, {"kind", "EVENT"}});
        f->open(id);
        f->load();
        const auto log = f->service().requests();
        // One load sends exactly three GETs: sessions, task catalog and documents.
        QCOMPARE(log.size(), 3);
        QSet<QByteArray> paths;
        for (const auto &r : log) {
            QCOMPARE(r.method, QByteArray("GET"));
            paths.insert(r.path);
            // Only the sessions route carries the id in its path, percent-encoded as %20, %2F and
            // %3F. The catalog and docs requests carry the raw id as their eventId query value.
            if (r.path != "/api/events/ev%20a%2Fb%3F/sessions")
                QCOMPARE(r.queryValue("eventId"), id);
        }
        QCOMPARE(paths, (QSet<QByteArray>{"/api/events/ev%20a%2Fb%3F/sessions", "/api/m/tasks/catalog", "/api/docs"}));
        // The title comes from the loaded event.
        QCOMPARE(f->page->title(), QStringLiteral("Odd id"));
    }

    void meetingNotesFollowTheRecording()
    {
        const QString id = f->addEvent({{"kind", "MEETING"}}, {session("TRANSCRIBING", 90)});
        auto &page = f->open(id, true);
        f->load();
        // While the recording is still being transcribed, the notes show a card with a running
        // job.
        QCOMPARE(page.notes().value("kind").toString(), QStringLiteral("card"));
        QVERIFY(page.notes().value("job").toBool());
        // No session detail is fetched while the session is busy, not even on a timer reload.
        QCOMPARE(detailRequests(), 0);
        QVERIFY(f->advanceAndLoad(EventDetailScreenState::kReloadMs));
        QCOMPARE(detailRequests(), 0);

        const QString sid = firstSessionId();
        // The session turns DONE and gets a summary, so the next timer reload fetches its detail
        // once.
        f->service().setSessionFields(sid, {{"status", "DONE"}});
        f->service().setSessionDetail(sid, {}, QJsonObject{{"tldr", "All set"}, {"points", QJsonArray{"One", "Two"}}});
        QVERIFY(f->advanceAndLoad(EventDetailScreenState::kReloadMs));
        waitForDetail();
        QCOMPARE(detailRequests(), 1);
        QVERIFY(page.notes().value("hasSummary").toBool());
        QCOMPARE(page.notes().value("tldr").toString(), QStringLiteral("All set"));
        QCOMPARE(page.notes().value("points").toStringList(), (QStringList{"One", "Two"}));
        // With no busy session left, the timer is not armed again.
        QVERIFY(!page.reloadArmed()); // nothing busy any more

        // A plain load (after a reopen, an edit) fetches nothing more...
        f->load();
        FakeClock::drain();
        QCOMPARE(detailRequests(), 1);
        // ...a pull-to-refresh does, and so does coming back from the session page.
        awaitTask(page.load(Cause::Refresh));
        waitForDetail();
        QCOMPARE(detailRequests(), 2);
        awaitTask(page.openNotes());
        waitForDetail();
        QCOMPARE(detailRequests(), 3);
    }

    void notesWithoutSummary_data()
    {
        QTest::addColumn<bool>("failDetail");
        // Two ways the notes card ends up without a summary: the session is no longer DONE, or its
        // detail request failed.
        QTest::newRow("first session no longer done") << false;
        QTest::newRow("detail request failed") << true;
    }
    void notesWithoutSummary()
    {
        QFETCH(bool, failDetail);
        const QString id = f->addEvent({{"kind", "MEETING"}}, {session("DONE", 30)});
        const QString sid = firstSessionId();
        f->service().setSessionDetail(sid, {}, QJsonObject{{"tldr", "Old"}});
        auto &page = f->open(id, true);
        if (failDetail) {
            f->service().failNext("GET", "/api/sessions/*", 1, 500);
            f->load();
            waitForDetail();
        } else {
            f->load();
            waitForDetail();
            QVERIFY(page.notes().value("hasSummary").toBool());
            // The session goes back to a busy status, so the next plain load must drop the summary
            // it showed before.
            f->service().setSessionFields(sid, {{"status", "SUMMARIZING"}});
            f->load();
        }
        QCOMPARE(page.notes().value("kind").toString(), QStringLiteral("card"));
        QVERIFY(!page.notes().value("hasSummary").toBool());
        // The page also stops holding the meeting detail, not just the summary flag.
        QVERIFY(!page.holdsMeetingDetail());
    }
};

QTEST_MAIN(TestEventPageLoads)
#include "tst_event_page_loads.moc"
