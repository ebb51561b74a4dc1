// The phone build's provider sign-in, run here with a fake identity platform
// and the phone predicates switched on.
#include "app_services.h"
#include "signin_fixture.h"

#include "i18n.h"
#include "login_screen.h"
#include "platform_info.h"
#include "social_login.h"
#include "support/await_task.h"

#include "shorthands.h"
#include <QCoroTask>

using namespace quillory;
using quillory::test::SigninWorld;

namespace {

// Scripted identity platform: signIn logs the provider, throws the configured failure if one is
// set, and otherwise yields idToken, which may be empty; signOut only logs itself.
class FakeIdentityPlatform : public app::IdentityPlatform {
public:
    // Token that signIn hands back; an empty value makes the app see no identity token at all.
    QString idToken;
    // When set, signIn throws a copy of this error instead of returning the token.
    std::optional<app::SocialLoginError> failure;
    // Calls in the order they arrived, e.g. "signIn google" then "signOut", which signInOutcomes
    // compares as a whole list.
    QStringList calls;

    QCoro::Task<QString> signIn(QString provider) override
    {
        calls << QStringLiteral("signIn ") + provider;
        if (failure)
            throw *failure;
        co_return idToken;
    }
    QCoro::Task<void> signOut() override
    {
        calls << QStringLiteral("signOut");
        co_return;
    }
};

} // namespace

class TestSocialLogin : public QObject {
    Q_OBJECT
    std::shared_ptr<FakeIdentityPlatform> m_platform;

private slots:
    // English strings are loaded once, so the app::tr banners built in the data rows match what
    // the screen sets.
    void initTestCase() { app::services().i18n().load(QStringLiteral("en")); }
    void init()
    {
        // Each test starts as a non-Apple phone, which selects provider sign-in rather than the
        // browser flow.
        app::setPlatformOverride({.apple = false, .mobile = true, .desktop = false});
        m_platform = std::make_shared<FakeIdentityPlatform>();
        // A fresh fake per test gives an empty call log; cleanup unsets it and drops the override,
        // so the next test starts from the host's own predicates.
        app::services().socialLogin().setPlatform(m_platform);
    }
    void cleanup()
    {
        app::services().socialLogin().setPlatform(nullptr);
        app::resetPlatformOverride();
    }

    void phoneShowsThreeProviders()
    {
        app::LoginScreenState state;
        // Under the phone override the list holds exactly these three providers, in this order.
        QCOMPARE(state.providers(),
            (QStringList{QStringLiteral("google"), QStringLiteral("apple"), QStringLiteral("outlook")}));
        // Dropping the override changes what the same state object reports, so providers() reads
        // the predicates on each call; on the host only "browser" is left.
        app::resetPlatformOverride();
        QCOMPARE(state.providers(), QStringList{QStringLiteral("browser")});
    }

