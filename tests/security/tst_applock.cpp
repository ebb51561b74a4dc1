// The app lock's rules: the PIN record, the counted check and its growing
// lock-out, what survives a killed process, auto-lock after inactivity and
// on a return from the background, and biometrics.
#include "app_services.h"
#include "lock_fixture.h"
#include "platform/biometrics.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>

#include <csignal>

using namespace quillory::app;
using quillory::test::awaitTask;
using State = quillory::test::FakeAppLifecycle::State;

namespace {
const QString kPin = QStringLiteral("123456");
const QString kWrong = QStringLiteral("000000");
constexpr qint64 kMinute = 60 * 1000;

// The child process: one wrong PIN (or five, for a running lock-out), then
// it says so and waits to be killed.
int runChild(const QString &prefsPath, const QString &what)
{
    // The child points its prefs at the parent's file before building the lock, so every count it
    // writes lands where the parent reads it back.
    services().usePrefsFile(prefsPath);
    AppLock lock(services().prefs(), services().i18n(), services().clock(), nullptr);
    // init needs no sign-in here: the PIN record is read straight from the file.
    awaitTask(lock.setPin(kPin));
    // Five wrong tries start a running lock-out; one counts a single failure with no wait.
    const int wrong = what == QLatin1String("lockout") ? 5 : 1;
    for (int k = 0; k < wrong; ++k)
        awaitTask(lock.verify(kWrong));
    // This is printed only after every verify has been awaited, so the parent kills the child
    // after the counts are in the file. The flush is needed because stdout is a pipe here and
    // would otherwise hold the line.
    fputs("counted\n", stdout);
    fflush(stdout);
    // This never returns; the child ends only when the parent kills it.
    for (;;)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}
} // namespace

class TestAppLock : public QObject {
    Q_OBJECT

private slots:
    // Each test function gets a fresh fixture, so prefs and lock state never carry over between
    // rows.
    void init() { m_fx.setUp(); }
    void cleanup() { m_fx.tearDown(); }

    void recordShape()
    {
        awaitTask(m_fx.lock().setPin(kPin));
        const QString record = services().prefs().string(QStringLiteral("lock_pin"));
        // A record has a base64 field of 22 characters plus "==", a colon, and a base64 field of
        // 43 characters plus "=". The salt and the digest are kept in that order.
        QVERIFY2(
            QRegularExpression(QStringLiteral("^[A-Za-z0-9+/]{22}==:[A-Za-z0-9+/]{43}=$")).match(record).hasMatch(),
            qPrintable(record));
        QVERIFY(!record.contains(kPin));
        // The file that holds it is the owner's only, as is its folder.
        QCOMPARE(QFileInfo(m_fx.prefsPath()).permissions() & 0x0077, QFile::Permissions());
        QCOMPARE(QFileInfo(QFileInfo(m_fx.prefsPath()).absolutePath()).permissions() & 0x0077, QFile::Permissions());
    }

    void knownDigests_data()
    {
        QTest::addColumn<QString>("salt");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("digest");
        QTest::newRow("zero salt") << QStringLiteral("AAAAAAAAAAAAAAAAAAAAAA==") << QStringLiteral("123456")
                                   << QStringLiteral("QqvKlN6Mrd51OLszWcGZhWvQZBWv+Vqh8Jm0mTEdNtk=");
        QTest::newRow("bytes 0..15") << QStringLiteral("AAECAwQFBgcICQoLDA0ODw==") << QStringLiteral("000000")
                                     << QStringLiteral("XvJJ5HMMvRyZraBLqp8sc9Ieth5dw0NyBgx6NVaM2Yg=");
    }
    void knownDigests()
    {
        QFETCH(QString, salt);
        QFETCH(QString, pin);
        QFETCH(QString, digest);
        // These fixed rows tie the digest function to its exact output, so a record written
        // earlier still matches after a change elsewhere.
        QCOMPARE(AppLock::digest(pin, salt), digest);
        // A record made of it verifies that PIN and no other.
        services().prefs().set(QStringLiteral("lock_pin"), salt + QLatin1Char(':') + digest);
        AppLock &lock = m_fx.freshLock();
        // init is what loads the record; as beforeInitNothingIsRead shows, a lock reads nothing
        // from prefs before it.
        awaitTask(lock.init(services().api().signedIn()));
        QVERIFY(awaitTask(lock.verify(pin)));
        QVERIFY(!awaitTask(lock.verify(QStringLiteral("654321"))));
    }

