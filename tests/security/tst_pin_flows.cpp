// What the lock screen and the PIN flows answer for each entry, and the
// app-lock sheet's switch and delay labels, without QML.
#include "app_lock_sheet_state.h"
#include "app_services.h"
#include "lock_fixture.h"
#include "lock_screen_state.h"
#include "pin_flow_state.h"
#include "pin_texts.h"

#include <QGuiApplication>
#include <QSignalSpy>

using namespace quillory::app;
using quillory::test::awaitTask;
using Step = PinFlowScreenState::Step;

namespace {
// Tests drive the lock screen, the PIN setup, change and off flows, and the app-lock sheet through
// their C++ state objects. They check the answer each entry returns, the lock's fail count, and
// what is left in the stored preferences. Each test starts from the fixture, which is set up in
// init() and torn down in cleanup(). started() gives a lock with kPin already set, and the
// fixture's clock, biometric fake and preference helpers stand in for time, the sensor and
// storage. Expected texts are built with the same i18n lookup the code under test uses, so only
// the choice of key and parameters is checked.
const QString kPin = QStringLiteral("123456");
const QString kWrong = QStringLiteral("000000");

// Looks up a translated text by key in the shared i18n service, filling in any named parameters.
QString t(const char *key, const QVariantMap &params = {})
{
    return services().i18n().t(QString::fromLatin1(key), params);
}
// Text for a wrong PIN with n tries left, passed as the "n" parameter.
QString wrong(int n)
{
    return t("pin_wrong", {{QStringLiteral("n"), n}});
}
// Text for a lockout with s seconds still to wait, passed as the "s" parameter.
QString wait(int s)
{
    return t("pin_wait", {{QStringLiteral("s"), s}});
}
} // namespace

class TestPinFlows : public QObject {
    Q_OBJECT

private slots:
    // The data functions run before init(): their texts come from the default set.
    void initTestCase() { services().i18n().load(QStringLiteral("en")); }
    void init() { m_fx.setUp(); }
    void cleanup() { m_fx.tearDown(); }

    // Five wrong entries lead to a 30 s lockout, and the remaining time is reported while it runs.
    void lockScreenAnswers()
    {
        AppLock &lock = m_fx.started();
        LockScreenState screen;
        // n = 1..4 expects wrong(4), wrong(3), wrong(2), wrong(1): five tries minus the entries
        // already made.
        for (int n = 1; n <= 4; ++n)
            QCOMPARE(awaitTask(screen.complete(kWrong)), wrong(5 - n));
        // The fifth: the wait, not "0 tries left".
        QCOMPARE(awaitTask(screen.complete(kWrong)), wait(30));
        QCOMPARE(lock.fails(), 5);
        // During the wait the right PIN is not even checked.
        m_fx.clock->advance(10 * 1000);
        QCOMPARE(awaitTask(screen.complete(kPin)), wait(20));
        QVERIFY(lock.locked());
        // The fail count stays at 5, which shows the PIN entered during the lockout was not
        // counted as a try.
        QCOMPARE(lock.fails(), 5);
        // Advancing the other 20 s ends the lockout, so the right PIN now unlocks and clears the
        // fail count.
        m_fx.clock->advance(20 * 1000);
        QCOMPARE(awaitTask(screen.complete(kPin)), QString());
        QVERIFY(!lock.locked());
        QCOMPARE(lock.fails(), 0);
    }

    // No biometrics were enabled, so the screen hides the option and its first frame must not
    // prompt.
    void lockScreenWithoutBiometrics()
    {
        m_fx.started();
        LockScreenState screen;
        QVERIFY(!screen.showBio());
        screen.firstFrame();
        // QTRY gives any asynchronous prompt time to appear before counting it.
        QTRY_COMPARE(m_fx.bio->reasons.size(), 0);
        QVERIFY(m_fx.lock().locked());
    }

    void lockScreenFirstFramePromptsOnce()
    {
        AppLock &lock = m_fx.started();
        QVERIFY(awaitTask(lock.setBio(true)));
        // Clears what enabling biometrics recorded, so only the screen's own prompts are counted.
        m_fx.bio->reasons.clear();
        m_fx.bio->answer = false;
        LockScreenState screen;
        QVERIFY(screen.showBio());
        // Called twice to show that a second first-frame call does not prompt again.
        screen.firstFrame();
        screen.firstFrame();
        QTRY_COMPARE(m_fx.bio->reasons.size(), 1);
        // A refused prompt leaves the lock waiting for the PIN.
        QVERIFY(lock.locked());
        m_fx.bio->answer = true;
        // An explicit bio() call prompts again, and this time the granted answer unlocks.
        screen.bio();
        QTRY_VERIFY(!lock.locked());
    }

