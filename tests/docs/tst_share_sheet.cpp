/*
 * Tests the share sheet, which loads and edits an event's members over a fake HTTP service, and
 * the email suggester, which queries a suggest endpoint as the user types. init creates an event
 * on the fake service and builds its members path. openSheet then waits for the first load and
 * clears the request log, so each test counts only its own requests. The suggester tests drive its
 * typing pause through a fake clock, and they script replies, delays and failures per method and
 * path on the fake service. Toast text is checked in English, which is loaded once in
 * initTestCase.
 */
#include "api_error.h"
#include "app_services.h"
#include "email_suggest.h"
#include "i18n.h"
#include "share_sheet_state.h"

#include "events/events_fixture.h"
#include "support/fake_clock.h"
#include "tasks/toast_probe.h"

#include "shorthands.h"
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace quillory::app;
using quillory::fake::Step;
using quillory::test::awaitTask;

class TestShareSheet : public QObject {
    Q_OBJECT

    std::unique_ptr<quillory::test::EventsFixture> fx;
    // A fake clock handed to each suggester through setClock, so the typing pause is advanced by
    // hand rather than waited for.
    std::unique_ptr<quillory::test::FakeClock> clock;
    quillory::test::ToastProbe toasts;
    QString eventId;
    // The members path of the event made in init, passed to setPath to load the sheet.
    QString path;

    std::unique_ptr<ShareSheetState> openSheet()
    {
        auto sheet = std::make_unique<ShareSheetState>();
        // The spy is made before setPath so the first membersChanged from the load is not missed.
        QSignalSpy loaded(sheet.get(), &ShareSheetState::membersChanged);
        sheet->setPath(path);
        // On timeout the sheet is still returned and the test goes on; only a warning is logged.
        if (!loaded.wait(20000))
            qWarning("the sheet did not load");
        // Drops the load request from the log so later counts see only what the test itself
        // triggers.
        fx->service.clearLog();
        return sheet;
    }
    int suggestRequests() const { return int(fx->service.requests("GET", "/api/users/suggest").size()); }
    QByteArray suggestions(int n)
    {
        QJsonArray items;
        for (int i = 0; i < n; ++i)
            items.append(QJsonObject{
                {"name", QString("User %1").arg(i)}, {"email", QString("u%1@x.org").arg(i)}, {"source", "team"}});
        return QJsonDocument(QJsonObject{{"items", items}}).toJson(QJsonDocument::Compact);
    }

private slots:
    void initTestCase() { services().i18n().load(QStringLiteral("en")); }
    void init()
    {
        fx = std::make_unique<quillory::test::EventsFixture>();
        clock = std::make_unique<quillory::test::FakeClock>();
        // The fake service assigns the event id, which is read back from the returned object.
        eventId = fx->service.addEvent({{"name", "Weekly"}}).value("id").toString();
        path = QStringLiteral("/events/") + eventId + QStringLiteral("/members");
        toasts.reset();
    }
    void cleanup()
    {
        clock.reset();
        fx.reset();
    }

    void onlySpacesSendNothing()
    {
        auto sheet = openSheet();
        // A blank address returns false before any request is made. The count is zero because
        // openSheet cleared the load request.
        QVERIFY(!awaitTask(sheet->add(QStringLiteral("   "))));
        QCOMPARE(fx->service.requestCount(), 0);
    }

