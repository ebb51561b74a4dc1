// The session page in each of its states (draft, recording elsewhere,
// working, done with its summary and transcript), in Thai and English, on
// the demo account.
#include "app_world.h"

#include "session_detail_screen_state.h"
#include "shorthands.h"

using namespace quillory::app;
using namespace quillory::test;

// Each states row opens one session page of the demo account, checks the status it reports, then
// takes a snapshot and audits the layout. Only DONE rows go on to page through the summary and
// open the transcript. fullSummary reaches a summary through an event's notes button instead of
// the sessions list.
class TestScenarioSession : public QObject {
    Q_OBJECT

    // Scrolls `list` on by most of its height, never past its end.
    static void scrollOn(QQuickItem *list)
    {
        // The furthest contentY that still fills the view: a content height of 1000 and a height
        // of 400 give 600.
        const qreal end = list->property("contentHeight").toReal() - list->height();
        // A step of 80% of the height keeps a fifth of the previous view on screen, so snapshots
        // overlap. With a height of 400 the step is 320, and a scroll from 480 would reach 800 but
        // is capped at 600.
        list->setProperty("contentY", qMin(end, list->property("contentY").toReal() + list->height() * 0.8));
    }

    // Opens the session `title` from the sessions tab of the event `event`.
    static SessionDetailScreenState *openSession(AppWorld &w, const QString &event, bool past, const QString &title)
    {
        // A failure to open the event, or to click the title found by scrolling the session list,
        // returns null, so the caller's single QVERIFY reports it.
        if (!w.openEvent(event, past) || !w.click(w.scrollToText(QStringLiteral("sessionList"), title)))
            return nullptr;
        // The page is pushed asynchronously, so the top screen is polled until qWaitFor's default
        // timeout.
        if (!QTest::qWaitFor([] { return AppWorld::topIs("SessionDetailScreen"); }))
            return nullptr;
        // The state is a child of the top page, and status() is read only after loaded() turns
        // true.
        auto *state = AppWorld::top()->findChild<SessionDetailScreenState *>();
        if (!state || !QTest::qWaitFor([state] { return state->loaded(); }))
            return nullptr;
        // The result of settle is ignored here; the caller's own checks follow.
        w.settle();
        return state;
    }

private slots:
    // Each language is crossed with five demo sessions, each picked for the status it must report.
    // The status also names the snapshot.
    void states_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("past");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("status");
        for (const QString lang : {QStringLiteral("th"), QStringLiteral("en")}) {
            // Row names put the state first, for example "draft th".
            QTest::addRow("draft %s", qPrintable(lang))
                << lang << QStringLiteral("คอร์สอบรม Data Analytics รุ่นที่ 3") << false
                << QStringLiteral("บทที่ 1: พื้นฐาน SQL") << QStringLiteral("NEW");
            QTest::addRow("working %s", qPrintable(lang))
                << lang << QStringLiteral("Quarterly Business Review Q4") << true << QStringLiteral("Regional updates")
                << QStringLiteral("TRANSCRIBING");
            QTest::addRow("failed %s", qPrintable(lang))
                << lang << QStringLiteral("Quarterly Business Review Q4") << true << QStringLiteral("ช่วงถาม-ตอบ")
                << QStringLiteral("FAILED");
            QTest::addRow("recording %s", qPrintable(lang))
                << lang << QStringLiteral("เวิร์กช็อปวางแผนไตรมาส") << true << QStringLiteral("บันทึกจากโทรศัพท์ของพิมพ์ชนก")
                << QStringLiteral("RECORDING");
            QTest::addRow("done %s", qPrintable(lang)) << lang << QStringLiteral("Quarterly Business Review Q4") << true
                                                       << QStringLiteral("Opening & revenue") << QStringLiteral("DONE");
        }
    }
    void states()
    {
        QFETCH(QString, lang);
        QFETCH(QString, event);
        QFETCH(bool, past);
        QFETCH(QString, title);
        QFETCH(QString, status);
        AppWorld w(lang);
        QVERIFY(w.started);
        SessionDetailScreenState *state = openSession(w, event, past, title);
        QVERIFY(state);
        QCOMPARE(state->status(), status);
        // The English done row gives "session-DONE-en", and its summary pages add "-1", "-2" and
        // so on.
        const QString shot = QStringLiteral("session-%1-%2").arg(status, lang);
        w.snap(shot);
        QVERIFY_LAYOUT(w.window());
        // Only DONE rows walk the summary and transcript; the other rows end after one snapshot.
        if (status != QLatin1String("DONE"))
            return;
        // The whole summary, card by card, then the transcript.
        QQuickItem *summary = w.waitFor(QStringLiteral("summaryScroller"));
        QVERIFY(summary);
        // At most seven scrolls, stopping once atYEnd is true, so a scroller that never reports
        // its end cannot loop forever. Pages count from 1 because the unscrolled view was already
        // shot.
        for (int page = 1; page < 8 && !summary->property("atYEnd").toBool(); ++page) {
            scrollOn(summary);
            QVERIFY(w.settle());
            w.snap(shot + QStringLiteral("-%1").arg(page));
            QVERIFY_LAYOUT(w.window());
        }
        // The transcript tab is found by its translated label in the row's language.
        QVERIFY(w.clickText(quillory::app::tr(QStringLiteral("tab_transcript"))));
        QVERIFY(w.settle());
        w.snap(shot + QStringLiteral("-transcript"));
        QVERIFY_LAYOUT(w.window());
    }

    // A meeting's notes: every card of a full summary, page by page.
    void fullSummary_data() { addLanguageRows(); }
    void fullSummary()
    {
        QFETCH(QString, lang);
        AppWorld w(lang);
        QVERIFY(w.started);
        // The event is opened by name without the past flag.
        QVERIFY(w.openEvent(QStringLiteral("ประชุมทีมผลิตภัณฑ์ประจำสัปดาห์")));
        QVERIFY(w.click(QStringLiteral("openNotes")));
        QTRY_VERIFY(AppWorld::topIs("SessionDetailScreen"));
        auto *state = AppWorld::top()->findChild<SessionDetailScreenState *>();
        QVERIFY(state);
        QTRY_VERIFY(state->loaded());
        QQuickItem *summary = w.waitFor(QStringLiteral("summaryScroller"));
        QVERIFY(summary);
        QVERIFY(w.settle());
        // Up to twelve shots, numbered from 0. The snapshot comes before the end check, so the
        // last page is always captured and never scrolled past.
        for (int page = 0; page < 12; ++page) {
            w.snap(QStringLiteral("notes-%1-%2").arg(lang).arg(page));
            QVERIFY_LAYOUT(w.window());
            if (summary->property("atYEnd").toBool())
                break;
            scrollOn(summary);
            QVERIFY(w.settle());
        }
    }
};

QTEST_MAIN(TestScenarioSession)
#include "tst_scenario_session.moc"
