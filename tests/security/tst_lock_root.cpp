// The lock screen and the PIN screens in the real root view: the keyboard
// reaches the pad and nothing beneath it, locking leaves the mini bar, the
// forgotten PIN signs out, and the settings tab's app-lock row runs the
// flows and the sheet.
#include "app_lock_sheet_state.h"
#include "app_services.h"
#include "desktop_window.h"
#include "dialogs.h"
#include "root_fixture.h"
#include "support/fake_push_messaging.h"
#include "toast_queue.h"
#include "ui/fake_window_backend.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QSignalSpy>

using namespace quillory::app;
using quillory::test::awaitTask;

namespace {
const QString kPin = QStringLiteral("123456");

// A page with a text field and an Escape shortcut that counts its firings. Typing into the field
// or raising the count shows keys getting past the lock.
const QByteArray kProbePage = R"(
import QtQuick
import QtQuick.Controls
Page {
    property int escapes: 0
    TextField { objectName: "probeField"; width: 200 }
    Shortcut { sequence: "Escape"; onActivated: escapes++ }
}
)";

QString t(const char *key, const QVariantMap &params = {})
{
    return services().i18n().t(QString::fromLatin1(key), params);
}
} // namespace

class TestLockRoot : public QObject {
    Q_OBJECT

    // What the app-lock sheet's flow answered; it may answer after the test
    // function (the window goes at cleanup), so it outlives each one.
    std::optional<bool> m_closed;

    // Signed in with a PIN, the settings tab's app-lock sheet open; its
    // answer lands in m_closed.
    bool openSheet()
    {
        // The member outlives each test function, so an earlier test's answer is cleared first.
        m_closed.reset();
        m_fx.signIn();
        if (!m_fx.start())
            return false;
        // The PIN is set after start, so the app is open, and openAppLock shows the sheet rather
        // than the set-up flow.
        awaitTask(services().appLock().setPin(kPin));
        auto run = [](QQuickItem *context, std::optional<bool> *out) -> QCoro::Task<void> {
            *out = co_await openAppLock(services().appLock(), services().navigator(), context);
        };
        // The coroutine is started and not awaited. It pauses at its co_await, and the flow's
        // answer is written into m_closed whenever it comes.
        run(m_fx.view->rootObject(), &m_closed);
        // The sheet counts as ready only once it reports opened and its biometrics switch has
        // loaded.
        return QTest::qWaitFor([this] {
            QObject *sheet = m_fx.findObject("appLockSheet");
            return sheet && sheet->property("opened").toBool() && m_fx.findAnywhere("bioSwitch");
        });
    }

private slots:
    void init()
    {
        m_fx.setUp();
        // Onboarding is marked done, so start goes past the slides.
        services().prefs().set(QStringLiteral("onboarded_v1"), true);
    }
    void cleanup() { m_fx.tearDown(); }

