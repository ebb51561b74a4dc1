// The settings tab and its sheets (profile, password, app lock, delete
// account), the team screen and the lock screen, in Thai and English, on
// the demo account.
#include "app_world.h"

#include "applock.h"

using namespace quillory::app;
using namespace quillory::test;

class TestScenarioSettings : public QObject {
    Q_OBJECT

private slots:
    void settingsTab_data() { addLanguageRows(); }
    void settingsTab()
    {
        QFETCH(QString, lang);
        AppWorld w(lang);
        QVERIFY(w.started);
        QVERIFY(w.openTab(4));
        QVERIFY(w.waitFor(QStringLiteral("profileRow")));
        QVERIFY(w.settle());
        w.snap(QStringLiteral("settings-") + lang);
        QVERIFY_LAYOUT(w.window());
        QQuickItem *scroller = w.find(QStringLiteral("settingsScroller"));
        scroller->setProperty("contentY", scroller->property("contentHeight").toReal() - scroller->height());
        QVERIFY(w.settle());
        w.snap(QStringLiteral("settings-end-") + lang);
        QVERIFY_LAYOUT(w.window());
    }

    // Each row that opens a sheet: the sheet shows whole, then closes.
    void sheets_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("row");
        for (const QString lang : {QStringLiteral("th"), QStringLiteral("en")})
            for (const char *row : {"profileRow", "passwordRow", "appLockRow", "deleteAccountButton"})
                QTest::addRow("%s %s", row, qPrintable(lang)) << lang << QString::fromLatin1(row);
    }
    void sheets()
    {
        QFETCH(QString, lang);
        QFETCH(QString, row);
        AppWorld w(lang);
        QVERIFY(w.started);
        QVERIFY(w.openTab(4));
        QVERIFY(w.click(row));
        // A sheet, or a page of its own.
        QTRY_VERIFY(!shownPopups(*w.view).isEmpty() || navKey().depth() > 1);
        QVERIFY(w.settle());
        w.snap(QStringLiteral("sheet-%1-%2").arg(row, lang));
        QVERIFY_LAYOUT(w.window());
    }

    // The team screen lists the members; its add button opens the sheet.
    void team_data() { addLanguageRows(); }
    void team()
    {
        QFETCH(QString, lang);
        AppWorld w(lang);
        QVERIFY(w.started);
        QVERIFY(w.openTab(4));
        QVERIFY(w.click(QStringLiteral("teamRow")));
        QTRY_VERIFY(AppWorld::topIs("TeamScreen"));
        QVERIFY(w.waitForText(QStringLiteral("Daniel Carter")));
        QVERIFY(w.settle());
        w.snap(QStringLiteral("team-") + lang);
        QVERIFY_LAYOUT(w.window());
        QVERIFY(w.click(QStringLiteral("addUserButton")));
        QTRY_VERIFY(!shownPopups(*w.view).isEmpty());
        QVERIFY(w.settle());
        w.snap(QStringLiteral("team-add-") + lang);
        QVERIFY_LAYOUT(w.window());
    }

    // With a PIN set, the lock screen covers the app and takes the PIN.
    void appLock_data() { addLanguageRows(); }
    void appLock()
    {
        QFETCH(QString, lang);
        AppWorld w(lang, [] { QCoro::waitFor(services().appLock().setPin(QStringLiteral("123456"))); });
        QVERIFY(w.started);
        QTRY_VERIFY(services().appLock().locked());
        QVERIFY(w.settle());
        w.snap(QStringLiteral("lock-") + lang);
        QVERIFY_LAYOUT(w.window());
        for (const QChar c : QStringLiteral("123456"))
            QTest::keyClick(w.window(), c.toLatin1());
        QTRY_VERIFY(!services().appLock().locked());
        QVERIFY(w.settle());
        QVERIFY_LAYOUT(w.window());
    }
};

QTEST_MAIN(TestScenarioSettings)
#include "tst_scenario_settings.moc"
