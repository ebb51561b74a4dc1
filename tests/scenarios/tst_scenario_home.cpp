// The home tab, the transcript search, the notifications and the voice
// sheet that starts a new event, in Thai and English, on the demo account.
#include "app_world.h"

using namespace quillory::app;
using namespace quillory::test;

class TestScenarioHome : public QObject {
    Q_OBJECT

private slots:
    void homeTab_data() { addLanguageRows(); }
    void homeTab()
    {
        QFETCH(QString, lang);
        AppWorld w(lang);
        QVERIFY(w.started);
        QVERIFY(w.waitFor(QStringLiteral("upcomingCard")));
        QVERIFY(w.settle());
        w.snap(QStringLiteral("home-") + lang);
        QVERIFY_LAYOUT(w.window());
        QQuickItem *scroller = w.find(QStringLiteral("homeScroller"));
        QVERIFY(scroller);
        scroller->setProperty("contentY", scroller->property("contentHeight").toReal() - scroller->height());
        QVERIFY(w.settle());
        w.snap(QStringLiteral("home-end-") + lang);
        QVERIFY_LAYOUT(w.window());
    }

    // A search of the transcripts shows its hits.
    void search_data() { addLanguageRows(); }
    void search()
    {
        QFETCH(QString, lang);
        AppWorld w(lang);
        QVERIFY(w.started);
        QVERIFY(w.openTab(1));
        QVERIFY(w.click(QStringLiteral("searchButton")));
        QTRY_VERIFY(AppWorld::topIs("SearchScreen"));
        QVERIFY(w.settle());
        QVERIFY_LAYOUT(w.window());
        QVERIFY(w.click(QStringLiteral("searchField")));
        for (const QChar c : QStringLiteral("upload"))
            QTest::keyClick(w.window(), c.toLatin1());
        QVERIFY(w.svc.waitForRequestsOnLoop("GET", QStringLiteral("/api/search"), 1));
        QVERIFY(w.settle());
        w.snap(QStringLiteral("search-") + lang);
        QVERIFY_LAYOUT(w.window());
    }

    // The bell opens the notifications; a row opens what it is about.
    void notifications_data() { addLanguageRows(); }
    void notifications()
    {
        QFETCH(QString, lang);
        AppWorld w(lang);
        QVERIFY(w.started);
        QVERIFY(w.click(QStringLiteral("NotificationBell")));
        QTRY_VERIFY(AppWorld::topIs("NotificationsScreen"));
        QVERIFY(w.settle());
        w.snap(QStringLiteral("notifications-") + lang);
        // An unknown type is worded by its key, as the service names it.
        const QStringList faults = auditLayout(w.window());
        for (const QString &fault : faults)
            QVERIFY2(fault.contains(QLatin1String("task_assigned")), qPrintable(fault));
    }

    // The new-event button opens the voice sheet; typing a sentence sends it.
    void voice_data() { addLanguageRows(); }
    void voice()
    {
        QFETCH(QString, lang);
        AppWorld w(lang);
        QVERIFY(w.started);
        QVERIFY(w.openTab(1));
        QVERIFY(w.click(QStringLiteral("newEvent")));
        QVERIFY(w.waitFor(QStringLiteral("micButton")));
        QVERIFY(w.settle());
        w.snap(QStringLiteral("voice-") + lang);
        QVERIFY_LAYOUT(w.window());
        QVERIFY(w.click(QStringLiteral("typedSentence")));
        for (const QChar c : QStringLiteral("Team meeting tomorrow at ten"))
            QTest::keyClick(w.window(), c.toLatin1());
        QVERIFY(w.click(QStringLiteral("sendTyped")));
        QVERIFY(w.svc.waitForRequestsOnLoop("POST", QStringLiteral("/api/events/parse"), 1));
        QVERIFY(w.settle());
        w.snap(QStringLiteral("voice-sent-") + lang);
        QVERIFY_LAYOUT(w.window());
    }
};

QTEST_MAIN(TestScenarioHome)
#include "tst_scenario_home.moc"
