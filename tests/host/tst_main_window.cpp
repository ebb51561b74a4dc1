/*
 * Drives a real MainWindow through Qt Test, one fresh window per slot, to check what the host
 * shell promises. The slots cover its size, placement, title and window-manager flags, the order
 * in which it registers plug-ins, and the channels its messenger serves. They also cover which
 * shared libraries are mapped after the first show, and how the program ends. The last two slots
 * run QCoreApplication::exec themselves, each with a 20-second guard timer that exits with 99, so
 * a hang becomes a failed comparison instead of a stuck run.
 */
#include "app_main.h"
#include "main_window.h"
#include "plugins.h"

#include "method_channel.h"
#include "support/await_task.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace quillory;
using namespace quillory::host;

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void opensCentredAtItsContentSize()
    {
        MainWindow window;
        window.show();
        // Geometry is read only once the view is exposed, after the platform has placed it.
        QVERIFY(QTest::qWaitForWindowExposed(window.view()));
        QCOMPARE(window.view()->size(), QSize(480, 860));
        const QRect area = window.view()->screen()->availableGeometry();
        const QPoint centre = window.view()->geometry().center();
        // Centring allows one pixel of slack on each axis, since an odd leftover cannot split
        // evenly: a 1081-wide area and a 480-wide window leave 300.5 pixels per side.
        QVERIFY2(qAbs(centre.x() - area.center().x()) <= 1 && qAbs(centre.y() - area.center().y()) <= 1,
            qPrintable(QStringLiteral("window centre %1,%2").arg(centre.x()).arg(centre.y())));
        QCOMPARE(window.view()->title(), QStringLiteral("Quillory"));
    }

    // A window manager sees a fixed size without a maximise button from the
    // window's first map.
    void neverOffersToMaximise()
    {
        MainWindow window;
        const Qt::WindowFlags flags = window.view()->flags();
        // With CustomizeWindowHint the platform shows only the hints listed, so leaving
        // WindowMaximizeButtonHint out is what removes the maximise button.
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        // Equal minimum and maximum sizes pin the size, so dragging the frame cannot resize the
        // window either; this is checked before show, as the window is first mapped.
        QCOMPARE(window.view()->minimumSize(), window.view()->size());
        QCOMPARE(window.view()->maximumSize(), window.view()->size());
    }

    void cannotEnterFullScreen()
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(window.view()));
        // Full screen is asked for directly, and QTRY_COMPARE keeps polling until the window has
        // turned the request back to no state.
        window.view()->showFullScreen();
        QTRY_COMPARE(window.view()->windowState(), Qt::WindowNoState);
    }

    void registersThePluginsInTheirFixedOrder()
    {
        MainWindow window;
        const QStringList names = window.registry()->registeredNames();
        const QStringList order{"AudioSessionPlugin", "WebViewWindowPlugin", "FilePickerPlugin", "FileSelectorPlugin",
            "IdentitySignInPlugin", "AppServicesCorePlugin", "PushMessagingPlugin", "TimeZonePlugin", "WebAuthPlugin",
            "GoogleSignInPlugin", "AudioPlayerPlugin", "BiometricAuthPlugin", "BarcodeScannerPlugin",
            "PackageInfoPlugin", "MicRecorderPlugin", "ScreenInfoPlugin", "ShareSheetPlugin", "PreferencesPlugin",
            "UrlLauncherPlugin", "WakeLockPlugin", "WebViewPlugin", "WindowManagerPlugin", "WindowToFrontPlugin"};
        // Comparing whole lists checks names and order together, so adding, removing or moving a
        // plug-in must update this list.
        QCOMPARE(names, order);
    }

    void servesTheCaptureChannelButNotTheSecureOne()
    {
        MainWindow window;
        QVERIFY(window.messenger()->hasHandler(QStringLiteral("quillory/desktop_audio")));
        QVERIFY(!window.messenger()->hasHandler(QStringLiteral("veshtal/secure")));
        // A MethodChannel on the same messenger calls the unserved channel; awaiting the call must
        // throw NotImplementedError, because no handler answers it.
        engine::MethodChannel secure(window.messenger(), QStringLiteral("veshtal/secure"));
        QVERIFY_THROWS_EXCEPTION(
            engine::NotImplementedError, test::awaitTask(secure.invoke(QStringLiteral("setSecure"), true)));
    }

    // FFmpeg and its dependencies load with the first recording, not before.
    void opensWithoutTheCodecLibraries()
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(window.view()));
        // /proc/self/maps lists every file mapped into this process, so a library loaded at any
        // point so far shows up by name; this check works only on Linux.
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        for (const char *library : {"libavcodec", "libavformat", "libswresample"})
            QVERIFY2(!mapped.contains(library), library);
    }

    // The end of the desktop session before App runs in the window: nothing
    // to stop, the program ends at once.
    void theSessionEndWithoutAppEndsTheProgram()
    {
        MainWindow window;
        // endSession is queued so it runs inside the exec below, and the loop must end with code
        // 0.
        QTimer::singleShot(0, qApp, [&] { app::endSession(window.view()); });
        QTimer guard;
        guard.setSingleShot(true);
        // If the session end never quits, the guard exits with 99 after 20 seconds and the
        // comparison fails instead of hanging.
        connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
        guard.start(20000);
        QCOMPARE(QCoreApplication::exec(), 0);
    }

    // Last: it runs the application's own event loop until the window closes.
    void closingTheWindowEndsTheProgram()
    {
        // Quitting on the last close depends on this Qt setting, which is checked first so that a
        // failure points at it.
        QVERIFY(QGuiApplication::quitOnLastWindowClosed());
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(window.view()));
        QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
        // close is queued so that it runs once exec has started the loop, not before.
        QTimer::singleShot(0, window.view(), [&] { window.view()->close(); });
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
        guard.start(20000);
        QCOMPARE(QCoreApplication::exec(), 0);
        // The spy proves that the loop ended because the last window closed, exactly once.
        QCOMPARE(lastClosed.count(), 1);
    }
};

// QTEST_MAIN builds the application object the slots need and runs the private slots in declared
// order, which keeps the exec-based slots at the end.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