    void freshSaltEachTime()
    {
        AppLock &lock = m_fx.lock();
        awaitTask(lock.setPin(kPin));
        const QString first = services().prefs().string(QStringLiteral("lock_pin"));
        awaitTask(lock.setPin(kPin));
        const QString second = services().prefs().string(QStringLiteral("lock_pin"));
        // The same PIN set twice gives two different records, because each setPin draws a new
        // salt. Each record still verifies the PIN on its own.
        QVERIFY(first != second);
        for (const QString &record : {first, second}) {
            services().prefs().set(QStringLiteral("lock_pin"), record);
            AppLock &again = m_fx.freshLock();
            awaitTask(again.init(services().api().signedIn()));
            QVERIFY(awaitTask(again.verify(kPin)));
        }
    }

    void lockoutTable_data()
    {
        QTest::addColumn<int>("wrong");
        QTest::addColumn<int>("triesLeft");
        QTest::addColumn<int>("waitSec");
        // Tries fall from 4 to 0 over the first five wrongs. From the fifth on, the wait starts at
        // 30 s and doubles with each wrong, capped at 300: eight wrongs give 240, and nine give
        // 300 rather than 480.
        const int tries[] = {4, 3, 2, 1, 0, 0, 0, 0, 0, 0};
        const int waits[] = {0, 0, 0, 0, 30, 60, 120, 240, 300, 300};
        for (int n = 1; n <= 10; ++n)
            QTest::addRow("%d wrong", n) << n << tries[n - 1] << waits[n - 1];
    }
    void lockoutTable()
    {
        QFETCH(int, wrong);
        QFETCH(int, triesLeft);
        QFETCH(int, waitSec);
        AppLock &lock = m_fx.started();
        for (int n = 1; n <= wrong; ++n) {
            // Each wait is sat out before the next try.
            m_fx.clock->advance(qint64(lock.waitSec()) * 1000);
            QCOMPARE(lock.waitSec(), 0);
            QVERIFY(!awaitTask(lock.verify(kWrong)));
        }
        QCOMPARE(lock.fails(), wrong);
        QCOMPARE(lock.triesLeft(), triesLeft);
        QCOMPARE(lock.waitSec(), waitSec);
        if (waitSec == 0)
            return;
        // During the wait nothing is checked or counted, the right PIN neither.
        QVERIFY(!awaitTask(lock.unlockWithPin(kPin)));
        QVERIFY(!awaitTask(lock.verify(kWrong)));
        QVERIFY(lock.locked());
        QCOMPARE(lock.fails(), wrong);
        QCOMPARE(lock.waitSec(), waitSec);
        // Afterwards the right PIN opens and resets the count.
        m_fx.clock->advance(qint64(waitSec) * 1000);
        QVERIFY(awaitTask(lock.unlockWithPin(kPin)));
        QCOMPARE(lock.fails(), 0);
    }

    void waitRounding_data()
    {
        QTest::addColumn<qint64>("leftMs");
        QTest::addColumn<int>("waitSec");
        QTest::newRow("1 ms") << qint64(1) << 1;
        QTest::newRow("0 ms") << qint64(0) << 0;
        QTest::newRow("past") << qint64(-5000) << 0;
        // The remaining milliseconds are rounded up to whole seconds: 1 ms gives 1 and 29,001 ms
        // gives 30. Zero or a time already past gives 0.
        QTest::newRow("29,001 ms") << qint64(29001) << 30;
        QTest::newRow("30,000 ms") << qint64(30000) << 30;
    }
    void waitRounding()
    {
        QFETCH(qint64, leftMs);
        QFETCH(int, waitSec);
        AppLock &lock = m_fx.started();
        // lock_until is written straight into prefs after start, and waitSec is expected to follow
        // it on the next call.
        services().prefs().set(QStringLiteral("lock_until"), m_fx.clock->wallMs() + leftMs);
        QCOMPARE(lock.waitSec(), waitSec);
    }