    void keysGoToThePad()
    {
        m_fx.signIn();
        QVERIFY(m_fx.start());
        awaitTask(services().appLock().setPin(kPin));
        // The component is parented to the view, so it goes with the view at cleanup.
        auto *component = new QQmlComponent(m_fx.view->engine(), m_fx.view.get());
        component->setData(kProbePage, QUrl());
        [](QQmlComponent *c) -> QCoro::Task<void> { co_await navKey().push(QVariant::fromValue(c)); }(component);
        QQuickItem *probe = m_fx.settledTop();
        auto *field = probe->findChild<QQuickItem *>(QStringLiteral("probeField"));
        field->forceActiveFocus();
        m_fx.typeText(QStringLiteral("ab"));
        // This is the baseline: before the lock, typed keys reach the field.
        QCOMPARE(field->property("text").toString(), QStringLiteral("ab"));

        // A minute on the fake clock runs out the one-minute inactivity delay and locks.
        m_fx.clock->advance(60 * 1000);
        QVERIFY(services().appLock().locked());
        QQuickItem *pad = m_fx.find("pinPad");
        QVERIFY(pad);
        QTRY_VERIFY(pad->hasActiveFocus());
        auto *padState = pad->property("padState").value<QObject *>();
        // The page's shortcut does not act behind the lock.
        QTest::keyClick(m_fx.view.get(), Qt::Key_Escape);
        QCOMPARE(probe->property("escapes").toInt(), 0);
        m_fx.typeText(QStringLiteral("12x"));
        QTest::keyClick(m_fx.view.get(), Qt::Key_5, Qt::KeypadModifier);
        // "x" is ignored; 1, 2 and keypad 5 each add a digit, giving 3.
        QCOMPARE(padState->property("count").toInt(), 3);
        QTest::keyClick(m_fx.view.get(), Qt::Key_Backspace);
        QTest::keyClick(m_fx.view.get(), Qt::Key_Tab);
        QTest::keyClick(m_fx.view.get(), Qt::Key_Return);
        // Backspace removes one digit (3 to 2); Tab and Return change nothing.
        QCOMPARE(padState->property("count").toInt(), 2);
        // Two digits plus these four make six, so the pad checks them. The wrong PIN leaves 4
        // tries, clears the pad, and the field keeps "ab".
        m_fx.typeText(QStringLiteral("0000"));
        QTRY_COMPARE(m_fx.find("padError")->property("text").toString(), t("pin_wrong", {{QStringLiteral("n"), 4}}));
        QCOMPARE(padState->property("count").toInt(), 0);
        QCOMPARE(field->property("text").toString(), QStringLiteral("ab"));

        // The right PIN unlocks and the pad goes. Escape and typing then reach the page again.
        m_fx.typeText(kPin);
        QTRY_VERIFY(!services().appLock().locked());
        QVERIFY(!m_fx.find("pinPad"));
        QTest::keyClick(m_fx.view.get(), Qt::Key_Escape);
        QCOMPARE(probe->property("escapes").toInt(), 1);
        field->forceActiveFocus();
        m_fx.typeText(QStringLiteral("c"));
        QCOMPARE(field->property("text").toString(), QStringLiteral("abc"));
    }

    void popupsWaitBeneathTheLock_data()
    {
        QTest::addColumn<bool>("forgot");
        QTest::newRow("unlocked: the dialog comes back") << false;
        QTest::newRow("signed out: the dialog closes") << true;
    }
    void popupsWaitBeneathTheLock()
    {
        QFETCH(bool, forgot);
        m_fx.signIn();
        QVERIFY(m_fx.start());
        awaitTask(services().appLock().setPin(kPin));
        std::optional<bool> answer;
        auto ask = [](QQuickItem *context, std::optional<bool> *out) -> QCoro::Task<void> {
            *out = co_await confirmDialog(context, QStringLiteral("Delete"), QStringLiteral("Delete it?"), QString());
        };
        ask(m_fx.view->rootObject(), &answer);
        QTRY_VERIFY(m_fx.findObject("confirmDialog"));
        QPointer<QObject> dialog = m_fx.findObject("confirmDialog");
        QTRY_VERIFY(dialog->property("opened").toBool());

        m_fx.clock->advance(60 * 1000);
        QVERIFY(services().appLock().locked());
        // While locked, the dialog is hidden but kept, and its answer stays unset.
        QVERIFY(!dialog->property("visible").toBool());
        // Presses reach the pad, and neither they nor Escape close the dialog.
        QQuickItem *pad = m_fx.find("pinPad");
        QTRY_VERIFY(pad->hasActiveFocus());
        // The click on key 1 enters the first digit of the PIN.
        m_fx.click(m_fx.find("key1"));
        QCOMPARE(pad->property("padState").value<QObject *>()->property("count").toInt(), 1);
        QTest::keyClick(m_fx.view.get(), Qt::Key_Escape);
        QTest::qWait(50);
        QVERIFY(dialog);
        QVERIFY(!answer);

        if (forgot) {
            // Forgetting the PIN signs out. The waiting dialog answers false and is destroyed, so
            // the QPointer empties, and the login screen shows.
            awaitTask(services().appLock().forgot());
            QTRY_VERIFY(answer.has_value());
            QVERIFY(!*answer);
            QTRY_VERIFY(!dialog);
            QTRY_VERIFY(m_fx.isPage(navKey().current(), "LoginScreen"));
            return;
        }
        // The pad already holds "1" from the click, so the remaining five digits complete 123456.
        m_fx.typeText(kPin.mid(1));
        QTRY_VERIFY(!services().appLock().locked());
        // After the unlock, the same dialog is open and modal again, still unanswered.
        QVERIFY(dialog->property("opened").toBool());
        QVERIFY(dialog->property("modal").toBool());
        QVERIFY(!answer);
        // The keys are the dialog's again: Escape is its "keep".
        QTest::keyClick(m_fx.view.get(), Qt::Key_Escape);
        QTRY_VERIFY(answer.has_value());
        QVERIFY(!*answer);
    }

