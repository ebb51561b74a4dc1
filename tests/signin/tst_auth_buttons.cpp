// The sign-in, registration and reset buttons pressed as a user presses them,
// against the fake service: a double press sends one request, the screen
// shows that it works until the answer comes, a failure shows its banner.
#include "app_services.h"
#include "signin_fixture.h"

#include "api_error.h"
#include "auth_nav.h"
#include "i18n.h"
#include "navigation.h"
#include "support/find_item.h"

#include "shorthands.h"
#include <QPointer>
#include <QSignalSpy>

using namespace quillory;
using quillory::test::findItem;
using quillory::test::SigninWorld;

namespace {
// The account used by every row. Rows other than registration add it to the fake before the screen
// is shown.
const QString kEmail = QStringLiteral("ann@example.com");
const QString kPassword = QStringLiteral("password1");
} // namespace

class TestAuthButtons : public QObject {
    Q_OBJECT

    // The screen named `screen` on top, its transition over, the window
    // taking input.
    static QQuickItem *show(SigninWorld &world, const QString &screen)
    {
        // LoginScreen is already the fixture's first page, so only the reset and registration
        // screens are pushed.
        if (screen == QLatin1String("ForgotScreen"))
            app::authnav::push(app::services().navigator(), app::Screen::Forgot);
        else if (screen == QLatin1String("RegisterScreen"))
            app::authnav::push(app::services().navigator(), app::Screen::Register);
        // Each wait allows 5 s. A null return makes the caller fail and print the page names.
        if (!QTest::qWaitFor([&] { return world.top() && world.top()->objectName() == screen; }, 5000))
            return nullptr;
        // Clicks and key presses only reach an active window.
        world.window->requestActivate();
        if (!QTest::qWaitForWindowActive(world.window.get()))
            return nullptr;
        // The top page's parent item reports `busy` while the stack animates. Waiting for it to
        // clear keeps a click from landing on a page that is still moving.
        if (!QTest::qWaitFor([&] { return !world.top()->parentItem()->property("busy").toBool(); }, 5000))
            return nullptr;
        return world.top();
    }

    // Waits until `item` stays put across a rendered frame: when the code
    // step shows, its field takes the focus and the frame scrolls to it.
    static bool settle(SigninWorld &world, QQuickItem *item)
    {
        // Each round asks for a frame and waits for the swap, then compares the item's scene
        // position with the previous one. Two equal readings count as settled. It gives up after
        // 100 frames or if no frame arrives within 2 s.
        QSignalSpy frames(world.window.get(), &QQuickWindow::frameSwapped);
        QPointF last = item->mapToScene(QPointF(0, 0));
        for (int i = 0; i < 100; ++i) {
            world.window->update();
            if (!frames.wait(2000))
                return false;
            const QPointF now = item->mapToScene(QPointF(0, 0));
            if (now == last)
                return true;
            last = now;
        }
        return false;
    }

    static void click(SigninWorld &world, QQuickItem *button)
    {
        // Clicks at the button's centre, mapped to scene coordinates because QTest takes window
        // points.
        const QPointF centre(button->width() / 2, button->height() / 2);
        QTest::mouseClick(world.window.get(), Qt::LeftButton, {}, button->mapToScene(centre).toPoint());
    }

    // Presses `button` as the row says: a click, or Enter in the password
    // field (the sign-in screen's shortcut for its button).
    static void press(SigninWorld &world, QQuickItem *page, QQuickItem *button, const QString &how)
    {
        if (how == QLatin1String("click")) {
            click(world, button);
            return;
        }
        // A failed QVERIFY here only returns from press; the test is still marked as failed.
        QQuickItem *field = findItem(page, QStringLiteral("password"));
        QVERIFY(field);
        field->forceActiveFocus();
        QTRY_VERIFY(field->hasActiveFocus());
        QTest::keyClick(world.window.get(), Qt::Key_Return);
    }

private slots:
    // English is loaded so the banners built in the data function match the texts the screens
    // show.
    void initTestCase() { app::services().i18n().load(QStringLiteral("en")); }

