// Registration, password reset and the waiting-for-approval screen against
// the fake service.
#include "app_services.h"
#include "signin_fixture.h"

#include "auth_nav.h"
#include "auth_rules.h"
#include "forgot_screen.h"
#include "i18n.h"
#include "login_screen.h"
#include "navigation.h"
#include "register_screen.h"

#include "shorthands.h"
#include <QCoroTask>
#include <QSignalSpy>

using namespace quillory;
using quillory::test::screenUrl;
using quillory::test::SigninWorld;

// Tests RegisterScreenState and ForgotScreenState, which share EmailCodeFlow's two steps: first
// send a code to an email, then submit that code to verify a registration or set a new password. A
// state is either built directly next to a SigninWorld made with an empty QString, or opened above
// the sign-in screen through authnav::push and taken from the top page. sendCode and finish use
// qobject_cast to pick the right subclass call at run time. control searches the QML item tree for
// a visible, pressable button by its text. The checks cover trimming and lower-casing, input
// rules, which edits clear an error, where verify lands, double presses, and screens deleted while
// their request runs.
class TestRegisterForgot : public QObject {
    Q_OBJECT

    // Sign-in screen with `screen` pushed above it, as its link does.
    template <typename T> T *open(SigninWorld &world, const QString &screen)
    {
        // Any name other than "ForgotScreen" opens the registration screen.
        app::authnav::push(app::services().navigator(),
            screen == QLatin1String("ForgotScreen") ? app::Screen::Forgot : app::Screen::Register);
        // Waits up to 5 seconds for the pushed page to appear above the sign-in screen. On timeout
        // it returns null, so the caller's QVERIFY fails.
        if (!QTest::qWaitFor([&] { return world.pages().size() == 2; }, 5000))
            return nullptr;
        return world.stateOf<T>(world.top());
    }

    // The visible control on `root` that shows `text` and can be pressed.
    static QQuickItem *control(QQuickItem *root, const QString &text)
    {
        // Searches depth first. An invisible item is skipped together with everything under it, so
        // a hidden step's buttons are never matched.
        for (QQuickItem *child : root->childItems()) {
            if (!child->isVisible())
                continue;
            // Matching text alone is not enough: the item must also have a clicked() signal, which
            // filters out labels.
            if (child->property("text").toString() == text && child->metaObject()->indexOfSignal("clicked()") >= 0)
                return child;
            if (QQuickItem *found = control(child, text))
                return found;
        }
        return nullptr;
    }

    static QCoro::Task<> sendCode(app::EmailCodeFlow *state)
    {
        // Registration has its own sendCodeTask; any other flow is handled as a ForgotScreenState.
        if (auto *registration = qobject_cast<app::RegisterScreenState *>(state))
            return registration->sendCodeTask();
        return qobject_cast<app::ForgotScreenState *>(state)->sendCodeTask();
    }

    // The code step's button: verify a registration, or set the new password.
    static QCoro::Task<> finish(app::EmailCodeFlow *state)
    {
        if (auto *registration = qobject_cast<app::RegisterScreenState *>(state))
            return registration->verifyTask();
        return qobject_cast<app::ForgotScreenState *>(state)->resetTask();
    }

private slots:
    void initTestCase() { app::services().i18n().load(QStringLiteral("en")); }

