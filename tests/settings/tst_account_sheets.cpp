// The profile, password and account deletion sheets' states against the
// fake service: what each sends, what it refuses to send, and where a
// failure shows.
#include "account_sheets.h"
#include "api.h"
#include "app_services.h"
#include "i18n.h"
#include "prefs.h"
#include "support/fake_secret_store.h"

#include "events/events_fixture.h"
#include "tasks/toast_probe.h"

#include "shorthands.h"
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace quillory::app;
using quillory::test::awaitTask;
using quillory::test::EventsFixture;
using quillory::test::ToastProbe;

// Each test gets a new fixture with a signed-in user, so requests, tokens and the stored user
// never leak from one test into the next.
class TestAccountSheets : public QObject {
    Q_OBJECT

    std::unique_ptr<EventsFixture> fx;
    ToastProbe toasts;

    // Signs in again with a stored user record that is `user` as written
    // (so that keys the service always sends can be left out).
    void restoreWithUser(const QJsonObject &user)
    {
        // The store's state is shared, so the token put in here is the one the new API reads when
        // it restores.
        auto secrets = std::make_shared<quillory::test::FakeSecretStore::State>();
        secrets->values.insert(QStringLiteral("token"), fx->service.issueToken(fx->userId));
        // The user record is written as compact JSON under the prefs key that restore reads back,
        // so a key left out of `user` stays absent after sign-in.
        services().prefs().set(
            QStringLiteral("user"), QString::fromUtf8(QJsonDocument(user).toJson(QJsonDocument::Compact)));
        services().setApi(quillory::app::services().makeApi(
            fx->service.origin(), std::make_unique<quillory::test::FakeSecretStore>(secrets)));
        awaitTask(services().api().restore());
        QVERIFY(services().api().signedIn());
        // The log is cleared after the restore, so each test counts only the requests the sheet
        // sends.
        fx->service.clearLog();
    }

private slots:
    // English is loaded once, so the error texts compared below match the tr() lookups.
    void initTestCase() { services().i18n().load(QStringLiteral("en")); }
    void init()
    {
        fx = std::make_unique<EventsFixture>();
        // The toast probe is reset with the fixture, so a toast from an earlier test never
        // satisfies a check in this one.
        toasts.reset();
    }
    void cleanup() { fx.reset(); }