    void signInOutcomes_data()
    {
        QTest::addColumn<QString>("idToken");
        QTest::addColumn<int>("failSource"); // -1 = no platform failure
        QTest::addColumn<QString>("failCode");
        QTest::addColumn<bool>("canceled");
        QTest::addColumn<QString>("banner");
        QTest::addColumn<QStringList>("stack");
        const QStringList login{QStringLiteral("LoginScreen")};
        const QStringList shell{QStringLiteral("MainShell")};
        // An empty banner means no error text is expected; the stack is the page names the world
        // must end with.
        QTest::newRow("signed in") << "test:ann@example.com" << -1 << "" << false << "" << shell;
        // An account whose pending field is set ends on a PendingScreen pushed above the login
        // screen, not in the shell.
        QTest::newRow("pending account") << "test:pending@example.com" << -1 << "" << false << ""
                                         << QStringList{QStringLiteral("LoginScreen"), QStringLiteral("PendingScreen")};
        // No failure but an empty token: nothing is posted to the service, and the invalid-token
        // banner shows.
        QTest::newRow("no identity token")
            << "" << -1 << "" << false << app::tr(QStringLiteral("err_invalid_social_token")) << login;
        // No user was added for this address, so the service refuses the token and the generic
        // banner shows.
        QTest::newRow("service refuses") << "test:nobody@example.com" << -1 << "" << false
                                         << app::tr(QStringLiteral("err_generic")) << login;
        // A failure flagged as canceled, here from the Google picker, ends with no banner.
        QTest::newRow("picker cancelled")
            << "" << int(app::SocialLoginError::Source::GooglePicker) << "" << true << "" << login;
        QTest::newRow("google fails") << "" << int(app::SocialLoginError::Source::Google) << "" << false
                                      << app::tr(QStringLiteral("err_social")) << login;
        // This failure's canceled flag is false, yet the expected banner is empty, so the code
        // web-context-cancelled alone is treated as a cancel.
        QTest::newRow("platform cancelled") << "" << int(app::SocialLoginError::Source::IdentityPlatform)
                                            << "web-context-cancelled" << false << "" << login;
        // operation-not-allowed maps to the configuration banner, while any other platform code,
        // such as internal, gets the general social error.
        QTest::newRow("platform not set up")
            << "" << int(app::SocialLoginError::Source::IdentityPlatform) << "operation-not-allowed" << false
            << app::tr(QStringLiteral("err_social_config")) << login;
        QTest::newRow("platform other") << "" << int(app::SocialLoginError::Source::IdentityPlatform) << "internal"
                                        << false << app::tr(QStringLiteral("err_social")) << login;
    }
    void signInOutcomes()
    {
        QFETCH(QString, idToken);
        QFETCH(int, failSource);
        QFETCH(QString, failCode);
        QFETCH(bool, canceled);
        QFETCH(QString, banner);
        QFETCH(QStringList, stack);
        // The hook passed here installs this test's fake into the social login service for the
        // world being set up.
        SigninWorld world(test::screenUrl(QStringLiteral("login/LoginScreen.qml")),
            [this] { app::services().socialLogin().setPlatform(m_platform); });
        world.svc.addUser(QStringLiteral("ann@example.com"), QStringLiteral("password1"));
        // The id is kept so that the pending field can be set on this user alone.
        const QString pendingId = world.svc.addUser(QStringLiteral("pending@example.com"), QStringLiteral("password1"));
        world.svc.setUserField(pendingId, QStringLiteral("pending"), true);
        m_platform->idToken = idToken;
        // A failSource of -1 makes the fake return the token; any other value makes it throw an
        // error built from that source, the code and the canceled flag.
        if (failSource >= 0)
            m_platform->failure.emplace(app::SocialLoginError::Source(failSource), failCode, canceled);

        auto *state = world.stateOf<app::LoginScreenState>(world.top());
        QVERIFY(state);
        // Runs the whole Google attempt on the event loop before the banner and the pages are
        // checked.
        QCoro::waitFor(state->providerTask(QStringLiteral("google")));

        QCOMPARE(state->errorText(), banner);
        // QTRY because navigation may still settle after the task has ended.
        QTRY_COMPARE(world.pageNames(), stack);
        // The platform keeps no session once it has signed the user in.
        if (failSource < 0)
            QCOMPARE(m_platform->calls, (QStringList{QStringLiteral("signIn google"), QStringLiteral("signOut")}));
        const auto sent = world.svc.requests("POST", QStringLiteral("/api/auth/firebase"));
        // Exactly one POST is sent only when the platform returned a non-empty token; the
        // empty-token row and every failing row send none.
        QCOMPARE(sent.size(), failSource < 0 && !idToken.isEmpty() ? 1 : 0);
        if (!sent.isEmpty())
            QCOMPARE(sent[0].json().value(QStringLiteral("idToken")).toString(), idToken);
    }

    void unknownProviderIsAnArgumentError()
    {
        // An unknown provider name throws std::invalid_argument before the platform is reached,
        // which is why the call log checked next stays empty.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
            test::awaitTask(app::services().socialLogin().signIn(QStringLiteral("myspace"), app::services().api())));
        QVERIFY(m_platform->calls.isEmpty());
    }
};

QTEST_MAIN(TestSocialLogin)
#include "tst_social_login.moc"