    void rightPinAfterThreeWrongRemovesBothKeys()
    {
        AppLock &lock = m_fx.started();
        for (int k = 0; k < 3; ++k)
            QVERIFY(!awaitTask(lock.verify(kWrong)));
        // Three wrongs leave no wait, so a lapsed lock_until is planted. Both keys then exist for
        // the right PIN to remove.
        services().prefs().set(QStringLiteral("lock_until"), m_fx.clock->wallMs() - 1);
        QCOMPARE(m_fx.prefInt("lock_fails"), 3);
        QVERIFY(awaitTask(lock.verify(kPin)));
        QVERIFY(!m_fx.hasPref("lock_fails"));
        QVERIFY(!m_fx.hasPref("lock_until"));
    }

    void wallClockChangeDoesNotEndTheWait()
    {
        // The lock-out is wall time so that it survives a restart: setting
        // the clock back lengthens it, which is the safe side.
        AppLock &lock = m_fx.started();
        for (int k = 0; k < 5; ++k)
            awaitTask(lock.verify(kWrong));
        QCOMPARE(lock.waitSec(), 30);
        // Turning the wall clock back an hour adds 3600 s to the remaining 30 s.
        m_fx.clock->setWallMs(m_fx.clock->wallMs() - 3600 * 1000);
        QVERIFY(lock.waitSec() > 30);
    }