    // No started() here, so the flow runs with no PIN stored yet.
    void setupFlow()
    {
        PinFlowScreenState flow;
        flow.setMode(PinFlowScreenState::Setup);
        QSignalSpy finished(&flow, &PinFlowScreenState::finished);
        QCOMPARE(flow.step(), Step::Create);
        QCOMPARE(flow.titleKey(), QStringLiteral("pin_setup_title"));
        QCOMPARE(flow.padTitleKey(), QStringLiteral("pin_new"));
        QCOMPARE(flow.padHintKey(), QStringLiteral("pin_setup_hint"));
        QCOMPARE(awaitTask(flow.complete(QStringLiteral("111111"))), QString());
        QCOMPARE(flow.step(), Step::Confirm);
        QCOMPARE(flow.padTitleKey(), QStringLiteral("pin_confirm"));
        QCOMPARE(flow.padHintKey(), QString());
        // A mismatch goes back to "create"; the next entry replaces the first.
        QCOMPARE(awaitTask(flow.complete(QStringLiteral("222222"))), t("pin_mismatch"));
        QCOMPARE(flow.step(), Step::Create);
        QVERIFY(!m_fx.lock().hasPin());
        // Confirming 111111 against the new 333333 fails, so confirmation compares with the latest
        // entry, not the first.
        QCOMPARE(awaitTask(flow.complete(QStringLiteral("333333"))), QString());
        QCOMPARE(awaitTask(flow.complete(QStringLiteral("111111"))), t("pin_mismatch"));
        QCOMPARE(awaitTask(flow.complete(QStringLiteral("444444"))), QString());
        QCOMPARE(awaitTask(flow.complete(QStringLiteral("444444"))), QString());
        // finished fires once, and only after a matching confirmation stores the PIN.
        QCOMPARE(finished.count(), 1);
        QVERIFY(m_fx.lock().hasPin());
        QVERIFY(!m_fx.lock().locked());
        QVERIFY(awaitTask(m_fx.lock().verify(QStringLiteral("444444"))));
    }

    // The lock is unlocked first, as it would be when the change flow is opened from settings.
    void changeFlow()
    {
        AppLock &lock = m_fx.started();
        QVERIFY(awaitTask(lock.unlockWithPin(kPin)));
        PinFlowScreenState flow;
        flow.setMode(PinFlowScreenState::Change);
        QSignalSpy finished(&flow, &PinFlowScreenState::finished);
        QCOMPARE(flow.step(), Step::Verify);
        QCOMPARE(flow.titleKey(), QStringLiteral("pin_change"));
        QCOMPARE(flow.padTitleKey(), QStringLiteral("pin_current"));
        // A wrong current PIN counts and keeps the step.
        QCOMPARE(awaitTask(flow.complete(kWrong)), wrong(4));
        QCOMPARE(lock.fails(), 1);
        QCOMPARE(flow.step(), Step::Verify);
        QCOMPARE(awaitTask(flow.complete(kPin)), QString());
        QCOMPARE(flow.step(), Step::Create);
        QCOMPARE(flow.padTitleKey(), QStringLiteral("pin_new_change"));
        QCOMPARE(flow.padHintKey(), QString());
        // A correct current PIN resets the fail count before the new PIN is chosen.
        QCOMPARE(lock.fails(), 0);
        awaitTask(flow.complete(QStringLiteral("987654")));
        awaitTask(flow.complete(QStringLiteral("987654")));
        QCOMPARE(finished.count(), 1);
        QVERIFY(awaitTask(lock.verify(QStringLiteral("987654"))));
        // The old PIN no longer verifies once the change is stored.
        QVERIFY(!awaitTask(lock.verify(kPin)));
    }

    // The Off flow's verify step shares the lockout: five wrong entries start the 30 s wait.
    void verifyDuringLockout()
    {
        AppLock &lock = m_fx.started();
        PinFlowScreenState flow;
        flow.setMode(PinFlowScreenState::Off);
        for (int k = 0; k < 4; ++k)
            awaitTask(flow.complete(kWrong));
        QCOMPARE(awaitTask(flow.complete(kWrong)), wait(30));
        // The clock has not moved, so the right PIN still gets the full wait, and the PIN is not
        // removed.
        QCOMPARE(awaitTask(flow.complete(kPin)), wait(30));
        QVERIFY(lock.hasPin());
        QCOMPARE(flow.step(), Step::Verify);
    }

