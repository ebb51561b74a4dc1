// The session page's decisions for every status and access, against the fake
// service, with the next load timed on the fake clock.
#include "app_services.h"
#include "i18n.h"
#include "session_detail_screen_state.h"
#include "session_fixture.h"
#include "session_rules.h"

#include "shorthands.h"
#include <QSignalSpy>
#include <QTest>

using namespace quillory::app;
using namespace quillory::test;

// Builds the page state directly, with no navigator or window. `open` sets the session id, starts
// the page and waits for its first applied load on the fixture's fake service and clock.
class TestSessionStatus : public QObject {
    Q_OBJECT

    std::unique_ptr<SessionFixture> fx;
    // Reset before the fixture in `cleanup`, so the page is gone before the service and clock it
    // loads from.
    std::unique_ptr<SessionDetailScreenState> page;

    void open(const QString &id)
    {
        page = std::make_unique<SessionDetailScreenState>();
        page->setSessionId(id);
        // Made before `start`, so the first applied load cannot be missed.
        QSignalSpy applied(page.get(), &SessionDetailScreenState::loadApplied);
        page->start();
        QVERIFY(applied.wait());
    }

private slots:
    void initTestCase() { services().i18n().load(QStringLiteral("en")); }
    void init() { fx = std::make_unique<SessionFixture>(); }
    void cleanup()
    {
        page.reset();
        fx.reset();
    }

    // Twelve rows, each expanded into a full-access and a viewer case, gives 24 cases. For the
    // viewer case the menu is emptied and the chip column takes the viewer flag.
    void statusTable_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("summary");
        QTest::addColumn<bool>("viewer");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("menu");
        QTest::addColumn<bool>("chip");
        QTest::addColumn<bool>("tabs");
        QTest::addColumn<bool>("pull");
        QTest::addColumn<int>("pollMs");
        QTest::addColumn<QString>("banner");

