// What a user sees before signing in: the onboarding slides, the sign-in
// screen with a wrong password, and the registration with its code step, in
// Thai and English.
#include "app_world.h"
#include "shorthands.h"

using namespace quillory::app;
using namespace quillory::test;

class TestScenarioEntry : public QObject {
    Q_OBJECT

private slots:
    void onboarding_data() { addLanguageRows(); }
    void onboarding()
    {
        QFETCH(QString, lang);
        // The prepare step runs after the constructor has set the onboarded flag, so removing it
        // here brings the slides back at start-up. Passing false for signedIn stores no token, so
        // the constructor does not wait for MainShell.
        AppWorld w(
            lang, [] { services().prefs().remove(QStringLiteral("onboarded_v1")); }, false);
        QVERIFY(w.started);
        QTRY_VERIFY(AppWorld::topIs("OnboardingScreen"));
        QVERIFY(w.settle());
        // Each of the three slides is photographed and checked before "next" moves on. The last
        // check then covers whatever the third press leads to.
        for (int slide = 0; slide < 3; ++slide) {
            w.snap(QStringLiteral("onboarding-%1-%2").arg(lang).arg(slide));
            QVERIFY_LAYOUT(w.window());
            QVERIFY(w.click(QStringLiteral("next")));
            QVERIFY(w.settle());
        }
        QVERIFY_LAYOUT(w.window());
    }

    void signIn_data() { addLanguageRows(); }
    void signIn()
    {
        QFETCH(QString, lang);
        // With no token stored, start-up lands on the login screen and not on the shell.
        AppWorld w(lang, {}, false);
        QVERIFY(w.started);
        QTRY_VERIFY(AppWorld::topIs("LoginScreen"));
        QVERIFY(w.settle());
        w.snap(QStringLiteral("login-") + lang);
        QVERIFY_LAYOUT(w.window());
        QVERIFY(w.click(QStringLiteral("email")));
        // Keys are sent one character at a time through toLatin1, so only Latin-1 text can be
        // typed this way.
        for (const QChar c : QStringLiteral("demo@quillory.local"))
            QTest::keyClick(w.window(), c.toLatin1());
        QVERIFY(w.click(QStringLiteral("password")));
        for (const QChar c : QStringLiteral("wrong-one"))
            QTest::keyClick(w.window(), c.toLatin1());
        // The demo account is seeded with "demo1234", so this password fails and the server's
        // error banner must show.
        QVERIFY(w.click(QStringLiteral("signIn")));
        QVERIFY(w.waitFor(QStringLiteral("errorBanner")));
        QVERIFY(w.settle());
        w.snap(QStringLiteral("login-error-") + lang);
        QVERIFY_LAYOUT(w.window());
    }

    // The code step shows the code field with its hint while it has the focus.
    void register__data() { addLanguageRows(); }
    void register_()
    {
        QFETCH(QString, lang);
        AppWorld w(lang, {}, false);
        QVERIFY(w.started);
        QTRY_VERIFY(AppWorld::topIs("LoginScreen"));
        QVERIFY(w.clickText(quillory::app::tr(QStringLiteral("register"))));
        QTRY_VERIFY(AppWorld::topIs("RegisterScreen"));
        QVERIFY(w.settle());
        w.snap(QStringLiteral("register-") + lang);
        QVERIFY_LAYOUT(w.window());
        // The form's values are set directly on the screen's state object instead of being typed,
        // which keeps the test short.
        QObject *state = AppWorld::top()->property("screenState").value<QObject *>();
        QVERIFY(state);
        state->setProperty("name", QStringLiteral("Ann"));
        state->setProperty("email", QStringLiteral("ann@example.com"));
        state->setProperty("password", QStringLiteral("secret-123"));
        QVERIFY(w.click(QStringLiteral("sendCode")));
        // The code step only follows once the fake service has received one POST to the start of
        // registration.
        QVERIFY(w.svc.waitForRequestsOnLoop("POST", QStringLiteral("/api/auth/register/start"), 1));
        QQuickItem *hint = w.waitFor(QStringLiteral("otpHint"));
        QVERIFY(hint);
        QQuickItem *field = w.find(QStringLiteral("otp"));
        QVERIFY(field);
        QTRY_VERIFY(field->hasActiveFocus());
        QVERIFY(hint->isVisible());
        QVERIFY(w.settle());
        w.snap(QStringLiteral("register-code-") + lang);
        QVERIFY_LAYOUT(w.window());
        // A single typed digit is enough to hide the hint.
        QTest::keyClick(w.window(), '1');
        QTRY_VERIFY(!hint->isVisible());
    }
};

QTEST_MAIN(TestScenarioEntry)
#include "tst_scenario_entry.moc"
