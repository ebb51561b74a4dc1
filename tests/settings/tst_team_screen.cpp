// The team screen's state and the add-user sheet against the fake service:
// the query, overtaken loads, paging texts, the own card, removal,
// approval and adding a member.
#include "add_user_sheet.h"
#include "api.h"
#include "app_services.h"
#include "i18n.h"
#include "team_screen_state.h"

#include "events/events_fixture.h"
#include "settings/scripted_settings_dialogs.h"
#include "tasks/toast_probe.h"

#include "shorthands.h"
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace quillory::app;
using quillory::fake::Step;
using quillory::test::awaitTask;
using quillory::test::EventsFixture;
using quillory::test::ScriptedSettingsDialogs;
using quillory::test::ToastProbe;

// Each slot runs against a freshly seeded fake service, where the signed-in user is an OWNER
// sharing an org with two accounts, one pending, plus 20 account-less members, and a new
// TeamScreenState whose model a QAbstractItemModelTester watches.
class TestTeamScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<EventsFixture> fx;
    // Shared with the screen state through setDialogs; tests queue confirm answers and sheet
    // results ahead of each action, and asked records the prompts that were shown.
    std::shared_ptr<ScriptedSettingsDialogs> dialogs;
    std::unique_ptr<TeamScreenState> team;
    // Checks the model's invariants on every change and fails the running test through QtTest;
    // cleanup drops it before the state that owns the model.
    std::unique_ptr<QAbstractItemModelTester> tester;
    ToastProbe toasts;
    // Id of the account marked pending in init; approval builds its expected request path from it.
    QString pendingId;

    // Only GET requests for the user list, so the count tells how many times the screen loaded.
    QList<quillory::fake::RecordedRequest> loads() const
    {
        return fx->service.requests("GET", QStringLiteral("/api/users"));
    }
    // Names in model row order, which follows the sort of the last applied load.
    QStringList names() const
    {
        QStringList out;
        for (const TeamMember &m : team->model()->members())
            out << m.name;
        return out;
    }
    // Row of a member on the current page, or -1 when it is not on it.
    int rowOf(const QString &name) const { return int(names().indexOf(name)); }