    // Only ASCII digits survive, and at most six are kept. For example, "1 2 3 4 5 6 7" holds
    // seven digits but keeps "123456". Non-ASCII digits such as Thai numerals are dropped like
    // letters.
    void otpField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("pasted with blanks") << "1 2 3 4 5 6 7"
                                            << "123456";
        QTest::newRow("letters dropped") << "a1b2-c3"
                                         << "123";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("Thai digits are no ASCII digits") << "๑๒๓456"
                                                         << "456";
    }
    void otpField()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        // The static rule and the code property setter must filter the same way.
        QCOMPARE(app::AuthRules::otpDigits(typed), kept);
        app::RegisterScreenState state;
        state.setProperty("code", typed);
        QCOMPARE(state.code(), kept);
    }

    // The password rule counts characters including blanks: eight spaces pass, seven characters
    // fail. The name is checked after trimming. The email only needs an @. An organisation name is
    // required only for the "org" type.
    void registerInputChecks_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("orgName");
        QTest::addColumn<QString>("error"); // "" = the request goes out
        QTest::newRow("8 spaces are long enough") << "personal"
                                                  << "Ann"
                                                  << "ann@example.com"
                                                  << "        "
                                                  << ""
                                                  << "";
        QTest::newRow("7 characters are not") << "personal"
                                              << "Ann"
                                              << "ann@example.com"
                                              << "1234567"
                                              << ""
                                              << "err_password_too_short";
        QTest::newRow("blank name") << "personal"
                                    << "   "
                                    << "ann@example.com"
                                    << "password1"
                                    << ""
                                    << "err_invalid_input";
        QTest::newRow("e-mail without @") << "personal"
                                          << "Ann"
                                          << "ann.example.com"
                                          << "password1"
                                          << ""
                                          << "err_invalid_input";
        QTest::newRow("org without a name") << "org"
                                            << "Ann"
                                            << "ann@example.com"
                                            << "password1"
                                            << "  "
                                            << "err_org_name_required";
        QTest::newRow("personal skips the org check") << "personal"
                                                      << "Ann"
                                                      << "ann@example.com"
                                                      << "password1"
                                                      << ""
                                                      << "";
    }
    void registerInputChecks()
    {
        QFETCH(QString, type);
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, orgName);
        QFETCH(QString, error);
        SigninWorld world(QString{});
        app::RegisterScreenState state;
        state.setAccountType(type);
        state.setProperty("name", name);
        state.setProperty("email", email);
        state.setProperty("password", password);
        state.setProperty("orgName", orgName);
        // The checks run before any request. If one fails, nothing is posted, errorText is set and
        // codeSent stays false.
        QCoro::waitFor(state.sendCodeTask());

        const auto sent = world.svc.requests("POST", QStringLiteral("/api/auth/register/start"));
        if (error.isEmpty()) {
            QCOMPARE(sent.size(), 1);
            // The password is sent unchanged, even when it is all spaces.
            QCOMPARE(sent[0].json().value(QStringLiteral("password")).toString(), password);
            QVERIFY(state.codeSent());
            QVERIFY(state.errorText().isEmpty());
        } else {
            QCOMPARE(sent.size(), 0);
            QCOMPARE(state.errorText(), app::tr(error));
            QVERIFY(!state.codeSent());
        }
    }

    void registerSendsNormalisedDetails()
    {
        SigninWorld world(QString{});
        app::RegisterScreenState state;
        // The organisation name typed in org mode is still sent after switching back to personal,
        // trimmed to "Acme Ltd".
        state.setAccountType(QStringLiteral("org"));
        state.setProperty("orgName", QStringLiteral("  Acme Ltd "));
        state.setAccountType(QStringLiteral("personal")); // the typed name still goes
        state.setProperty("name", QStringLiteral(" Ann "));
        state.setProperty("email", QStringLiteral("  Ann@Example.COM "));
        state.setProperty("password", QStringLiteral(" pass word "));
        QCoro::waitFor(state.sendCodeTask());

        const QJsonObject body = world.svc.requests("POST", QStringLiteral("/api/auth/register/start")).value(0).json();
        QCOMPARE(body.value(QStringLiteral("name")).toString(), QStringLiteral("Ann"));
        QCOMPARE(body.value(QStringLiteral("email")).toString(), QStringLiteral("ann@example.com"));
        QCOMPARE(body.value(QStringLiteral("password")).toString(), QStringLiteral(" pass word "));
        QCOMPARE(body.value(QStringLiteral("orgName")).toString(), QStringLiteral("Acme Ltd"));
        QCOMPARE(body.value(QStringLiteral("type")).toString(), QStringLiteral("personal"));
        QCOMPARE(state.subtitle(),
            app::tr(QStringLiteral("otp_sent"), {{QStringLiteral("e"), QStringLiteral("ann@example.com")}}));
    }

    // An empty reply lets the fake service answer with its own session, which lands on MainShell
    // signed in. A pending reply puts PendingScreen above the sign-in screen. Its text depends on
    // the reply: orgPending true gives pending_text_org_request, false gives pending_text_org, and
    // no org gives pending_text, with o filled with the org name.
    void verifyLandsWhereTheReplySays_data()
    {
        QTest::addColumn<QByteArray>("reply"); // "" = the service's own session
        QTest::addColumn<QStringList>("stack");
        QTest::addColumn<QString>("explanation");
        QTest::newRow("signed in") << QByteArray() << QStringList{QStringLiteral("MainShell")} << QString();
        QTest::newRow("org request pending")
            << QByteArray(R"({"pending":true,"org":"Acme","orgPending":true})")
            << QStringList{QStringLiteral("LoginScreen"), QStringLiteral("PendingScreen")}
            << app::tr(QStringLiteral("pending_text_org_request"), {{QStringLiteral("o"), QStringLiteral("Acme")}});
        QTest::newRow("waiting for the org")
            << QByteArray(R"({"pending":true,"org":"Acme","orgPending":false})")
            << QStringList{QStringLiteral("LoginScreen"), QStringLiteral("PendingScreen")}
            << app::tr(QStringLiteral("pending_text_org"), {{QStringLiteral("o"), QStringLiteral("Acme")}});
        QTest::newRow("pending without org")
            << QByteArray(R"({"pending":true})")
            << QStringList{QStringLiteral("LoginScreen"), QStringLiteral("PendingScreen")}
            << app::tr(QStringLiteral("pending_text"));
    }
    void verifyLandsWhereTheReplySays()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, stack);
        QFETCH(QString, explanation);
        SigninWorld world;
        // Only pending rows script a reply; the signed-in row relies on the service's default
        // answer.
        if (!reply.isEmpty())
            world.svc.script("POST", QStringLiteral("/api/auth/register/verify"), fake::Step::reply(200, reply));
        auto *state = open<app::RegisterScreenState>(world, QStringLiteral("RegisterScreen"));
        QVERIFY(state);
        state->setProperty("name", QStringLiteral("Ann"));
        state->setProperty("email", QStringLiteral("Ann@Example.com "));
        state->setProperty("password", QStringLiteral("password1"));
        QCoro::waitFor(state->sendCodeTask());
        QVERIFY(state->codeSent());
        state->setCode(QStringLiteral("123456"));
        QCoro::waitFor(state->verifyTask());

        QTRY_COMPARE(world.pageNames(), stack);
        if (!explanation.isEmpty())
            QCOMPARE(world.top()->property("explanation").toString(), explanation);
        const auto sent = world.svc.requests("POST", QStringLiteral("/api/auth/register/verify"));
        QCOMPARE(sent.value(0).json().value(QStringLiteral("email")).toString(), QStringLiteral("ann@example.com"));
        // Only the default reply signs in; every pending outcome leaves no session.
        QCOMPARE(app::services().api().signedIn(), reply.isEmpty());
    }

    void wrongCodeStaysInCodeStep()
    {
        SigninWorld world(QString{});
        app::RegisterScreenState state;
        state.setProperty("name", QStringLiteral("Ann"));
        state.setProperty("email", QStringLiteral("ann@example.com"));
        state.setProperty("password", QStringLiteral("password1"));
        QCoro::waitFor(state.sendCodeTask());
        // An empty code is not checked on the client. The service rejects it, and the flow stays
        // in the code step with an error.
        state.setCode(QString()); // an empty code still goes; the service says no
        QCoro::waitFor(state.verifyTask());
        QCOMPARE(world.svc.requests("POST", QStringLiteral("/api/auth/register/verify")).size(), 1);
        QVERIFY(state.codeSent());
        QVERIFY(!state.errorText().isEmpty());
        QVERIFY(!app::services().api().signedIn());
        // A reason from the service is not a field's message: it stays while typing.
        const QString reason = state.errorText();
        state.setCode(QStringLiteral("123"));
        // Typing a new code does not clear an error that came from the service.
        QCOMPARE(state.errorText(), reason);
    }

    void resetLeavesOnlyTheShell()
    {
        SigninWorld world;
        world.svc.addUser(QStringLiteral("ann@example.com"), QStringLiteral("old password"));
        auto *state = open<app::ForgotScreenState>(world, QStringLiteral("ForgotScreen"));
        QVERIFY(state);
        // The leading blank and capitals are normalised, which the otp_sent_if subtitle shows.
        state->setProperty("email", QStringLiteral(" ANN@example.com"));
        QCoro::waitFor(state->sendCodeTask());
        QVERIFY(state->codeSent());
        QCOMPARE(state->subtitle(),
            app::tr(QStringLiteral("otp_sent_if"), {{QStringLiteral("e"), QStringLiteral("ann@example.com")}}));
        state->setCode(QStringLiteral("123456"));
        // Seven characters fail the length rule before any request goes out, so no verify POST is
        // recorded.
        state->setProperty("newPassword", QStringLiteral("1234567"));
        QCoro::waitFor(state->resetTask());
        QCOMPARE(state->errorText(), app::tr(QStringLiteral("err_password_too_short")));
        QCOMPARE(world.svc.requests("POST", QStringLiteral("/api/auth/forgot/verify")).size(), 0);

        // Nine characters with a trailing blank are sent as typed. On success the stack is
        // replaced by MainShell alone.
        state->setProperty("newPassword", QStringLiteral("new pass "));
        QCoro::waitFor(state->resetTask());
        QTRY_COMPARE(world.pageNames(), QStringList{QStringLiteral("MainShell")});
        const QJsonObject body = world.svc.requests("POST", QStringLiteral("/api/auth/forgot/verify")).value(0).json();
        QCOMPARE(body.value(QStringLiteral("newPassword")).toString(), QStringLiteral("new pass "));
        QVERIFY(app::services().api().signedIn());
    }

    void resetOfPendingAccountShowsPending()
    {
        SigninWorld world;
        world.svc.script(
            "POST", QStringLiteral("/api/auth/forgot/verify"), fake::Step::reply(200, R"({"pending":true})"));
        auto *state = open<app::ForgotScreenState>(world, QStringLiteral("ForgotScreen"));
        QVERIFY(state);
        state->setProperty("email", QStringLiteral("ann@example.com"));
        QCoro::waitFor(state->sendCodeTask());
        state->setProperty("newPassword", QStringLiteral("password1"));
        QCoro::waitFor(state->resetTask());
        QTRY_COMPARE(world.pageNames(), (QStringList{QStringLiteral("LoginScreen"), QStringLiteral("PendingScreen")}));

        // Back to the sign-in screen.
        QMetaObject::invokeMethod(world.top(), "backToLogin");
        QTRY_COMPARE(world.pageNames(), QStringList{QStringLiteral("LoginScreen")});
    }

    void forgotNeedsAnAt()
    {
        SigninWorld world(QString{});
        app::ForgotScreenState state;
        // "nobody" has no @, so the input check stops the start request.
        state.setProperty("email", QStringLiteral("nobody"));
        QCoro::waitFor(state.sendCodeTask());
        QCOMPARE(state.errorText(), app::tr(QStringLiteral("err_invalid_input")));
        QCOMPARE(world.svc.requests("POST", QStringLiteral("/api/auth/forgot/start")).size(), 0);
    }

    // Each row names a property and a value. Setting any of them, the account type included, must
    // clear the input error.
    void registerInputErrorGoesWhenAFieldChanges_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("name") << "name" << QVariant(QStringLiteral("Ann"));
        QTest::newRow("e-mail") << "email" << QVariant(QStringLiteral("ann@example.com"));
        QTest::newRow("password") << "password" << QVariant(QStringLiteral("password1"));
        QTest::newRow("organisation") << "orgName" << QVariant(QStringLiteral("Acme"));
        QTest::newRow("account type") << "accountType" << QVariant(QStringLiteral("org"));
    }
    void registerInputErrorGoesWhenAFieldChanges()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        SigninWorld world(QString{});
        app::RegisterScreenState state;
        // With every field empty the check fails with err_invalid_input.
        QCoro::waitFor(state.sendCodeTask()); // everything empty
        QCOMPARE(state.errorText(), app::tr(QStringLiteral("err_invalid_input")));
        QSignalSpy spy(&state, &app::RegisterScreenState::errorTextChanged);
        state.setProperty(field.toLatin1(), value);
        QVERIFY(state.errorText().isEmpty());
        // The error clears with exactly one errorTextChanged signal.
        QCOMPARE(spy.size(), 1);
    }

    // Each row gives the screen, whether to reach the code step first, the button label key and
    // the start path. Resending in the code step goes to the same start path as the first send.
    void aDoublePressSendsOnce_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("inCodeStep");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("path");
        QTest::newRow("register: send code")
            << "RegisterScreen" << false << "send_code" << QStringLiteral("/api/auth/register/start");
        QTest::newRow("register: resend")
            << "RegisterScreen" << true << "resend_code" << QStringLiteral("/api/auth/register/start");
        QTest::newRow("reset: send code")
            << "ForgotScreen" << false << "send_code" << QStringLiteral("/api/auth/forgot/start");
        QTest::newRow("reset: resend") << "ForgotScreen" << true << "resend_code"
                                       << QStringLiteral("/api/auth/forgot/start");
    }
    void aDoublePressSendsOnce()
    {
        QFETCH(QString, screen);
        QFETCH(bool, inCodeStep);
        QFETCH(QString, button);
        QFETCH(QString, path);
        SigninWorld world;
        if (screen == QLatin1String("ForgotScreen"))
            world.svc.addUser(QStringLiteral("ann@example.com"), QStringLiteral("old password"));
        // The state is held in a QPointer because it may be destroyed while the test runs; later
        // checks allow for a null state.
        QPointer<app::EmailCodeFlow> state = open<app::EmailCodeFlow>(world, screen);
        QVERIFY(state);
        // setProperty on a name the class does not declare only adds a dynamic property, so one
        // loop fills the fields of both screens.
        for (const char *field : {"name", "password", "newPassword"})
            state->setProperty(field, QStringLiteral("password1"));
        state->setProperty("email", QStringLiteral("ann@example.com"));
        if (inCodeStep) {
            QCoro::waitFor(sendCode(state));
            QVERIFY(state->codeSent());
            state->setCode(QStringLiteral("123456"));
        }
        // The label shown depends on the step: send_code before the code step, resend_code after
        // it.
        QVERIFY(this->control(world.top(), app::tr(button)));
        // Counts the sends made so far, including the one from reaching the code step, so only the
        // double press is measured.
        const int before = world.svc.requests("POST", path).size();
        // The reply is delayed by 300 ms, so the second press arrives while the first is still
        // busy.
        world.svc.script("POST", path, fake::Step::delay(300));

        auto first = sendCode(state);
        QVERIFY(state->busy());
        QCoro::waitFor(sendCode(state)); // pressed again at once: no second request
        QCoro::waitFor(std::move(first));
        // Waits until the first request has finished, or until the screen is gone.
        QTRY_VERIFY(!state || !state->busy());
        QCOMPARE(world.svc.requests("POST", path).size(), before + 1);
        if (state)
            QVERIFY2(state->errorText().isEmpty(), qPrintable(state->errorText()));
    }

    // The user leaves while a request runs: its answer touches nothing.
    void aScreenClosedMidRequestIsLeftAlone_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("inCodeStep");
        QTest::addColumn<QString>("path");
        QTest::newRow("register: send code") << "RegisterScreen" << false << "/api/auth/register/start";
        QTest::newRow("register: verify") << "RegisterScreen" << true << "/api/auth/register/verify";
        QTest::newRow("reset: send code") << "ForgotScreen" << false << "/api/auth/forgot/start";
        QTest::newRow("reset: set password") << "ForgotScreen" << true << "/api/auth/forgot/verify";
    }
    void aScreenClosedMidRequestIsLeftAlone()
    {
        QFETCH(QString, screen);
        QFETCH(bool, inCodeStep);
        QFETCH(QString, path);
        // States are created with new and never pushed, so the stack keeps only its Blank page.
        SigninWorld world(QString{});
        world.svc.addUser(QStringLiteral("ann@example.com"), QStringLiteral("old password"));
        QPointer<app::EmailCodeFlow> state;
        if (screen == QLatin1String("RegisterScreen"))
            state = new app::RegisterScreenState;
        else
            state = new app::ForgotScreenState;
        state->setProperty("name", QStringLiteral("Bob"));
        state->setProperty("email", QStringLiteral("bob@example.com"));
        // A reset needs the registered user's email, so this overrides the registration address
        // set above.
        if (screen == QLatin1String("ForgotScreen"))
            state->setProperty("email", QStringLiteral("ann@example.com"));
        for (const char *field : {"password", "newPassword"})
            state->setProperty(field, QStringLiteral("password1"));
        if (inCodeStep) {
            QCoro::waitFor(sendCode(state));
            QVERIFY(state->codeSent());
            state->setCode(QStringLiteral("123456"));
        }
        // stall holds the reply until releaseStalls, leaving the request open while the state is
        // deleted.
        world.svc.script("POST", path, fake::Step::stall());
        auto running = inCodeStep ? finish(state) : sendCode(state);
        // The request must actually reach the service before the state is deleted; otherwise the
        // test would not cover a reply arriving for a deleted screen.
        QVERIFY(world.svc.waitForRequestsOnLoop("POST", path, 1, 5000));
        delete state.data();
        world.svc.releaseStalls();
        // The task must finish without touching the deleted state, and the stack must stay as it
        // was.
        QCoro::waitFor(std::move(running));
        QVERIFY(!state);
        // A success no longer leads anywhere: the screen that asked is gone.
        QCOMPARE(world.pageNames(), QStringList{QStringLiteral("Blank")});
    }

    void forgotInputErrorGoesWhenAFieldChanges()
    {
        SigninWorld world(QString{});
        app::ForgotScreenState state;
        QCoro::waitFor(state.sendCodeTask());
        QVERIFY(!state.errorText().isEmpty());
        // "ann@" contains an @, and any edit to the email clears the error anyway.
        state.setProperty("email", QStringLiteral("ann@"));
        QVERIFY(state.errorText().isEmpty());

        // With no new password set, the reset fails the length check.
        QCoro::waitFor(state.resetTask()); // no password yet
        QCOMPARE(state.errorText(), app::tr(QStringLiteral("err_password_too_short")));
        state.setProperty("newPassword", QStringLiteral("x"));
        QVERIFY(state.errorText().isEmpty());
        // "x" is still too short, so the error comes back; editing the code then clears it again.
        QCoro::waitFor(state.resetTask());
        QVERIFY(!state.errorText().isEmpty());
        state.setCode(QStringLiteral("12"));
        QVERIFY(state.errorText().isEmpty());
    }
};

QTEST_MAIN(TestRegisterForgot)
#include "tst_register_forgot.moc"