    void addOutcomes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("added");
        QTest::addColumn<QString>("toast");
        // The toast column holds literal text for a success, an i18n key for the refused address,
        // or the marker errText, meaning errText of the error.
        QTest::newRow("added") << "" << true << "1 person added";
        QTest::newRow("refused address") << "invalid_email" << false << "err_invalid_email";
        QTest::newRow("other error") << "forbidden" << false << "errText";
    }
    void addOutcomes()
    {
        QFETCH(QString, code);
        QFETCH(bool, added);
        QFETCH(QString, toast);
        auto sheet = openSheet();
        if (!code.isEmpty())
            fx->service.failNext("POST", "/api/events/*/members", 1, 400, code);
        QCOMPARE(awaitTask(sheet->add(QStringLiteral(" bob@x.org "))), added);
        // The address is trimmed before sending, and the POST is expected even when it then fails.
        QCOMPARE(fx->service.requests("POST", "/api/events/*/members").value(0).json().value("emails").toString(),
            QStringLiteral("bob@x.org"));
        QString expected = toast;
        if (toast == "err_invalid_email")
            expected = quillory::app::tr(toast);
        else if (toast == "errText")
            expected = errText(ApiError(400, code));
        QCOMPARE(toasts.message(), expected);
        if (added) {
            // A successful add reloads the member list, which shows as a fresh GET and then one
            // row.
            QVERIFY(fx->service.waitForRequestsOnLoop("GET", "/api/events/*/members", 1));
            QTRY_COMPARE(sheet->members().size(), 1);
        }
    }

    void doubleEnterInvitesOnce()
    {
        auto sheet = openSheet();
        // Delays the POST reply by 200 so the second add starts while the first is still pending.
        fx->service.script("POST", "/api/events/*/members", Step::delay(200));
        auto first = sheet->add(QStringLiteral("bob@x.org"));
        // The second add returns false at once without sending its own request, and the first add
        // still succeeds, so only one POST is sent in all.
        QVERIFY(!awaitTask(sheet->add(QStringLiteral("bob@x.org"))));
        QVERIFY(awaitTask(std::move(first)));
        QCOMPARE(fx->service.requests("POST", "/api/events/*/members").size(), 1);
    }

    void memberRows()
    {
        // A member whose `joined` is missing reads as invited.
        fx->service.script("GET", "/api/events/*/members",
            Step::reply(200,
                "{\"items\":[{\"id\":\"m1\",\"name\":null,\"email\":\"joined@x.org\",\"joined\":true},"
                "{\"id\":\"m2\",\"name\":\"Nia\",\"email\":\"nia@x.org\"}]}"));
        // The scripted reply is the one used for the load inside openSheet.
        auto sheet = openSheet();
        const QVariantList rows = sheet->members();
        QCOMPARE(rows.size(), 2);
        // A null name falls back to the email for the title, and a joined member's subtitle is
        // only the email.
        QCOMPARE(rows[0].toMap().value("title").toString(), QStringLiteral("joined@x.org"));
        QCOMPARE(rows[0].toMap().value("subtitle").toString(), QStringLiteral("joined@x.org"));
        QCOMPARE(rows[1].toMap().value("title").toString(), QStringLiteral("Nia"));
        // A named member shows the name as its title and the email as its subtitle, with the
        // invited suffix because joined is absent.
        QCOMPARE(rows[1].toMap().value("subtitle").toString(), QStringLiteral("nia@x.org · invited"));
        // The heading is the share_people string with n set to the row count.
        QCOMPARE(sheet->heading(), quillory::app::tr("share_people", {{"n", 2}}));
    }

    void failedLoadShowsNone()
    {
        // The load fails with status 500. The sheet still counts as loaded, lists nobody and
        // raises no toast.
        fx->service.failNext("GET", "/api/events/*/members", 1, 500);
        auto sheet = openSheet();
        QVERIFY(sheet->loaded());
        QVERIFY(sheet->members().isEmpty());
        QCOMPARE(sheet->heading(), quillory::app::tr("share_people", {{"n", 0}}));
        QVERIFY(toasts.message().isEmpty());
    }

    void removeAsksNamingTheAddress()
    {
        auto sheet = openSheet();
        QVERIFY(awaitTask(sheet->add(QStringLiteral("bob@x.org"))));
        QTRY_COMPARE(sheet->members().size(), 1);
        QStringList asked;
        QList<bool> answers{false, true};
        // Replaces the confirmation prompt. The third argument is checked to be the member's
        // address, and the answers are handed out in order, first false and then true.
        sheet->setConfirm([&](QString, QString, QString text) -> QCoro::Task<bool> {
            asked << text;
            co_return answers.takeFirst();
        });
        const QVariantMap member = sheet->members()[0].toMap();
        awaitTask(sheet->remove(member));
        // A declined confirmation sends no DELETE.
        QCOMPARE(fx->service.requests("DELETE", "/api/events/*/members/*").size(), 0);
        awaitTask(sheet->remove(member));
        QCOMPARE(asked, (QStringList{"bob@x.org", "bob@x.org"}));
        QCOMPARE(fx->service.requests("DELETE", "/api/events/*/members/*").size(), 1);
        // The accepted removal sends one DELETE, and the member leaves the list.
        QVERIFY(sheet->members().isEmpty());
    }

    // --- suggestions ---

    void focusingAnEmptyFieldAsksAtOnce()
    {
        // A suggester used on its own, without a sheet. It still sends its requests to the fake
        // service from fx.
        EmailSuggester s;
        s.setClock(clock.get());
        s.setFocused(true);
        s.typed(QString());
        // No time needs to pass: an empty focused field asks with an empty q at once.
        clock->advance(0);
        QVERIFY(fx->service.waitForRequestsOnLoop("GET", "/api/users/suggest", 1));
        QCOMPARE(fx->service.requests("GET", "/api/users/suggest")[0].queryValue("q"), QString());
    }

    void typingWaitsForAPause()
    {
        EmailSuggester s;
        s.setClock(clock.get());
        s.setFocused(true);
        s.typed(QStringLiteral("j"));
        // Typing jo after 150 ms restarts the wait. So 199 ms later nothing has been sent, and one
        // more ms makes 200 ms since the last keystroke.
        clock->advance(150);
        s.typed(QStringLiteral("jo"));
        clock->advance(199);
        QCOMPARE(suggestRequests(), 0);
        clock->advance(1);
        QVERIFY(fx->service.waitForRequestsOnLoop("GET", "/api/users/suggest", 1));
        QCOMPARE(suggestRequests(), 1);
        QCOMPARE(fx->service.requests("GET", "/api/users/suggest")[0].queryValue("q"), QStringLiteral("jo"));
    }

    void rowsAreFilteredAndCapped()
    {
        EmailSuggester s;
        s.setClock(clock.get());
        s.setFocused(true);
        fx->service.script("GET", "/api/users/suggest", Step::reply(200, suggestions(8)));
        QSignalSpy rows(&s, &EmailSuggester::rowsChanged);
        // The text before the last comma is already typed, and the fragment after it, u, is what
        // gets completed. u0 is dropped even though it was typed in capitals.
        s.typed(QStringLiteral("U0@X.ORG, u"));
        clock->advance(200);
        QVERIFY(rows.wait(20000));
        QCOMPARE(s.suggestions().size(), 7); // u0 was typed already
        // Of the 7 suggestions, only 5 become rows.
        QCOMPARE(s.rows().size(), 5);
        const QVariantMap first = s.rows()[0].toMap();
        QCOMPARE(first.value("email").toString(), QStringLiteral("u1@x.org"));
        QCOMPARE(first.value("label").toString(), QStringLiteral("User 1"));
        QCOMPARE(first.value("detail").toString(), QStringLiteral("u1@x.org"));
        // initial is the first letter of the label, and sourceText is the translated sg_ key for
        // the team source.
        QCOMPARE(first.value("initial").toString(), QStringLiteral("U"));
        QCOMPARE(first.value("sourceText").toString(), quillory::app::tr("sg_team"));
        // Picking replaces the trailing fragment with the chosen address and appends a comma and a
        // space for the next one.
        QCOMPARE(s.pick(0), QStringLiteral("U0@X.ORG, u1@x.org, "));
    }

    void focusLostKeepsRowsAndSendsNothing()
    {
        EmailSuggester s;
        s.setClock(clock.get());
        s.setFocused(true);
        fx->service.script("GET", "/api/users/suggest", Step::reply(200, suggestions(2)));
        QSignalSpy rows(&s, &EmailSuggester::rowsChanged);
        s.typed(QStringLiteral("u"));
        clock->advance(200);
        QVERIFY(rows.wait(20000));
        s.typed(QStringLiteral("us"));
        // Focus is lost before the 200 ms pause ends, so the pending request for us is never sent.
        s.setFocused(false);
        clock->advance(500);
        // Lets queued events run so that a late request would show up in the count.
        QTest::qWait(0);
        QCOMPARE(suggestRequests(), 1);
        // The rows from the earlier reply stay after focus is lost.
        QCOMPARE(s.rows().size(), 2);
    }

    void olderReplyIsDroppedAndFailureClears()
    {
        EmailSuggester s;
        s.setClock(clock.get());
        s.setFocused(true);
        // Scripts are used in order: the first suggest request is delayed by 300 ms, and the
        // second answers at once with one item.
        fx->service.script("GET", "/api/users/suggest", Step::delay(300));
        fx->service.script("GET", "/api/users/suggest", Step::reply(200, suggestions(1)));
        QSignalSpy rows(&s, &EmailSuggester::rowsChanged);
        s.typed(QStringLiteral("a"));
        clock->advance(200);
        QVERIFY(fx->service.waitForRequestsOnLoop("GET", "/api/users/suggest", 1));
        s.typed(QStringLiteral("ab"));
        clock->advance(200);
        // The newer request for ab answers first and sets the rows.
        QVERIFY(rows.wait(20000));
        QCOMPARE(s.rows().size(), 1);
        // The delayed, older reply arrives later and changes nothing.
        QVERIFY(!rows.wait(1000));
        QCOMPARE(s.rows().size(), 1);

        // The request for abc fails with 500, and the rows are emptied, with rowsChanged emitted.
        fx->service.failNext("GET", "/api/users/suggest", 1, 500);
        s.typed(QStringLiteral("abc"));
        clock->advance(200);
        QVERIFY(rows.wait(20000));
        QVERIFY(s.rows().isEmpty());
    }
};

QTEST_MAIN(TestShareSheet)
#include "tst_share_sheet.moc"