    // Biometrics, a 15-minute autolock and one failed verify are set up first, so the prefs that
    // turning off must clear exist.
    void offFlow()
    {
        AppLock &lock = m_fx.started();
        QVERIFY(awaitTask(lock.unlockWithPin(kPin)));
        QVERIFY(awaitTask(lock.setBio(true)));
        awaitTask(lock.setAutolock(15));
        awaitTask(lock.verify(kWrong));
        PinFlowScreenState flow;
        flow.setMode(PinFlowScreenState::Off);
        QSignalSpy finished(&flow, &PinFlowScreenState::finished);
        QCOMPARE(flow.titleKey(), QStringLiteral("pin_off"));
        QCOMPARE(awaitTask(flow.complete(kPin)), QString());
        QCOMPARE(finished.count(), 1);
        QVERIFY(!lock.hasPin());
        QVERIFY(!lock.bioEnabled());
        for (const char *key : {"lock_pin", "lock_bio", "lock_fails", "lock_until"})
            QVERIFY2(!m_fx.hasPref(key), key);
        // The autolock delay survives turning the PIN off.
        QCOMPARE(m_fx.prefInt("lock_auto"), 15);
    }

    void leavingEarlyKeepsThePin()
    {
        AppLock &lock = m_fx.started();
        // Keeps the stored PIN record so it can be compared after the flow is abandoned.
        const QString record = services().prefs().string(QStringLiteral("lock_pin"));
        {
            PinFlowScreenState flow;
            flow.setMode(PinFlowScreenState::Change);
            awaitTask(flow.complete(kPin));
            awaitTask(flow.complete(QStringLiteral("555555")));
            QCOMPARE(flow.step(), Step::Confirm);
        }
        QCOMPARE(services().prefs().string(QStringLiteral("lock_pin")), record);
        QVERIFY(awaitTask(lock.verify(kPin)));
    }

    // Zero minutes uses the "now" text; any other value uses the minutes text with n.
    void autoLabels_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("label");
        QTest::newRow("0") << 0 << t("app_lock_auto_now");
        QTest::newRow("1") << 1 << t("app_lock_auto_min", {{QStringLiteral("n"), 1}});
        QTest::newRow("15") << 15 << t("app_lock_auto_min", {{QStringLiteral("n"), 15}});
    }
    void autoLabels()
    {
        QFETCH(int, minutes);
        QFETCH(QString, label);
        QCOMPARE(autoLockLabel(minutes), label);
        // The sheet offers these four delays in this order.
        QCOMPARE(autoLockChoices(), (QList<int>{0, 1, 5, 15}));
        AppLock &lock = m_fx.started();
        // The sheet built afterwards reads the stored delay and shows the same label as
        // autoLockLabel.
        awaitTask(lock.setAutolock(minutes));
        AppLockSheetState sheet;
        QCOMPARE(sheet.autoLabel(), label);
    }

    void sheetBioSwitch_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("enabledAfter");
        QTest::newRow("unavailable") << false << true << false;
        QTest::newRow("available, refused") << true << false << false;
        QTest::newRow("available, granted") << true << true << true;
    }
    void sheetBioSwitch()
    {
        QFETCH(bool, present);
        QFETCH(bool, answer);
        QFETCH(bool, enabledAfter);
        // The biometric fake is configured before started() so the lock sees it from the start.
        m_fx.bio->present = present;
        m_fx.bio->answer = answer;
        m_fx.started();
        AppLockSheetState sheet;
        // Availability is unknown until loadTask finishes its asynchronous check.
        QVERIFY(!sheet.bioKnown());
        awaitTask(sheet.loadTask());
        QVERIFY(sheet.bioKnown());
        QCOMPARE(sheet.bioAvailable(), present);
        // Without a sensor there is no switch to test.
        if (!present)
            return;
        QSignalSpy changed(&sheet, &AppLockSheetState::changed);
        sheet.setBio(true);
        // Waits for at least one change signal before reading the outcome; the switch stays off
        // when the prompt is refused.
        QTRY_VERIFY(changed.count() >= 1);
        QCOMPARE(sheet.bioEnabled(), enabledAfter);
    }

private:
    // One fixture per test object, reset around each test by init() and cleanup().
    quillory::test::LockFixture m_fx;
};

int main(int argc, char **argv)
{
    // A QGuiApplication exists before the test object, and qExec runs each private slot against
    // it.
    QGuiApplication app(argc, argv);
    TestPinFlows test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pin_flows.moc"
