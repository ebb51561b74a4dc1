// The D-Bus wake lock against a stand-in screen saver on the test session
// bus (the private bus of scripts/test-env.sh has no desktop portal, so the
// lock falls back to org.freedesktop.ScreenSaver).
#include "platform/wake_lock_dbus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTest>

using namespace quillory::app;

class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    QStringList calls;
    uint nextCookie = 41;

public slots:
    uint Inhibit(const QString &app, const QString &reason)
    {
        // Logs only whether a reason was given, so the test does not depend on the reason's
        // wording.
        calls << QStringLiteral("inhibit %1 %2").arg(app, reason.isEmpty() ? QStringLiteral("-") : QStringLiteral("+"));
        // Pre-increment: the first cookie handed out is 42, the next 43.
        return ++nextCookie;
    }
    void UnInhibit(uint cookie) { calls << QStringLiteral("uninhibit %1").arg(cookie); }
};

class TestWakeLock : public QObject {
    Q_OBJECT

private slots:
    void screenSaverFallback()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            QSKIP("no session bus");
        for (const char *name : {"org.freedesktop.ScreenSaver", "org.freedesktop.portal.Desktop"})
            if (bus.interface()->isServiceRegistered(QString::fromLatin1(name)))
                QSKIP("a real desktop session bus; run through scripts/test-env.sh");
        FakeScreenSaver saver;
        // ExportAllSlots makes Inhibit and UnInhibit callable over D-Bus.
        QVERIFY(bus.registerObject(
            QStringLiteral("/org/freedesktop/ScreenSaver"), &saver, QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));

        DbusWakeLock lock;
        lock.enable(QStringLiteral("Recording"));
        lock.enable(QStringLiteral("Recording")); // nested: one inhibition
        QTRY_COMPARE_WITH_TIMEOUT(saver.calls, QStringList{QStringLiteral("inhibit Quillory +")}, 10000);
        lock.disable();
        QTest::qWait(50);
        // The first disable only undoes the nested enable, so no uninhibit is sent yet.
        QCOMPARE(saver.calls.size(), 1);
        lock.disable();
        QTRY_COMPARE_WITH_TIMEOUT(saver.calls.size(), 2, 10000);
        QCOMPARE(saver.calls.last(), QStringLiteral("uninhibit 42"));

        // Released before any reply came: nothing stays inhibited.
        lock.enable(QStringLiteral("Recording"));
        lock.disable();
        QTest::qWait(300);
        // A release that races the pending reply must pair up: either no call reached the saver or
        // both did. If both did, the cookie released is 43.
        QCOMPARE(saver.calls.size() % 2, 0);
        if (saver.calls.size() == 4)
            QCOMPARE(saver.calls.last(), QStringLiteral("uninhibit 43"));

        // Unregistered so that nothing later in the process finds a stale service.
        bus.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
        bus.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
    }

    void missingServicesAreQuiet()
    {
        DbusWakeLock lock;
        lock.enable(QStringLiteral("Recording"));
        QTest::qWait(200);
        lock.disable();
        // Also checks that with no service replying, enable and disable return without failing.
        lock.disable(); // more releases than holds: ignored
    }
};

QTEST_GUILESS_MAIN(TestWakeLock)
#include "tst_wake_lock.moc"