        // The menu for most statuses. RECORDING has none, and DONE builds its own.
        const QStringList working{"edit", "delete"};
        const QStringList none;
        struct Row {
            const char *status, *error;
            bool summary;
            const char *body;
            QStringList actions;
            QStringList menu;
            bool tabs, pull;
            int poll;
            const char *banner;
        };
        // Polls run every 4000 ms while RECORDING and every 5000 ms in the three working statuses;
        // 0 means no poll. A summary adds share and pdf to DONE's menu. FAILED maps the known
        // errors to their own banner, while an empty error or an unknown one such as `disk_full`
        // falls back to `err_failed`.
        const QList<Row> rows{
            {"NEW", "", false, "draft", {"draft"}, working, false, false, 0, ""},
            {"RECORDING", "", false, "recording", {"live"}, none, false, false, 4000, ""},
            {"QUEUED", "", false, "working", {}, working, false, true, 5000, ""},
            {"TRANSCRIBING", "", false, "working", {}, working, false, true, 5000, ""},
            {"SUMMARIZING", "", false, "working", {}, working, false, true, 5000, ""},
            {"DONE", "", true, "done", {}, {"edit", "copy", "share", "pdf", "resum", "delete"}, true, true, 0, ""},
            {"DONE", "", false, "done", {}, {"edit", "copy", "resum", "delete"}, true, true, 0, ""},
            {"FAILED", "no_speech", false, "failed", {"retry"}, working, false, true, 0, "err_no_speech"},
            {"FAILED", "stt_unavailable", false, "failed", {"retry"}, working, false, true, 0, "err_stt_unavailable"},
            {"FAILED", "", false, "failed", {"retry"}, working, false, true, 0, "err_failed"},
            {"FAILED", "disk_full", false, "failed", {"retry"}, working, false, true, 0, "err_failed"},
            {"ARCHIVED", "", false, "working", {}, working, false, true, 0, ""},
        };
        for (const Row &r : rows) {
            for (const bool viewer : {false, true}) {
                // Gives row names such as "FAILED no_speech full", or "DONE  summary viewer" with
                // two spaces when the error is empty.
                const QString name
                    = QStringLiteral("%1 %2%3 %4")
                          .arg(r.status, r.error, r.summary ? " summary" : "", viewer ? "viewer" : "full");
                // A viewer gets no menu and cannot record into a draft, but keeps the live
                // actions and the retry: the service decides whether they may.
                const QStringList viewerActions = r.actions == QStringList{"draft"} ? QStringList() : r.actions;
                QTest::newRow(qPrintable(name))
                    << r.status << r.error << r.summary << viewer << r.body << (viewer ? viewerActions : r.actions)
                    << (viewer ? QStringList() : r.menu) << viewer << r.tabs << r.pull << r.poll << r.banner;
            }
        }
    }
    void statusTable()
    {
        QFETCH(QString, status);
        QFETCH(QString, error);
        QFETCH(bool, summary);
        QFETCH(bool, viewer);
        QFETCH(QString, body);
        QFETCH(QStringList, actions);
        QFETCH(QStringList, menu);
        QFETCH(bool, chip);
        QFETCH(bool, tabs);
        QFETCH(bool, pull);
        QFETCH(int, pollMs);
        QFETCH(QString, banner);

        QJsonObject fields{{"title", "Weekly"}, {"status", status}};
        // The key is added only when there is an error, so rows without one send no error field at
        // all.
        if (!error.isEmpty())
            fields.insert("error", error);
        const QString id = fx->addSession(fields, viewer);
        fx->svc().setSessionDetail(id, {}, summary ? QJsonValue(QJsonObject{{"tldr", "x"}}) : QJsonValue());
        open(id);

        QCOMPARE(page->body(), body);
        QCOMPARE(page->sessionStatus(), SessionStatus::fromText(status));
        QCOMPARE(page->ro(), viewer);
        QCOMPARE(page->viewOnlyChip(), chip);
        QCOMPARE(page->view().menu, menu);
        QCOMPARE(page->tabs(), tabs);
        QCOMPARE(page->pull(), pull);
        QStringList shown;
        // Built in a fixed order (draft, live, retry) so it compares directly with the table's
        // list.
        if (page->draftActions())
            shown << "draft";
        if (page->liveActions())
            shown << "live";
        if (page->retryShown())
            shown << "retry";
        QCOMPARE(shown, actions);
        // An empty banner means the page must return a null string.
        QCOMPARE(page->failureText(), banner.isEmpty() ? QString() : quillory::app::tr(banner));

        // The next load: exactly after the delay, or never.
        const int reads = fx->detailReads(id);
        // No poll: even 60 s later nothing is armed and no extra read happened.
        if (pollMs == 0) {
            QVERIFY(!page->pollArmed());
            fx->clock.advance(60000);
            QVERIFY(!page->pollArmed());
            QCOMPARE(fx->detailReads(id), reads);
            return;
        }
        // The timer must still be armed 1 ms before the delay, for example at 3999 ms while
        // RECORDING. At the delay it fires, is disarmed during the load, adds one read, and is
        // armed again afterwards.
        fx->clock.advance(pollMs - 1);
        QVERIFY(page->pollArmed());
        QSignalSpy applied(page.get(), &SessionDetailScreenState::loadApplied);
        fx->clock.advance(1);
        QVERIFY(!page->pollArmed());
        QVERIFY(applied.wait());
        QCOMPARE(fx->detailReads(id), reads + 1);
        QVERIFY(page->pollArmed());
    }

    // 125 s prints as "02:05", and the parts are joined by " · ". An empty speaker or a zero
    // duration is left out, and a missing source reads as an upload.
    void headLine_data()
    {
        QTest::addColumn<QJsonObject>("session");
        QTest::addColumn<QString>("line");
        QTest::newRow("live, speaker, duration") << QJsonObject{{"source", "LIVE"}, {"speaker", "Ann"},
            {"durationSec", 125}} << "Live recording · Ann · 02:05";
        QTest::newRow("upload, empty speaker, no duration")
            << QJsonObject{{"source", "UPLOAD"}, {"speaker", ""}, {"durationSec", 0}} << "Uploaded";
        QTest::newRow("absent source and duration") << QJsonObject{} << "Uploaded";
    }
    void headLine()
    {
        QFETCH(QJsonObject, session);
        QFETCH(QString, line);
        QCOMPARE(quillory::app::headLine(SessionRecord::fromJson(session)), line);
    }

    // `partialCount` gives N for "partial_N". Letters or nothing after the prefix give 0, and any
    // other error gives no value, which the column marks as -1.
    void partial_data()
    {
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("n"); // -1: no warning
        QTest::newRow("partial_12") << "partial_12" << 12;
        QTest::newRow("partial_3") << "partial_3" << 3;
        QTest::newRow("letters") << "partial_x" << 0;
        QTest::newRow("nothing after") << "partial_" << 0;
        QTest::newRow("not partial") << "no_speech" << -1;
    }
    void partial()
    {
        QFETCH(QString, error);
        QFETCH(int, n);
        const std::optional<int> got = partialCount(error);
        QCOMPARE(got.has_value(), n >= 0);
        if (got)
            QCOMPARE(*got, n);
    }

    // The retry of missing parts is shown to viewers as well, but is hidden once the audio has
    // expired.
    void retryMissing_data()
    {
        QTest::addColumn<bool>("expired");
        QTest::addColumn<bool>("viewer");
        QTest::addColumn<bool>("shown");
        QTest::newRow("kept audio, full access") << false << false << true;
        QTest::newRow("expired audio") << true << false << false;
        QTest::newRow("viewer") << false << true << true;
        QTest::newRow("viewer, expired audio") << true << true << false;
    }
    void retryMissing()
    {
        QFETCH(bool, expired);
        QFETCH(bool, viewer);
        QFETCH(bool, shown);
        const QString id = fx->addSession({{"status", "DONE"}, {"error", "partial_12"}}, viewer);
        if (expired)
            fx->svc().setAudioExpiredAt(id, "2026-01-01T00:00:00Z");
        open(id);
        QVERIFY(page->partialShown());
        QCOMPARE(page->partialN(), 12);
        QCOMPARE(page->audioExpired(), expired);
        QCOMPARE(page->retryMissingShown(), shown);
    }

    // Order does not matter: idx 4 listed before 3 still gives 5 and 212. Entries whose idx or
    // endSec are strings are skipped, so "9"/"400" are ignored and the result is 2 + 1 = 3 with
    // 70.
    void continuePoint_data()
    {
        QTest::addColumn<QJsonArray>("segments");
        QTest::addColumn<int>("idx");
        QTest::addColumn<int>("sec");
        QJsonArray five
            = segs({{0, 0, 30, "a"}, {1, 30, 60, "b"}, {2, 60, 90, ""}, {4, 150, 212, "e"}, {3, 90, 120, "d"}});
        QTest::newRow("idx 0..4, one without text") << five << 5 << 212;
        QTest::newRow("none") << QJsonArray{} << 0 << 0;
        QTest::newRow("non-numbers skipped")
            << QJsonArray{QJsonObject{{"idx", "9"}, {"endSec", "400"}}, QJsonObject{{"idx", 2}, {"endSec", 70}}} << 3
            << 70;
    }
    void continuePoint()
    {
        QFETCH(QJsonArray, segments);
        QFETCH(int, idx);
        QFETCH(int, sec);
        const ContinuePoint p = quillory::app::continuePoint(segments);
        QCOMPARE(p.idx, idx);
        QCOMPARE(p.sec, sec);
    }
};

QTEST_MAIN(TestSessionStatus)
#include "tst_session_status.moc"