private slots:
    void initTestCase() { services().i18n().load(QStringLiteral("en")); }

    void init()
    {
        fx = std::make_unique<EventsFixture>();
        const QJsonObject org{{"id", "org1"}, {"name", "Acme"}};
        // The signed-in user is made OWNER and given the same org object as the accounts added
        // next.
        fx->service.setUserField(fx->userId, QStringLiteral("role"), QStringLiteral("OWNER"));
        fx->service.setUserField(fx->userId, QStringLiteral("org"), org);
        const QString bo = fx->service.addUser(
            QStringLiteral("bo@example.com"), QStringLiteral("secret12"), QStringLiteral("Bo"), "MEMBER", org);
        pendingId = fx->service.addUser(
            QStringLiteral("cy@example.com"), QStringLiteral("secret12"), QStringLiteral("Cy"), "MEMBER", org);
        // Only this account is flagged pending, which the pending-role and approval tests look
        // for.
        fx->service.setUserField(pendingId, QStringLiteral("pending"), true);
        Q_UNUSED(bo);
        // 20 seeded members without an account: 23 in all.
        for (int i = 0; i < 20; ++i) {
            // Numbers are zero-padded to two digits so name order matches numeric order: "Member
            // 02" sorts before "Member 10", where "Member 2" would come after it.
            fx->service.addMember({{"name", QStringLiteral("Member %1").arg(i, 2, 10, QLatin1Char('0'))},
                {"email", QStringLiteral("m%1@example.com").arg(i)}, {"role", "MEMBER"}, {"status", "active"},
                {"createdAt", QStringLiteral("2026-01-%1T00:00:00Z").arg(i + 1, 2, 10, QLatin1Char('0'))}});
        }
        // The log is cleared after the current token is applied again, so loads() and
        // requestCount() see only what the screen sends.
        awaitTask(services().api().useToken(services().api().token()));
        fx->service.clearLog();
        dialogs = std::make_shared<ScriptedSettingsDialogs>();
        team = std::make_unique<TeamScreenState>();
        team->setDialogs(dialogs);
        tester = std::make_unique<QAbstractItemModelTester>(
            team->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        toasts.reset();
    }
    void cleanup()
    {
        // The tester goes first because it observes the model owned by team; the fixture goes
        // last.
        tester.reset();
        team.reset();
        fx.reset();
    }

    void firstPageAndItsQuery()
    {
        // Before the first load the title is the generic one; afterwards it shows the total from
        // the reply.
        QCOMPARE(team->title(), QStringLiteral("Team"));
        awaitTask(team->load());
        QCOMPARE(team->title(), QStringLiteral("23 users"));
        QCOMPARE(team->model()->rowCount(), 10);
        // The first page holds 10 rows sorted by name ascending, with the signed-in user's name
        // first.
        QCOMPARE(names().first(), QStringLiteral("Ann"));
        const auto sent = loads();
        QCOMPARE(sent.size(), 1);
        const QList<QPair<QString, QString>> expected{
            {"page", "1"}, {"pageSize", "10"}, {"sort", "name"}, {"direction", "asc"}};
        // The query must carry exactly these four items in this order.
        QCOMPARE(sent.first().queryItems(), expected);
        QVERIFY(!team->loading());
    }

    // The range reads first–last over total: with pages of 10 and 23 users, page 3 shows 21–23.
    // Previous is off on the first page and next is off on the last.
    void rangeAndPages_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("range");
        QTest::addColumn<QString>("pageText");
        QTest::addColumn<bool>("prev");
        QTest::addColumn<bool>("next");
        QTest::newRow("page 1") << 0 << "1–10 / 23"
                                << "1 / 3" << false << true;
        QTest::newRow("page 2") << 1 << "11–20 / 23"
                                << "2 / 3" << true << true;
        QTest::newRow("page 3") << 2 << "21–23 / 23"
                                << "3 / 3" << true << false;
    }
    void rangeAndPages()
    {
        QFETCH(int, pages);
        QFETCH(QString, range);
        QFETCH(QString, pageText);
        QFETCH(bool, prev);
        QFETCH(bool, next);
        awaitTask(team->load());
        for (int i = 0; i < pages; ++i) {
            // The spy is made before nextPage so that load's finish signal cannot be missed.
            QSignalSpy finished(team.get(), &TeamScreenState::loadFinished);
            team->nextPage();
            QVERIFY(finished.wait());
        }
        QCOMPARE(team->rangeText(), range);
        QCOMPARE(team->pageText(), pageText);
        QCOMPARE(team->canPrev(), prev);
        QCOMPARE(team->canNext(), next);
    }

    // An empty list still reports page 1 of 1 and a 0–0 range.
    void emptyTeam()
    {
        fx->service.script(
            "GET", QStringLiteral("/api/users"), Step::reply(200, R"({"items":[],"page":1,"totalPages":1,"total":0})"));
        awaitTask(team->load());
        QCOMPARE(team->rangeText(), QStringLiteral("0–0 / 0"));
        QCOMPARE(team->pageText(), QStringLiteral("1 / 1"));
        QVERIFY(!team->canPrev());
        QVERIFY(!team->canNext());
        QCOMPARE(team->title(), QStringLiteral("0 users"));
    }

    void pageSizeOnPageThreeGoesToPageOne()
    {
        awaitTask(team->load());
        for (int i = 0; i < 2; ++i) {
            QSignalSpy finished(team.get(), &TeamScreenState::loadFinished);
            team->nextPage();
            QVERIFY(finished.wait());
        }
        QCOMPARE(team->page(), 3);
        QSignalSpy finished(team.get(), &TeamScreenState::loadFinished);
        // The page resets at once, before the reload finishes; with 25 per page all 23 users fit
        // on page 1.
        team->setPageSize(25);
        QCOMPARE(team->page(), 1);
        QVERIFY(finished.wait());
        QCOMPARE(loads().last().queryValue("page"), QStringLiteral("1"));
        QCOMPARE(loads().last().queryValue("pageSize"), QStringLiteral("25"));
        QCOMPARE(team->model()->rowCount(), 23);
        QCOMPARE(team->rangeText(), QStringLiteral("1–23 / 23"));
    }

    void overtakenLoads_data()
    {
        QTest::addColumn<bool>("holdFirst");
        QTest::newRow("the first reply arrives last") << true;
        QTest::newRow("the second reply arrives last") << false;
    }
    // setSort and toggleDirection each start a load while the earlier one may be unanswered; with
    // holdFirst the sort load stalls and the direction load answers, otherwise the sort load
    // answers on the next loop pass and the direction load stalls until released.
    void overtakenLoads()
    {
        QFETCH(bool, holdFirst);
        awaitTask(team->load());
        QSignalSpy finished(team.get(), &TeamScreenState::loadFinished);
        if (holdFirst) {
            fx->service.script("GET", QStringLiteral("/api/users"), Step::stall());
        } else {
            fx->service.script("GET", QStringLiteral("/api/users"), Step::delay(0));
            fx->service.script("GET", QStringLiteral("/api/users"), Step::stall());
        }
        team->setSort(QStringLiteral("email"));
        QVERIFY(fx->service.waitForRequestsOnLoop("GET", QStringLiteral("/api/users"), 2));
        team->toggleDirection();
        QVERIFY(fx->service.waitForRequestsOnLoop("GET", QStringLiteral("/api/users"), 3));
        // The reply that was not held comes back first.
        QTRY_COMPARE(finished.size(), 1);
        // loading follows only the newest load: it is already false when the newest reply came
        // back first, and still true when only the older one has answered.
        QCOMPARE(team->loading(), !holdFirst);
        fx->service.releaseStalls();
        QTRY_COMPARE(finished.size(), 2);
        QVERIFY(!team->loading());
        // Only the second load's page shows: by e-mail, descending.
        QCOMPARE(loads().last().queryValue("direction"), QStringLiteral("desc"));
        // Whichever order the replies arrive in, the page shown is the newest load's; in
        // descending e-mail order the address starting m9 comes first because its '9' sorts above
        // the '1' of m19.
        QCOMPARE(team->model()->members().first().email, QStringLiteral("m9@example.com"));
        QCOMPARE(team->direction(), QStringLiteral("desc"));
    }

    void failedLoadKeepsTheListAndRetries()
    {
        awaitTask(team->load());
        // Only the second load fails; the rows from the first stay and failed is set, and the next
        // successful load clears it.
        fx->service.failNext("GET", QStringLiteral("/api/users"), 1, 500);
        awaitTask(team->load());
        QVERIFY(team->failed());
        QCOMPARE(team->model()->rowCount(), 10);
        awaitTask(team->load());
        QVERIFY(!team->failed());
    }

    // The signed-in user's row is not removable, while another account's row is and shows its
    // upper-case initial; the pending account's row carries the pending flag.
    void ownCardHasNoRemoveButton()
    {
        awaitTask(team->load());
        const QModelIndex own = team->model()->index(rowOf(QStringLiteral("Ann")));
        QVERIFY(!team->model()->data(own, TeamMembersModel::RemovableRole).toBool());
        const QModelIndex other = team->model()->index(rowOf(QStringLiteral("Bo")));
        QVERIFY(team->model()->data(other, TeamMembersModel::RemovableRole).toBool());
        QCOMPARE(team->model()->data(other, TeamMembersModel::InitialRole).toString(), QStringLiteral("B"));
        const QModelIndex pending = team->model()->index(rowOf(QStringLiteral("Cy")));
        QVERIFY(team->model()->data(pending, TeamMembersModel::PendingRole).toBool());
    }

    // The removal toast depends on the reply's disabled flag; a reply without the flag reads as
    // deleted.
    void removal_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("toast");
        QTest::newRow("disabled") << QByteArray(R"({"disabled":true})") << "The account was disabled";
        QTest::newRow("deleted") << QByteArray(R"({"disabled":false})") << "Deleted";
        QTest::newRow("no flag") << QByteArray("{}") << "Deleted";
    }
    void removal()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, toast);
        awaitTask(team->load());
        // The wildcard scripts the next DELETE on any user id.
        fx->service.script("DELETE", QStringLiteral("/api/users/*"), Step::reply(200, reply));
        dialogs->confirms.enqueue(true);
        awaitTask(team->removeTask(rowOf(QStringLiteral("Bo"))));
        // The confirm prompt names the user and their address, joined by a middle dot.
        QCOMPARE(dialogs->asked, QStringList{QStringLiteral("confirm:Remove this user?:Bo · bo@example.com")});
        QCOMPARE(toasts.message(), toast);
        QVERIFY(!toasts.error());
        // A successful removal reloads once, giving two list loads in all.
        QCOMPARE(loads().size(), 2);
    }

    void failedRemovalDoesNotReload()
    {
        awaitTask(team->load());
        // A 403 shows the forbidden message as an error toast and does not reload the list.
        fx->service.failNext("DELETE", QStringLiteral("/api/users/*"), 1, 403, QStringLiteral("forbidden"));
        dialogs->confirms.enqueue(true);
        awaitTask(team->removeTask(rowOf(QStringLiteral("Bo"))));
        QVERIFY(toasts.error());
        QCOMPARE(toasts.message(), QStringLiteral("You may not do this"));
        QCOMPARE(loads().size(), 1);

        // Kept: no request at all.
        dialogs->confirms.enqueue(false);
        fx->service.clearLog();
        awaitTask(team->removeTask(rowOf(QStringLiteral("Bo"))));
        QCOMPARE(fx->service.requestCount(), 0);
    }

    void approval()
    {
        awaitTask(team->load());
        awaitTask(team->approveTask(rowOf(QStringLiteral("Cy"))));
        // Approval posts to the approve path for the pending account's id, shows a toast and
        // reloads; after the reload that row is no longer pending.
        QCOMPARE(fx->service.requests("POST", QStringLiteral("/api/org/members/") + pendingId + "/approve").size(), 1);
        QCOMPARE(toasts.message(), QStringLiteral("Approved"));
        QCOMPARE(loads().size(), 2);
        const QModelIndex cy = team->model()->index(rowOf(QStringLiteral("Cy")));
        QVERIFY(!team->model()->data(cy, TeamMembersModel::PendingRole).toBool());
    }

    void addingReloadsAfterASave()
    {
        awaitTask(team->load());
        // A sheet that closes without saving causes neither a toast nor a reload; one that reports
        // a save shows the added toast and reloads.
        dialogs->sheets.enqueue([]() -> QCoro::Task<bool> { co_return false; });
        awaitTask(team->addTask());
        QCOMPARE(loads().size(), 1);
        dialogs->sheets.enqueue([]() -> QCoro::Task<bool> { co_return true; });
        awaitTask(team->addTask());
        QCOMPARE(toasts.message(), QStringLiteral("User added"));
        QCOMPARE(loads().size(), 2);
    }

    // The sheet trims the name and e-mail, keeps the e-mail's case, and sends the password
    // untouched, leading space or empty included. A 500 on an existing address shows the duplicate
    // error; the other failing rows show the invalid e-mail and weak password errors.
    void addUserSheet_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("error");
        QTest::newRow("duplicate answered with 500") << " Bo@example.com "
                                                     << "secret123"
                                                     << "err_duplicate";
        QTest::newRow("invalid e-mail") << "not-an-address"
                                        << "secret123"
                                        << "err_invalid_email";
        QTest::newRow("empty password sent as it is") << "new@example.com"
                                                      << ""
                                                      << "err_weak_password";
        QTest::newRow("added") << " New@Example.com "
                               << " secret123"
                               << "";
    }
    void addUserSheet()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, error);
        AddUserSheetState sheet;
        // The role starts as MEMBER; changing it to OWNER must reach the request body.
        QCOMPARE(sheet.role(), QStringLiteral("MEMBER"));
        sheet.setRole(QStringLiteral("OWNER"));
        QSignalSpy done(&sheet, &AddUserSheetState::succeeded);
        awaitTask(sheet.saveTask(QStringLiteral("  Dee "), email, password));
        // Exactly one POST goes out in every row, so the sheet sends a bad e-mail or an empty
        // password and shows the error from the reply.
        const auto sent = fx->service.requests("POST", QStringLiteral("/api/users"));
        QCOMPARE(sent.size(), 1);
        const QJsonObject body = sent.first().json();
        QCOMPARE(body.value("name").toString(), QStringLiteral("Dee"));
        QCOMPARE(body.value("email").toString(), email.trimmed());
        QCOMPARE(body.value("password").toString(), password);
        QCOMPARE(body.value("role").toString(), QStringLiteral("OWNER"));
        // Error keys are compared through tr, so the check does not hang on the English wording;
        // succeeded fires only when no error is set.
        QCOMPARE(sheet.error(), error.isEmpty() ? QString() : quillory::app::tr(error));
        QCOMPARE(done.size(), error.isEmpty() ? 1 : 0);
    }

    void addUserErrorClearsOnTheNextTry()
    {
        AddUserSheetState sheet;
        // A 500 with a server_error code is still shown as the duplicate error.
        fx->service.failNext("POST", QStringLiteral("/api/users"), 1, 500, QStringLiteral("server_error"));
        awaitTask(
            sheet.saveTask(QStringLiteral("Dee"), QStringLiteral("dee@example.com"), QStringLiteral("secret123")));
        QCOMPARE(sheet.error(), quillory::app::tr(QStringLiteral("err_duplicate")));
        // The spy is attached after the failed save, so it counts only the retry's changes: the
        // error is cleared and errorChanged fires exactly once.
        QSignalSpy errors(&sheet, &AddUserSheetState::errorChanged);
        awaitTask(
            sheet.saveTask(QStringLiteral("Dee"), QStringLiteral("dee@example.com"), QStringLiteral("secret123")));
        QCOMPARE(sheet.error(), QString());
        QCOMPARE(errors.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestTeamScreen)
#include "tst_team_screen.moc"