    void password_data()
    {
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("error");
        // Seven characters fail the length rule before any request is sent, even though both
        // fields match.
        QTest::newRow("7 characters, confirmed") << "abcdefg"
                                                 << "abcdefg"
                                                 << "err_password_too_short";
        QTest::newRow("8 characters") << "abcdefgh"
                                      << "abcdefgh"
                                      << "";
        // The emoji is two UTF-16 code units, so the QString is 8 long and the row expects the
        // 8-character minimum to accept it.
        QTest::newRow("six letters and an emoji") << QStringLiteral("abcdef😀") << QStringLiteral("abcdef😀") << "";
        QTest::newRow("mismatch") << "abcdefgh"
                                  << "abcdefgH"
                                  << "err_password_mismatch";
        // Leading and trailing blanks are part of the password; the sheet compares and sends the
        // strings untrimmed, as the next row's mismatch shows.
        QTest::newRow("blanks are kept") << " pass word "
                                         << " pass word "
                                         << "";
        QTest::newRow("blanks differ") << " pass word "
                                       << "pass word"
                                       << "err_password_mismatch";
    }
    void password()
    {
        QFETCH(QString, next);
        QFETCH(QString, confirm);
        QFETCH(QString, error);
        PasswordSheetState sheet;
        QSignalSpy done(&sheet, &PasswordSheetState::succeeded);
        // The token from before the change is kept so the test can check that it was replaced and
        // then revoked.
        const QString before = services().api().token();
        awaitTask(sheet.submitTask(QStringLiteral("secret12"), next, confirm));
        const auto sent = fx->service.requests("POST", QStringLiteral("/api/auth/change-password"));
        // A check that fails on the device sends nothing and leaves the succeeded signal silent.
        if (!error.isEmpty()) {
            QCOMPARE(sheet.error(), quillory::app::tr(error));
            QVERIFY(sent.isEmpty());
            QCOMPARE(done.size(), 0);
            return;
        }
        QCOMPARE(sheet.error(), QString());
        QCOMPARE(done.size(), 1);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().json().value("currentPassword").toString(), QStringLiteral("secret12"));
        QCOMPARE(sent.first().json().value("newPassword").toString(), next);
        // The app stays signed in with the new session.
        QVERIFY(services().api().token() != before);
        // The old token no longer maps to a user on the service, and the next request carries the
        // new token in its bearer header, so the session carries on.
        QVERIFY(fx->service.userIdForToken(before).isEmpty());
        awaitTask(services().api().get(QStringLiteral("/auth/me")));
        QCOMPARE(fx->service.requests().last().header("Authorization"), "Bearer " + services().api().token().toUtf8());
    }

    // A wrong current password passes the device checks, is refused by the service, and shows as
    // the sheet's error while the user stays signed in.
    void wrongCurrentPasswordShowsUnderTheField()
    {
        PasswordSheetState sheet;
        QSignalSpy done(&sheet, &PasswordSheetState::succeeded);
        awaitTask(sheet.submitTask(QStringLiteral("nope"), QStringLiteral("abcdefgh"), QStringLiteral("abcdefgh")));
        QCOMPARE(sheet.error(), QStringLiteral("The password is wrong"));
        QCOMPARE(done.size(), 0);
        QVERIFY(services().api().signedIn());
    }

    void deletionField_data()
    {
        QTest::addColumn<QVariant>("hasPassword");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("sent");
        // A stored user with no hasPassword key is treated as having one (see the comparison
        // below), so the password is sent untrimmed under "password".
        QTest::newRow("absent: the password as typed") << QVariant() << " secret12"
                                                       << "password"
                                                       << " secret12";
        QTest::newRow("true: the password as typed") << QVariant(true) << "secret12 "
                                                     << "password"
                                                     << "secret12 ";
        // Without a password the user confirms by typing the address; it is sent trimmed under
        // "confirm".
        QTest::newRow("false: the address trimmed") << QVariant(false) << "  ann@example.com "
                                                    << "confirm"
                                                    << "ann@example.com";
    }
    void deletionField()
    {
        QFETCH(QVariant, hasPassword);
        QFETCH(QString, typed);
        QFETCH(QString, key);
        QFETCH(QString, sent);
        QJsonObject user{{"id", fx->userId}, {"name", "Ann"}, {"email", "ann@example.com"}};
        if (hasPassword.isValid())
            user.insert(QStringLiteral("hasPassword"), hasPassword.toBool());
        restoreWithUser(user);
        DeleteAccountSheetState sheet;
        QCOMPARE(sheet.hasPassword(), !hasPassword.isValid() || hasPassword.toBool());
        QCOMPARE(sheet.email(), QStringLiteral("ann@example.com"));
        QSignalSpy done(&sheet, &DeleteAccountSheetState::succeeded);
        awaitTask(sheet.submitTask(typed));
        const auto requests = fx->service.requests("DELETE", QStringLiteral("/api/auth/account"));
        QCOMPARE(requests.size(), 1);
        // Even a DELETE carries a JSON body, with its content type set, holding exactly one key.
        QCOMPARE(requests.first().header("Content-Type"), QByteArray("application/json"));
        const QJsonObject body = requests.first().json();
        QCOMPARE(body.keys(), QStringList{key});
        QCOMPARE(body.value(key).toString(), sent);
    }

    void deletionFailureShowsUnderTheField()
    {
        DeleteAccountSheetState sheet;
        QSignalSpy done(&sheet, &DeleteAccountSheetState::succeeded);
        // Input made only of blanks sends no request at all.
        awaitTask(sheet.submitTask(QStringLiteral("   ")));
        QCOMPARE(fx->service.requestCount(), 0);
        awaitTask(sheet.submitTask(QStringLiteral("wrong-one")));
        QCOMPARE(sheet.error(), QStringLiteral("The password is wrong"));
        QCOMPARE(done.size(), 0);
        QVERIFY(services().api().signedIn());
        // The third attempt succeeds: the app signs out and the fake service no longer has the
        // user.
        awaitTask(sheet.submitTask(QStringLiteral("secret12")));
        QCOMPARE(done.size(), 1);
        QVERIFY(!services().api().signedIn());
        QVERIFY(fx->service.user(fx->userId).isEmpty());
    }

    void profile()
    {
        ProfileSheetState sheet;
        QCOMPARE(sheet.name(), QStringLiteral("Ann"));
        QCOMPARE(sheet.email(), QStringLiteral("ann@example.com"));
        QSignalSpy done(&sheet, &ProfileSheetState::succeeded);

        // A blank name is refused quietly: no request, no succeeded signal and no toast.
        sheet.setName(QStringLiteral("   "));
        awaitTask(sheet.saveTask());
        QCOMPARE(fx->service.requestCount(), 0);
        QCOMPARE(done.size(), 0);
        QCOMPARE(toasts.message(), QString());

        sheet.setName(QStringLiteral("  Ann Lee "));
        // The next PATCH fails with status 500; the sheet shows an error toast and keeps the name
        // exactly as typed, blanks included.
        fx->service.failNext("PATCH", QStringLiteral("/api/auth/profile"), 1, 500);
        awaitTask(sheet.saveTask());
        QCOMPARE(done.size(), 0);
        QVERIFY(toasts.error());
        QCOMPARE(sheet.name(), QStringLiteral("  Ann Lee "));

        // The retry sends the trimmed name and updates both the signed-in user and the copy stored
        // in prefs.
        awaitTask(sheet.saveTask());
        QCOMPARE(done.size(), 1);
        QCOMPARE(fx->service.requests().last().json().value("name").toString(), QStringLiteral("Ann Lee"));
        QCOMPARE(services().api().user().value("name").toString(), QStringLiteral("Ann Lee"));
        QVERIFY(services().prefs().string(QStringLiteral("user")).contains(QStringLiteral("Ann Lee")));
    }
};

QTEST_GUILESS_MAIN(TestAccountSheets)
#include "tst_account_sheets.moc"
