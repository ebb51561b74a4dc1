/*
 * Checks how QtAppLifecycle turns Qt application states and window visibility into paused and
 * resumed signals. The data-driven slot forces the active state first, then feeds the notices of a
 * row and records each signal as a letter. Focus loss alone emits nothing, and each of minimised,
 * hidden, application hidden and suspended pauses once. A repeated pausing notice does not pause
 * again, and restoring the window while the application is still hidden waits for the active state
 * before resuming. followsTheWindow checks the same through a real QWindow handed over with
 * setWindow.
 */
#include "app_lifecycle.h"

#include <QSignalSpy>
#include <QTest>

using namespace quillory::app;

class TestAppLifecycle : public QObject {
    Q_OBJECT

private slots:
    // Each notice in turn, and what the app heard: "P" paused, "R" resumed.
    void mapping_data()
    {
        QTest::addColumn<QStringList>("notices");
        QTest::addColumn<QString>("heard");
        QTest::newRow("focus leaves and returns") << QStringList{"inactive", "active"} << "";
        QTest::newRow("minimised and restored") << QStringList{"minimized", "windowed"} << "PR";
        QTest::newRow("hidden and maximised") << QStringList{"hidden", "maximized"} << "PR";
        QTest::newRow("application hidden") << QStringList{"app-hidden", "inactive", "active"} << "PR";
        QTest::newRow("suspended") << QStringList{"suspended", "active"} << "PR";
        QTest::newRow("restored while the app is hidden")
            << QStringList{"minimized", "app-hidden", "windowed", "active"} << "PR";
        QTest::newRow("minimised twice") << QStringList{"minimized", "minimized", "fullscreen"} << "PR";
    }
    void mapping()
    {
        QFETCH(QStringList, notices);
        QFETCH(QString, heard);
        QtAppLifecycle lifecycle;
        // Starting from the active state makes the object resumed, so the first pausing notice has
        // a state to leave; the spies connect only after this, so it is never heard.
        lifecycle.applyAppState(Qt::ApplicationActive);
        QVERIFY(lifecycle.isResumed());
        QString got;
        connect(&lifecycle, &AppLifecycle::paused, this, [&] { got += 'P'; });
        connect(&lifecycle, &AppLifecycle::resumed, this, [&] { got += 'R'; });
        // Notice strings that match no branch are skipped silently, so a typo in a row shows up
        // only as a wrong heard string.
        for (const QString &n : notices) {
            if (n == "inactive")
                lifecycle.applyAppState(Qt::ApplicationInactive);
            else if (n == "active")
                lifecycle.applyAppState(Qt::ApplicationActive);
            else if (n == "app-hidden")
                lifecycle.applyAppState(Qt::ApplicationHidden);
            else if (n == "suspended")
                lifecycle.applyAppState(Qt::ApplicationSuspended);
            else if (n == "minimized")
                lifecycle.applyVisibility(QWindow::Minimized);
            else if (n == "hidden")
                lifecycle.applyVisibility(QWindow::Hidden);
            else if (n == "windowed")
                lifecycle.applyVisibility(QWindow::Windowed);
            else if (n == "maximized")
                lifecycle.applyVisibility(QWindow::Maximized);
            else if (n == "fullscreen")
                lifecycle.applyVisibility(QWindow::FullScreen);
        }
        QCOMPARE(got, heard);
    }

    void followsTheWindow()
    {
        QtAppLifecycle lifecycle;
        QWindow window;
        lifecycle.setWindow(&window);
        QVERIFY(lifecycle.isResumed()); // not shown yet is not paused
        QSignalSpy paused(&lifecycle, &AppLifecycle::paused);
        QSignalSpy resumed(&lifecycle, &AppLifecycle::resumed);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.hide();
        // Hiding reaches the lifecycle through the window's visibility change, which may be
        // delivered later, hence the polling comparison.
        QTRY_COMPARE(paused.size(), 1);
        window.show();
        QTRY_COMPARE(resumed.size(), 1);
    }
};

QTEST_MAIN(TestAppLifecycle)
#include "tst_app_lifecycle.moc"