    void countSurvivesKill_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("one wrong PIN") << QStringLiteral("one");
        QTest::newRow("running lock-out") << QStringLiteral("lockout");
    }
    void countSurvivesKill()
    {
        QFETCH(QString, what);
        QProcess child;
        // The test runs this same binary with --child, the prefs path and the case, and main
        // routes that into runChild.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), m_fx.prefsPath(), what});
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForReadyRead(30000));
        QCOMPARE(child.readLine().trimmed(), QByteArray("counted"));
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished());
        // CrashExit confirms the child was killed and did not exit on its own.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        // The parent switches to the child's prefs file. A fresh lock with a sign-in then starts
        // locked, because a PIN record is there.
        services().usePrefsFile(m_fx.prefsPath());
        AppLock &lock = m_fx.freshLock();
        awaitTask(lock.init(services().api().signedIn()));
        QVERIFY(lock.locked());
        if (what == QLatin1String("one")) {
            QCOMPARE(lock.fails(), 1);
            QCOMPARE(lock.waitSec(), 0);
        } else {
            QCOMPARE(lock.fails(), 5);
            // The child ran on the real wall clock; the fake one here is far
            // behind it, so only "still waiting" is meaningful.
            QVERIFY(lock.waitSec() > 0);
        }
    }

    void clearKeepsAutoLock()
    {
        AppLock &lock = m_fx.started();
        awaitTask(lock.setAutolock(5));
        // Biometrics are switched on so that clear can be seen removing lock_bio as well.
        QVERIFY(awaitTask(lock.setBio(true)));
        awaitTask(lock.verify(kWrong));
        QSignalSpy changed(&lock, &AppLock::changed);
        awaitTask(lock.clear());
        // The whole clear raises a single changed signal, not one per removed key.
        QCOMPARE(changed.count(), 1);
        for (const char *key : {"lock_pin", "lock_bio", "lock_fails", "lock_until"})
            QVERIFY2(!m_fx.hasPref(key), key);
        // Only the auto-lock delay outlives clear; the PIN, biometrics, count and wait are all
        // gone.
        QCOMPARE(m_fx.prefInt("lock_auto"), 5);
        QVERIFY(!lock.locked() && !lock.hasPin() && !lock.bioEnabled());
        QCOMPARE(lock.autoLockMinutes(), 5);
        QVERIFY(!lock.idleTimerRunning());
    }

    void initWithAndWithoutToken_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("token") << true;
        QTest::newRow("no token") << false;
    }
    void initWithAndWithoutToken()
    {
        QFETCH(bool, signedIn);
        awaitTask(m_fx.lock().setPin(kPin));
        awaitTask(m_fx.lock().setAutolock(15));
        // Biometrics and the fail count are written straight into prefs, so init alone decides
        // whether they are kept.
        services().prefs().set(QStringLiteral("lock_bio"), true);
        services().prefs().set(QStringLiteral("lock_fails"), 2);
        // Signing out before init makes init drop the PIN record and the fail count, and leave the
        // lock open.
        if (!signedIn)
            awaitTask(services().api().logout());
        AppLock &lock = m_fx.freshLock();
        awaitTask(lock.init(services().api().signedIn()));
        QCOMPARE(lock.locked(), signedIn);
        QCOMPARE(lock.hasPin(), signedIn);
        QCOMPARE(lock.bioEnabled(), signedIn);
        QCOMPARE(m_fx.hasPref("lock_pin"), signedIn);
        QCOMPARE(m_fx.hasPref("lock_fails"), signedIn);
        // The delay is kept whether or not anyone is signed in.
        QCOMPARE(lock.autoLockMinutes(), 15);
    }

    void beforeInitNothingIsRead()
    {
        services().prefs().set(QStringLiteral("lock_fails"), 3);
        services().prefs().set(QStringLiteral("lock_until"), m_fx.clock->wallMs() + 10000);
        AppLock &lock = m_fx.freshLock();
        // Values put in prefs before the lock is made are ignored until init. The lock reports no
        // fails, no wait and all 5 tries.
        QCOMPARE(lock.fails(), 0);
        QCOMPARE(lock.waitSec(), 0);
        QCOMPARE(lock.triesLeft(), 5);
    }

    void inactivityLocks()
    {
        AppLock &lock = m_fx.started();
        // Unlocking with the PIN starts the inactivity timer.
        QVERIFY(awaitTask(lock.unlockWithPin(kPin)));
        QVERIFY(lock.idleTimerRunning());
        QSignalSpy changed(&lock, &AppLock::changed);
        // The delay here is one minute: one millisecond short of it keeps the app open.
        m_fx.clock->advance(kMinute - 1);
        QVERIFY(!lock.locked());
        // A press (touch) restarts the full delay.
        lock.touch();
        m_fx.clock->advance(kMinute - 1);
        QVERIFY(!lock.locked());
        // The last millisecond reaches the full minute after the touch, so the lock closes and the
        // timer stops.
        m_fx.clock->advance(1);
        QVERIFY(lock.locked());
        QCOMPARE(changed.count(), 1);
        QVERIFY(!lock.idleTimerRunning());
        // Locked: touching starts nothing.
        lock.touch();
        QVERIFY(!lock.idleTimerRunning());
    }

    void noTimerWithoutPinOrAtZero()
    {
        AppLock &lock = m_fx.lock();
        // No PIN has been set yet, so a touch has nothing to guard and starts no timer.
        awaitTask(lock.init(services().api().signedIn(), m_fx.lifecycle.get()));
        lock.touch();
        QVERIFY(!lock.idleTimerRunning());
        m_fx.started();
        QVERIFY(awaitTask(m_fx.lock().unlockWithPin(kPin)));
        // A delay of zero turns off the inactivity timer, so even an hour idle does not lock.
        // Leaving the app still locks on return, as in lifecycle.
        awaitTask(m_fx.lock().setAutolock(0));
        QVERIFY(!m_fx.lock().idleTimerRunning());
        m_fx.clock->advance(60 * kMinute);
        QVERIFY(!m_fx.lock().locked());
    }

    void lifecycle_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<qint64>("awayMs");
        QTest::addColumn<bool>("locks");
        // With zero minutes, any stay in the background locks on return, however short.
        QTest::newRow("0 min, a moment away") << 0 << qint64(10) << true;
        QTest::newRow("0 min, an hour away") << 0 << 60 * kMinute << true;
        QTest::newRow("1 min, 59.999 s away") << 1 << qint64(59999) << false;
        // The limit is inclusive: 59,999 ms away stays open, and exactly 60,000 ms locks.
        QTest::newRow("1 min, 60 s away") << 1 << qint64(60000) << true;
        QTest::newRow("5 min, 4 min away") << 5 << 4 * kMinute << false;
    }
    void lifecycle()
    {
        QFETCH(int, minutes);
        QFETCH(qint64, awayMs);
        QFETCH(bool, locks);
        AppLock &lock = m_fx.started();
        QVERIFY(awaitTask(lock.unlockWithPin(kPin)));
        awaitTask(lock.setAutolock(minutes));
        m_fx.lifecycle->send(State::Paused);
        m_fx.clock->advance(awayMs);
        m_fx.lifecycle->send(State::Resumed);
        QCOMPARE(lock.locked(), locks);
        // Once locked, the inactivity timer must not be running.
        QVERIFY(!lock.idleTimerRunning() || !locks);
        // A zero delay runs no timer, so there is nothing left to check after a return that stayed
        // open.
        if (locks || minutes == 0)
            return;
        // The resume touched: the whole delay runs again from it.
        m_fx.clock->advance(qint64(minutes) * kMinute - 1);
        QVERIFY(!lock.locked());
        m_fx.clock->advance(1);
        QVERIFY(lock.locked());
    }

    void resumeSoonerTouches()
    {
        AppLock &lock = m_fx.started();
        QVERIFY(awaitTask(lock.unlockWithPin(kPin)));
        awaitTask(lock.setAutolock(5));
        m_fx.clock->advance(4 * kMinute);
        m_fx.lifecycle->send(State::Paused);
        m_fx.lifecycle->send(State::Resumed);
        // The resume restarted the five minutes.
        m_fx.clock->advance(4 * kMinute);
        QVERIFY(!lock.locked());
        m_fx.clock->advance(kMinute);
        QVERIFY(lock.locked());
    }

    void secondPauseKeepsFirstTime()
    {
        AppLock &lock = m_fx.started();
        QVERIFY(awaitTask(lock.unlockWithPin(kPin)));
        awaitTask(lock.setAutolock(5));
        m_fx.lifecycle->send(State::Paused);
        m_fx.clock->advance(3 * kMinute);
        // A second pause does not replace the time of the first; the time away is still measured
        // from the first.
        m_fx.lifecycle->send(State::Paused);
        // Keeps the inactivity timer from deciding this.
        lock.touch();
        m_fx.clock->advance(2 * kMinute);
        QVERIFY(!lock.locked());
        // Five minutes since the first pause, two since the second.
        m_fx.lifecycle->send(State::Resumed);
        // Three plus two minutes since the first pause meet the five-minute delay, so the resume
        // locks.
        QVERIFY(lock.locked());
    }

    void noticesIgnored_data()
    {
        QTest::addColumn<QString>("why");
        QTest::newRow("no PIN") << QStringLiteral("nopin");
        QTest::newRow("prompt open") << QStringLiteral("prompt");
        QTest::newRow("focus change only") << QStringLiteral("inactive");
    }
    void noticesIgnored()
    {
        QFETCH(QString, why);
        if (why == QLatin1String("nopin")) {
            AppLock &lock = m_fx.lock();
            awaitTask(lock.init(services().api().signedIn(), m_fx.lifecycle.get()));
            // A zero delay would lock on any return, so this shows that having no PIN alone keeps
            // it open.
            awaitTask(lock.setAutolock(0));
            m_fx.lifecycle->send(State::Paused);
            m_fx.lifecycle->send(State::Resumed);
            QVERIFY(!lock.locked());
            return;
        }
        AppLock &lock = m_fx.started();
        awaitTask(lock.setAutolock(0));
        if (why == QLatin1String("inactive")) {
            // Another window taking the focus is no pause.
            QVERIFY(awaitTask(lock.unlockWithPin(kPin)));
            // QtAppLifecycle turns Qt application states and window visibility into pause and
            // resume notices.
            QtAppLifecycle qt;
            // The fresh lock, bound to the Qt lifecycle, starts locked because a PIN exists, so it
            // is unlocked once more.
            awaitTask(m_fx.freshLock().init(services().api().signedIn(), &qt));
            QVERIFY(awaitTask(m_fx.lock().unlockWithPin(kPin)));
            qt.applyAppState(Qt::ApplicationInactive);
            m_fx.clock->advance(1000);
            qt.applyAppState(Qt::ApplicationActive);
            QVERIFY(!m_fx.lock().locked());
            // Minimising and restoring counts as leaving the app. With a zero delay, it locks.
            qt.applyVisibility(QWindow::Minimized);
            qt.applyVisibility(QWindow::Windowed);
            QVERIFY(m_fx.lock().locked());
            return;
        }
        // A biometric prompt is open: its own window pauses and resumes us.
        QVERIFY(awaitTask(lock.setBio(true)));
        // hold keeps the prompt open until release, so the pause and resume arrive while it is
        // still showing.
        m_fx.bio->hold = true;
        auto unlocking = lock.unlockWithBio();
        QVERIFY(lock.bioPromptOpen());
        m_fx.lifecycle->send(State::Paused);
        // A minute away with a zero delay would lock, if the pause were not ignored.
        m_fx.clock->advance(kMinute);
        m_fx.lifecycle->send(State::Resumed);
        m_fx.bio->release();
        awaitTask(std::move(unlocking));
        QVERIFY(!lock.bioPromptOpen());
        QVERIFY(!lock.locked());
        // The ignored pause left no time behind to lock a later resume.
        m_fx.lifecycle->send(State::Resumed);
        QVERIFY(!lock.locked());
    }

    void bioUnlockRules_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("lockout");
        QTest::addColumn<bool>("prompts");
        QTest::newRow("on, locked") << true << true << false << true;
        QTest::newRow("off") << false << true << false << false;
        QTest::newRow("not locked") << true << false << false << false;
        QTest::newRow("lock-out") << true << true << true << false;
    }
    void bioUnlockRules()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, locked);
        QFETCH(bool, lockout);
        QFETCH(bool, prompts);
        AppLock &lock = m_fx.started();
        if (enabled)
            QVERIFY(awaitTask(lock.setBio(true)));
        if (!locked)
            QVERIFY(awaitTask(lock.unlockWithPin(kPin)));
        if (lockout)
            for (int k = 0; k < 5; ++k)
                awaitTask(lock.verify(kWrong));
        m_fx.bio->reasons.clear();
        awaitTask(lock.unlockWithBio());
        // A prompt appears only when biometrics are on, the app is locked and no lock-out runs.
        // reasons records the text of each prompt.
        QCOMPARE(m_fx.bio->reasons.size(), prompts ? 1 : 0);
        if (prompts) {
            QCOMPARE(m_fx.bio->reasons.first(), services().i18n().t(QStringLiteral("app_lock_reason")));
            QVERIFY(!lock.locked());
            // A biometric unlock starts the inactivity timer, just as a PIN unlock does.
            QVERIFY(lock.idleTimerRunning());
        }
    }

    void refusedBioChangesNothing()
    {
        AppLock &lock = m_fx.started();
        m_fx.bio->answer = false;
        QSignalSpy changed(&lock, &AppLock::changed);
        QVERIFY(!awaitTask(lock.setBio(true)));
        // Turning biometrics on asks with its own reason. A refusal leaves no pref, no change and
        // no signal.
        QCOMPARE(m_fx.bio->reasons, QStringList{services().i18n().t(QStringLiteral("app_lock_enable_reason"))});
        QVERIFY(!lock.bioEnabled());
        QVERIFY(!m_fx.hasPref("lock_bio"));
        QCOMPARE(changed.count(), 0);
        // Switching off needs no prompt.
        m_fx.bio->answer = true;
        QVERIFY(awaitTask(lock.setBio(true)));
        m_fx.bio->reasons.clear();
        QVERIFY(awaitTask(lock.setBio(false)));
        QVERIFY(m_fx.bio->reasons.isEmpty());
        QVERIFY(!lock.bioEnabled());
    }

    void desktopHasNoBiometrics()
    {
        // This lock uses the system biometrics. They report none here, so setBio(true) fails even
        // though a PIN is set.
        AppLock lock(services().prefs(), services().i18n(), *m_fx.clock, systemBiometrics());
        QVERIFY(!awaitTask(lock.bioAvailable()));
        awaitTask(lock.setPin(kPin));
        QVERIFY(!awaitTask(lock.setBio(true)));
        QVERIFY(!lock.bioEnabled());
    }

private:
    quillory::test::LockFixture m_fx;
};

int main(int argc, char **argv)
{
    // The application object is created before the child check, because the child runs an event
    // loop.
    QCoreApplication app(argc, argv);
    // Exactly three arguments after the program name select the child, which never reaches qExec.
    if (argc == 4 && QByteArray(argv[1]) == "--child")
        return runChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TestAppLock test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_applock.moc"