    void lockingLeavesTheMiniBar()
    {
        m_fx.signIn();
        QVERIFY(m_fx.start());
        // The fake backend records the window size and the on-top flag, so the test can check them
        // without a real desktop window.
        auto backend = std::make_shared<FakeWindowBackend>();
        services().desktopWindow().setBackend(backend);
        awaitTask(services().appLock().setPin(kPin));
        awaitTask(services().desktopWindow().enterMini());
        QCOMPARE(backend->size, DesktopWindow::kMini);
        m_fx.clock->advance(60 * 1000);
        QVERIFY(services().appLock().locked());
        // Locking takes the window out of the mini bar, back to normal size and no longer on top.
        QTRY_VERIFY(!services().desktopWindow().mini());
        QCOMPARE(backend->size, DesktopWindow::kNormal);
        QVERIFY(!backend->onTop);
    }

    void forgottenPin()
    {
        // The bearer token is kept to check the header on the later unregister request.
        const QString bearer = m_fx.signIn();
        awaitTask(services().appLock().setPin(kPin));
        // Push is started before start, so start-up registers device-1 while the app is locked.
        quillory::test::startPhonePush(QStringLiteral("device-1"));
        QVERIFY(m_fx.start());
        QVERIFY(services().appLock().locked());
        QVERIFY(m_fx.service->waitForRequestsOnLoop("POST", QStringLiteral("/api/m/push/register"), 1));

        // Cancelled: nothing changes.
        m_fx.click(m_fx.find("forgotPin"));
        QTRY_VERIFY(m_fx.findAnywhere("keepButton"));
        // The click waits until the button is visible at full opacity, so it does not land while
        // the dialog is still animating in.
        QTRY_VERIFY(m_fx.findAnywhere("keepButton")->isVisible() && m_fx.findAnywhere("keepButton")->opacity() == 1);
        m_fx.click(m_fx.findAnywhere("keepButton"));
        QTRY_VERIFY(!m_fx.findObject("confirmDialog"));
        QVERIFY(services().appLock().locked());
        QVERIFY(services().api().signedIn());
        // Cancelling sends no unregister.
        QVERIFY(m_fx.service->requests("POST", QStringLiteral("/api/m/push/unregister")).isEmpty());

        m_fx.click(m_fx.find("forgotPin"));
        QTRY_VERIFY(m_fx.findAnywhere("confirmButton"));
        QTRY_VERIFY(m_fx.findAnywhere("confirmButton")->opacity() == 1);
        m_fx.click(m_fx.findAnywhere("confirmButton"));
        QTRY_VERIFY(m_fx.isPage(navKey().current(), "LoginScreen"));
        // After confirming, the login screen is the only page.
        QCOMPARE(navKey().depth(), 1);
        const auto dropped = m_fx.service->requests("POST", QStringLiteral("/api/m/push/unregister"));
        QCOMPARE(dropped.size(), 1);
        // The single unregister request carries the old bearer and the device token, so it is sent
        // before the sign-in is dropped.
        QCOMPARE(dropped.first().header("Authorization"), "Bearer " + bearer.toUtf8());
        QCOMPARE(dropped.first().json().value(QStringLiteral("token")).toString(), QStringLiteral("device-1"));
        QVERIFY(!services().api().signedIn());
        QVERIFY(!services().appLock().locked());
        QVERIFY(!services().appLock().hasPin());
        QVERIFY(!m_fx.find("lockScreen"));
    }