    void aDoublePressSendsOnce_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("inCodeStep"); // the code was sent already
        QTest::addColumn<QString>("button"); // its objectName
        QTest::addColumn<QString>("how"); // "click" or "enter"
        QTest::addColumn<QString>("path");
        // What makes the service refuse: "" (nothing), "taken" (the e-mail
        // has an account), "wrong code", "wrong password".
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("banner"); // shown after a refusal
        QTest::addColumn<QString>("landing"); // the top page after success ("": stays, code step)

        const QString shell = QStringLiteral("MainShell");
        const QString start = QStringLiteral("/api/auth/register/start");
        // The expected banners come from errText applied to these errors: 409 email_taken and 400
        // invalid_code.
        const QString taken = app::errText(app::ApiError(409, QStringLiteral("email_taken")));
        const QString wrongCode = app::errText(app::ApiError(400, QStringLiteral("invalid_code")));
        // Rows with an empty landing stay on their screen. With no fault the banner stays empty
        // and the code step is reached.
        QTest::newRow("register: send code") << "RegisterScreen" << false << "sendCode"
                                             << "click" << start << ""
                                             << ""
                                             << "";
        QTest::newRow("register: send code, e-mail taken") << "RegisterScreen" << false << "sendCode"
                                                           << "click" << start << "taken" << taken << "";
        QTest::newRow("register: resend") << "RegisterScreen" << true << "resend"
                                          << "click" << start << ""
                                          << ""
                                          << "";
        QTest::newRow("register: resend, e-mail taken meanwhile") << "RegisterScreen" << true << "resend"
                                                                  << "click" << start << "taken" << taken << "";
        // A landing of MainShell means the whole page list must become that one page, not
        // MainShell pushed on top.
        QTest::newRow("register: verify") << "RegisterScreen" << true << "verify"
                                          << "click"
                                          << "/api/auth/register/verify"
                                          << ""
                                          << "" << shell;
        QTest::newRow("register: verify, wrong code") << "RegisterScreen" << true << "verify"
                                                      << "click"
                                                      << "/api/auth/register/verify"
                                                      << "wrong code" << wrongCode << "";
        QTest::newRow("reset: send code") << "ForgotScreen" << false << "sendCode"
                                          << "click"
                                          << "/api/auth/forgot/start"
                                          << ""
                                          << ""
                                          << "";
        QTest::newRow("reset: resend") << "ForgotScreen" << true << "resend"
                                       << "click"
                                       << "/api/auth/forgot/start"
                                       << ""
                                       << ""
                                       << "";
        QTest::newRow("reset: set password") << "ForgotScreen" << true << "reset"
                                             << "click"
                                             << "/api/auth/forgot/verify"
                                             << ""
                                             << "" << shell;
        QTest::newRow("reset: set password, wrong code") << "ForgotScreen" << true << "reset"
                                                         << "click"
                                                         << "/api/auth/forgot/verify"
                                                         << "wrong code" << wrongCode << "";
        QTest::newRow("sign-in: button") << "LoginScreen" << false << "signIn"
                                         << "click"
                                         << "/api/auth/login"
                                         << ""
                                         << "" << shell;
        // The only row that presses Enter. Its banner text comes from tr(err_login) rather than
        // errText.
        QTest::newRow("sign-in: Enter, wrong password")
            << "LoginScreen" << false << "signIn"
            << "enter"
            << "/api/auth/login"
            << "wrong password" << app::tr(QStringLiteral("err_login")) << "";
    }
    void aDoublePressSendsOnce()
    {
        QFETCH(QString, screen);
        QFETCH(bool, inCodeStep);
        QFETCH(QString, button);
        QFETCH(QString, how);
        QFETCH(QString, path);
        QFETCH(QString, fault);
        QFETCH(QString, banner);
        QFETCH(QString, landing);
        // Each row gets a fresh world: a new fake service, new services and a new window.
        SigninWorld world;
        // Registration rows start with the e-mail free. The "taken" fault adds the account later,
        // after any code step.
        if (screen != QLatin1String("RegisterScreen"))
            world.svc.addUser(kEmail, kPassword);
        QQuickItem *page = show(world, screen);
        QVERIFY2(page, qPrintable(world.pageNames().join(u' ')));
        // The QPointer turns null if the state object is deleted, instead of dangling.
        QPointer<QObject> state = page->property("screenState").value<QObject *>();
        QVERIFY(state);
        // All fields are set on every screen. On a state that lacks one, setProperty only adds a
        // dynamic property.
        state->setProperty("name", QStringLiteral("Ann"));
        state->setProperty("email", kEmail);
        state->setProperty(
            "password", fault == QLatin1String("wrong password") ? QStringLiteral("wrong one") : kPassword);
        state->setProperty("newPassword", QStringLiteral("new password"));
        // Code-step rows reach that step with a real click on sendCode, wait for codeSent, then
        // type 123456.
        if (inCodeStep) {
            QQuickItem *send = findItem(page, QStringLiteral("sendCode"));
            QVERIFY(send);
            click(world, send);
            QTRY_VERIFY(state->property("codeSent").toBool());
            state->setProperty("code", QStringLiteral("123456"));
        }
        // Faults are set only after the code step, so the first send still succeeds. "wrong code"
        // makes the fake expect 654321, not the typed 123456.
        if (fault == QLatin1String("taken"))
            world.svc.addUser(kEmail, kPassword);
        else if (fault == QLatin1String("wrong code"))
            world.svc.setVerificationCode(QStringLiteral("654321"));

        QQuickItem *target = findItem(page, button);
        QVERIFY(target);
        // The button must be shown, enabled and still; otherwise the click could land where it was
        // a frame earlier.
        QTRY_VERIFY(target->isVisible() && target->isEnabled());
        QVERIFY(settle(world, target));
        // A count taken before the presses allows for requests already sent. For resend, the
        // code-step send already posted once, so before is 1 and exactly 2 are expected.
        const int before = world.svc.requests("POST", path).size();
        // The stall holds the answer, so the busy state can be checked while the request is open.
        world.svc.script("POST", path, fake::Step::stall()); // held until released

        // Two presses before any answer can arrive.
        press(world, page, target, how);
        press(world, page, target, how); // at once again
        QVERIFY(world.svc.waitForRequestsOnLoop("POST", path, before + 1, 5000));
        // It shows that it works: a spinner on its button, or a plain link
        // that cannot be pressed; a press now does nothing either.
        QVERIFY(state->property("busy").toBool());
        // Resend is a link, so it shows as disabled; the other buttons show `busy` (a spinner).
        if (button == QLatin1String("resend"))
            QVERIFY(!target->isEnabled());
        else
            QVERIFY(target->property("busy").toBool());
        // A third press during the request; the final count proves it sent nothing.
        press(world, page, target, how);

        world.svc.releaseStalls();
        if (!landing.isEmpty()) {
            // On success, the stack holds only the landing page.
            QTRY_COMPARE(world.pageNames(), QStringList{landing});
        } else {
            // On a refusal or a plain send, busy clears, the button can be pressed again, the
            // screen stays on top, and errorText equals the row's banner ("" when there is no
            // fault).
            QTRY_VERIFY(!state->property("busy").toBool());
            QTRY_VERIFY(target->isEnabled() && !target->property("busy").toBool());
            QCOMPARE(world.pageNames().last(), screen);
            QCOMPARE(state->property("errorText").toString(), banner);
            QQuickItem *shown = findItem(page, QStringLiteral("errorBanner"));
            QVERIFY(shown);
            QCOMPARE(shown->isVisible(), !banner.isEmpty());
            // codeSent is false only when the first send was refused, which is the "send code,
            // e-mail taken" row.
            if (screen != QLatin1String("LoginScreen"))
                QVERIFY(state->property("codeSent").toBool() == (inCodeStep || banner.isEmpty()));
        }
        // Three presses, one request.
        QCOMPARE(world.svc.requests("POST", path).size(), before + 1);
    }
};

QTEST_MAIN(TestAuthButtons)
#include "tst_auth_buttons.moc"
