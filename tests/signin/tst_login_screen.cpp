// The sign-in screen against the fake service: what is sent, what is shown,
// where the user lands.
#include "app_services.h"
#include "signin_fixture.h"

#include "i18n.h"
#include "login_screen.h"

#include "shorthands.h"
#include <QCoroTask>

using namespace quillory;
using quillory::test::SigninWorld;

// Tests LoginScreenState by filling its fields, awaiting its coroutine tasks with QCoro::waitFor,
// and then checking the requests recorded by world.svc, the screen's error text and busy flag, the
// signed-in flag of the shared api service, and the page names on the stack. Most tests take the
// state from the top page of a fresh SigninWorld. The config tests instead build a standalone
// state next to a world made with an empty QString. initTestCase loads the English strings once,
// so app::tr gives the same texts the screen shows. The data-driven cases pair a _data function
// with QFETCH.
class TestLoginScreen : public QObject {
    Q_OBJECT

private:
    // Looks up the top page's state as a LoginScreenState. When the top page is something else
    // this returns null and logs the page names, so the caller's QVERIFY failure shows what was
    // actually on the stack.
    app::LoginScreenState *login(SigninWorld &world)
    {
        auto *state = world.stateOf<app::LoginScreenState>(world.top());
        if (!state)
            qWarning() << "pages:" << world.pageNames();
        return state;
    }

private slots:
    // Runs once before every test, so the app::tr texts in data rows and comparisons match what
    // the screens produce.
    void initTestCase() { app::services().i18n().load(QStringLiteral("en")); }

    void sendsTrimmedLowerEmailAndPasswordAsTyped()
    {
        SigninWorld world;
        // The user's stored email is already trimmed and lower-case, so sign-in only succeeds if
        // the screen normalises what is typed below.
        world.svc.addUser(QStringLiteral("ann@example.com"), QStringLiteral("secret pw "));
        auto *state = login(world);
        QVERIFY(state);
        state->setEmail(QStringLiteral("  Ann@Example.COM "));
        state->setPassword(QStringLiteral("secret pw "));
        QCoro::waitFor(state->signInTask());

        // requests filters the fake service's log by method and path. Exactly one login POST is
        // expected.
        const auto sent = world.svc.requests("POST", QStringLiteral("/api/auth/login"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].json().value(QStringLiteral("email")).toString(), QStringLiteral("ann@example.com"));
        QCOMPARE(sent[0].json().value(QStringLiteral("password")).toString(), QStringLiteral("secret pw "));
        // Signed in: the stack holds the main shell alone.
        QTRY_COMPARE(world.pageNames(), QStringList{QStringLiteral("MainShell")});
        // The sign-in must also reach the shared api service, not only the page stack.
        QVERIFY(app::services().api().signedIn());
    }