    void rowActionSetsUpThePin()
    {
        m_fx.signIn();
        QVERIFY(m_fx.start());
        std::optional<bool> redraw;
        auto run = [](QQuickItem *context, std::optional<bool> *out) -> QCoro::Task<void> {
            *out = co_await openAppLock(services().appLock(), services().navigator(), context);
        };
        run(m_fx.view->rootObject(), &redraw);
        QQuickItem *flow = m_fx.settledTop();
        // With no PIN, the row's action pushes the PIN flow instead of the sheet.
        QVERIFY(m_fx.isPage(flow, "PinFlowScreen"));
        QTRY_VERIFY(m_fx.find("pinPad")->hasActiveFocus());
        m_fx.typeText(QStringLiteral("111111"));
        m_fx.typeText(QStringLiteral("222222"));
        // A second entry that differs from the first shows the mismatch error. The flow stays open
        // with no answer yet.
        QTRY_COMPARE(m_fx.find("padError")->property("text").toString(), t("pin_mismatch"));
        QVERIFY(!redraw);
        m_fx.typeText(kPin);
        m_fx.typeText(kPin);
        QTRY_VERIFY(redraw.has_value());
        // The flow answers true once the PIN has been entered twice alike. It pops back to the
        // root page and shows a toast.
        QVERIFY(*redraw);
        QCOMPARE(navKey().depth(), 1);
        QCOMPARE(services().toasts().message(), t("pin_set_done"));
        QVERIFY(services().appLock().hasPin());
        QVERIFY(!services().appLock().locked());
    }