    // Each row is an HTTP status, the error code in the fake reply, and the banner expected on the
    // screen. Known codes map to their own strings, "network" gives err_network, and an unknown
    // code falls back to err_generic. pending_approval shows no banner and opens the waiting
    // screen instead.
    void failureCodes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("banner");
        QTest::newRow("wrong password") << 401 << "invalid_credentials" << app::tr(QStringLiteral("err_login"));
        QTest::newRow("too many") << 429 << "too_many_attempts" << app::tr(QStringLiteral("err_too_many"));
        QTest::newRow("other code: errText") << 500 << "network" << app::tr(QStringLiteral("err_network"));
        QTest::newRow("unknown code: generic") << 400 << "no_such_code" << app::tr(QStringLiteral("err_generic"));
        QTest::newRow("pending: no banner") << 403 << "pending_approval" << QString();
    }
    void failureCodes()
    {
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(QString, banner);
        SigninWorld world;
        // Makes the next login POST fail with this status and code instead of answering normally.
        world.svc.script("POST", QStringLiteral("/api/auth/login"), fake::Step::error(status, code));
        auto *state = login(world);
        QVERIFY(state);
        state->setEmail(QStringLiteral("a@b.c"));
        state->setPassword(QStringLiteral("whatever1"));
        QCoro::waitFor(state->signInTask());

        QCOMPARE(state->errorText(), banner);
        // After any failure the screen must be ready for another try, with busy cleared and no
        // session.
        QVERIFY(!state->busy());
        QVERIFY(!app::services().api().signedIn());
        if (code == QLatin1String("pending_approval")) {
            // The waiting screen lies above a sign-in screen that stays ready.
            QTRY_COMPARE(
                world.pageNames(), (QStringList{QStringLiteral("LoginScreen"), QStringLiteral("PendingScreen")}));
            // With no organisation involved, the waiting screen uses the plain pending_text
            // explanation.
            QCOMPARE(world.top()->property("explanation").toString(), app::tr(QStringLiteral("pending_text")));
        } else {
            QCOMPARE(world.pageNames(), QStringList{QStringLiteral("LoginScreen")});
        }
    }

    void replyWithoutTokenStaysWithError()
    {
        SigninWorld world;
        // A 200 reply that has a user but no token counts as a failure. The screen shows
        // err_generic and stays on the stack alone.
        world.svc.script("POST", QStringLiteral("/api/auth/login"), fake::Step::reply(200, R"({"user":{"id":"u1"}})"));
        auto *state = login(world);
        QVERIFY(state);
        state->setEmail(QStringLiteral("a@b.c"));
        // No password is set here; the test only cares about how the reply is handled.
        QCoro::waitFor(state->signInTask());
        QCOMPARE(state->errorText(), app::tr(QStringLiteral("err_generic")));
        QVERIFY(!app::services().api().signedIn());
        QCOMPARE(world.pageNames(), QStringList{QStringLiteral("LoginScreen")});
    }

    void secondPressWhileBusySendsNothing()
    {
        SigninWorld world;
        world.svc.addUser(QStringLiteral("a@b.c"), QStringLiteral("password1"));
        // The reply is held back for 200 ms, so the first task is still running when the second
        // press comes.
        world.svc.script("POST", QStringLiteral("/api/auth/login"), fake::Step::delay(200));
        auto *state = login(world);
        QVERIFY(state);
        state->setEmail(QStringLiteral("a@b.c"));
        state->setPassword(QStringLiteral("password1"));
        // The first task is kept but not awaited, so busy must already be true the moment it
        // starts.
        auto first = state->signInTask();
        QVERIFY(state->busy());
        QCoro::waitFor(state->signInTask()); // Enter again at once: returns without a request
        QCoro::waitFor(std::move(first));
        // Only one login POST went out, proving the second press was dropped while busy.
        QCOMPARE(world.svc.requests("POST", QStringLiteral("/api/auth/login")).size(), 1);
    }

    // Each row is the raw body of /api/auth/config and the expected visibility of the forgot and
    // register links. Only real JSON true counts: the string "true", a missing key and a
    // non-object body all leave the link hidden.
    void authConfig_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("forgot");
        QTest::addColumn<bool>("registration");
        QTest::newRow("forgot only") << QByteArray(R"({"forgot":true})") << true << false;
        QTest::newRow("both") << QByteArray(R"({"forgot":true,"register":true})") << true << true;
        QTest::newRow("text true is no boolean")
            << QByteArray(R"({"forgot":"true","register":"true"})") << false << false;
        QTest::newRow("not an object") << QByteArray("[true]") << false << false;
    }
    void authConfig()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, forgot);
        QFETCH(bool, registration);
        // The state is built directly rather than taken from a page; loadConfig is called on its
        // own.
        SigninWorld world(QString{});
        world.svc.script("GET", QStringLiteral("/api/auth/config"), fake::Step::reply(200, reply));
        app::LoginScreenState state;
        QCoro::waitFor(state.loadConfig());
        QCOMPARE(state.showForgot(), forgot);
        QCOMPARE(state.showRegister(), registration);
        // The config request goes out before sign-in, and it must carry neither an Authorization
        // header nor an X-Lang header.
        const auto sent = world.svc.requests("GET", QStringLiteral("/api/auth/config")).last();
        QVERIFY(!sent.hasHeader("Authorization"));
        QVERIFY(!sent.hasHeader("X-Lang"));
    }

    void failedConfigHidesBothSilently()
    {
        SigninWorld world(QString{});
        // The service would report both links as enabled, but the scripted 500 wins. A failed load
        // hides both links and leaves errorText empty, so the user sees no banner.
        world.svc.setAuthConfig(QJsonObject{{QStringLiteral("forgot"), true}, {QStringLiteral("register"), true}});
        world.svc.script("GET", QStringLiteral("/api/auth/config"), fake::Step::error(500, QStringLiteral("boom")));
        app::LoginScreenState fresh;
        QCoro::waitFor(fresh.loadConfig());
        QVERIFY(!fresh.showForgot());
        QVERIFY(!fresh.showRegister());
        QVERIFY(fresh.errorText().isEmpty());
    }
};

QTEST_MAIN(TestLoginScreen)
#include "tst_login_screen.moc"