    void rowActionLeftEarly_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("back button") << false;
        QTest::newRow("Escape") << true;
    }
    void rowActionLeftEarly()
    {
        QFETCH(bool, escape);
        m_fx.signIn();
        QVERIFY(m_fx.start());
        std::optional<bool> redraw;
        auto run = [](QQuickItem *context, std::optional<bool> *out) -> QCoro::Task<void> {
            *out = co_await openAppLock(services().appLock(), services().navigator(), context);
        };
        run(m_fx.view->rootObject(), &redraw);
        m_fx.settledTop();
        m_fx.typeText(QStringLiteral("111111"));
        if (escape)
            QTest::keyClick(m_fx.view.get(), Qt::Key_Escape);
        else
            m_fx.click(m_fx.find("back"));
        QTRY_VERIFY(redraw.has_value());
        // Leaving the flow by either way answers false and sets no PIN.
        QVERIFY(!*redraw);
        QVERIFY(!services().appLock().hasPin());
    }

    void sheet()
    {
        QVERIFY(openSheet());
        // No biometrics on this device: the switch stays off and disabled.
        QQuickItem *bioSwitch = m_fx.findAnywhere("bioSwitch");
        // setUp reports no biometrics present, so the row says they are unavailable and the switch
        // stays off and disabled.
        QTRY_COMPARE(m_fx.findAnywhere("bioRow")->property("subtitle").toString(), t("app_lock_unavailable"));
        QVERIFY(!bioSwitch->isEnabled());
        QVERIFY(!bioSwitch->property("checked").toBool());
        QCOMPARE(m_fx.findAnywhere("autoRow")->property("subtitle").toString(),
            t("app_lock_auto_min", {{QStringLiteral("n"), 1}}));
        QPointer<QObject> sheet = m_fx.findObject("appLockSheet");
        QTRY_COMPARE(sheet->property("opened").toBool(), true);

        // Change: the sheet makes way for the flow and comes back.
        m_fx.click(m_fx.findAnywhere("changeRow"));
        QTRY_VERIFY(m_fx.isPage(navKey().current(), "PinFlowScreen"));
        // The sheet is destroyed while the flow runs, so the QPointer empties.
        QTRY_VERIFY(!sheet);
        m_fx.settledTop();
        QTRY_VERIFY(m_fx.find("pinPad")->hasActiveFocus());
        // Changing the PIN asks for the current one, then the new one twice.
        m_fx.typeText(kPin);
        m_fx.typeText(QStringLiteral("654321"));
        m_fx.typeText(QStringLiteral("654321"));
        QTRY_COMPARE(navKey().depth(), 1);
        QTRY_VERIFY(m_fx.findObject("appLockSheet"));
        QTRY_COMPARE(m_fx.findObject("appLockSheet")->property("opened").toBool(), true);
        QCOMPARE(services().toasts().message(), t("saved"));
        // The sheet came back and is still open, so the row's coroutine has not answered.
        QVERIFY(!m_closed);
        QVERIFY(awaitTask(services().appLock().verify(QStringLiteral("654321"))));

        // The delay: the choice sheet, then the new label.
        m_fx.click(m_fx.findAnywhere("autoRow"));
        QTRY_VERIFY(m_fx.findAnywhere("optionList"));
        QQuickItem *list = m_fx.findAnywhere("optionList");
        QTRY_VERIFY(list->property("count").toInt() == 4);
        QTRY_VERIFY(m_fx.findObject("sheetPicker")->property("opened").toBool());
        // The first entry in the option list is clicked, and the test expects it to set zero
        // minutes.
        m_fx.click(list->childItems().first()->childItems().first());
        QTRY_COMPARE(services().appLock().autoLockMinutes(), 0);
        QTRY_COMPARE(m_fx.findAnywhere("autoRow")->property("subtitle").toString(), t("app_lock_auto_now"));
        QTRY_VERIFY(!m_fx.findObject("sheetPicker"));

        // Off: the flow, then the sheet closes for good.
        m_fx.click(m_fx.findAnywhere("offRow"));
        QTRY_VERIFY(m_fx.isPage(navKey().current(), "PinFlowScreen"));
        m_fx.settledTop();
        QTRY_VERIFY(m_fx.find("pinPad")->hasActiveFocus());
        // Switching the lock off asks for the current PIN once. The sheet then closes and the
        // coroutine answers.
        m_fx.typeText(QStringLiteral("654321"));
        QTRY_VERIFY(m_closed.has_value());
        QCOMPARE(navKey().depth(), 1);
        QTRY_VERIFY(!m_fx.findObject("appLockSheet"));
        QVERIFY(!services().appLock().hasPin());
        // The zero-minute delay stays after the PIN is removed.
        QCOMPARE(services().appLock().autoLockMinutes(), 0);
    }

    // The sheet's biometrics switch, pressed in the window: a granted prompt
    // switches it on (and a second press off), a refused one leaves it off.
    void sheetBioSwitch_data()
    {
        QTest::addColumn<bool>("granted");
        QTest::newRow("granted") << true;
        QTest::newRow("refused") << false;
    }
    void sheetBioSwitch()
    {
        QFETCH(bool, granted);
        // Biometrics are reported present, so the switch is enabled with an empty subtitle. answer
        // decides how the one prompt ends.
        m_fx.bio->present = true;
        m_fx.bio->answer = granted;
        QVERIFY(openSheet());
        QQuickItem *bioSwitch = m_fx.findAnywhere("bioSwitch");
        QTRY_VERIFY(bioSwitch->isEnabled());
        QCOMPARE(m_fx.findAnywhere("bioRow")->property("subtitle").toString(), QString());

        m_fx.click(bioSwitch);
        QTRY_COMPARE(m_fx.bio->reasons.size(), 1);
        QTRY_COMPARE(services().appLock().bioEnabled(), granted);
        QTRY_COMPARE(bioSwitch->property("checked").toBool(), granted);
        QCOMPARE(services().prefs().boolean(QStringLiteral("lock_bio")), granted);
        if (!granted)
            return;
        // Off needs no prompt; the row itself flips it too.
        m_fx.click(m_fx.findAnywhere("bioRow"));
        QTRY_VERIFY(!services().appLock().bioEnabled());
        QTRY_VERIFY(!bioSwitch->property("checked").toBool());
        // Switching off from the row raised no second prompt.
        QCOMPARE(m_fx.bio->reasons.size(), 1);
    }

private:
    quillory::test::RootFixture m_fx;
};

int main(int argc, char **argv)
{
    // The GUI application is needed because the tests show real windows.
    QGuiApplication app(argc, argv);
    initAppLibrary();
    TestLockRoot test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_lock_root.moc"
