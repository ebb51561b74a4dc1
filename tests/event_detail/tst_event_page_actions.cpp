/*
 * Runs the event page's actions against the fake service, using scripted dialogs and a scripted
 * file picker: upload, end or reopen, delete, new session, record, share and edit. Each test
 * checks the requests sent, the toast, the number of session reloads and the bar that follows.
 * Every test starts from a fresh fixture; helpers that load the page first clear the service log
 * so counts only see the action. Retry waits run on the fake clock, which `runWithClock` moves
 * forward.
 */
#include "app_services.h"
#include "event_page_fixture.h"
#include "i18n.h"

#include "shorthands.h"
#include <QFile>
#include <QTest>

using namespace quillory::app;
using namespace quillory::test;
using quillory::fake::Step;

// Registered so `FilePick` can be a column in the upload test data.
Q_DECLARE_METATYPE(FilePick)

namespace {
QString t(const QString &key, const QVariantMap &params = {})
{
    return quillory::app::tr(key, params);
}
// Runs `task` to its end, moving the fake clock on while it waits.
void runWithClock(EventPageFixture &f, QCoro::Task<> task)
{
    // Set by the wrapper coroutine only after `task` has fully finished.
    bool done = false;
    auto run = [&]() -> QCoro::Task<> {
        co_await std::move(task);
        done = true;
    };
    // The wrapper task is held in `running` so it stays alive until `done` turns true.
    auto running = run();
    // Each retry moves the fake clock 500 ms before checking `done` (through the comma operator),
    // so waits scheduled on that clock pass. The real-time limit is 30 seconds.
    QTRY_VERIFY_WITH_TIMEOUT((f.clock->advance(500), done), 30000);
}
} // namespace

class TestEventPageActions : public QObject {
    Q_OBJECT
    std::unique_ptr<EventPageFixture> f;
    // Lives as long as the test object, so files made in a `_data` function still exist when the
    // test function runs.
    QTemporaryDir dir;

    // The default "abc" makes a 3-byte file, which matches the size expected in the upload init
    // body. A failed write stops the run.
    QString file(const QString &name, const QByteArray &bytes = "abc")
    {
        QFile out(dir.filePath(name));
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(name));
        return out.fileName();
    }
    // A MEETING opened as single and loaded, with the log cleared so request counts cover only the
    // action under test.
    EventDetailScreenState &singleMeeting()
    {
        auto &page = f->open(f->addEvent({{"kind", "MEETING"}, {"name", "Standup"}}), true);
        f->load();
        f->service().clearLog();
        return page;
    }
    int inits() const { return f->requests("POST", QStringLiteral("/api/events/*/upload/init")); }

private slots:
    void initTestCase()
    {
        QVERIFY(services().i18n().load(QStringLiteral("en")));
        QVERIFY(dir.isValid());
    }
    void init() { f = std::make_unique<EventPageFixture>(); }
    void cleanup() { f.reset(); }

    // A cancelled pick does nothing. A lone pdf gets a file-type error and no reload. With a pdf
    // and a recording, the pdf is skipped, the recording is sent and the page reloads once. A
    // remote URL gets no toast and no init but still one reload. A failed picker gets the generic
    // error and no reload.
    void uploadOutcomes_data()
    {
        QTest::addColumn<FilePick>("pick");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<int>("loads");
        const QUrl pdf = QUrl::fromLocalFile(file("a.pdf"));
        // An upper-case extension is still accepted. The title drops only the last extension,
        // giving "talk.final", while the filename keeps it.
        const QUrl talk = QUrl::fromLocalFile(file("talk.final.M4A"));
        QTest::newRow("cancel") << FilePick{} << "" << false << 0;
        QTest::newRow("only a pdf") << FakeFilePicker::picked({pdf}) << t("err_file_type") << false << 0;
        QTest::newRow("pdf and a recording") << FakeFilePicker::picked({pdf, talk}) << t("upload_done") << true << 1;
        QTest::newRow("not a local file")
            << FakeFilePicker::picked({QUrl("https://example.org/remote.mp3")}) << "" << false << 1;
        QTest::newRow("picker failed") << FilePick{FilePick::Outcome::Failed, {}} << t("err_generic") << false << 0;
    }
    void uploadOutcomes()
    {
        QFETCH(FilePick, pick);
        QFETCH(QString, toast);
        QFETCH(bool, sent);
        QFETCH(int, loads);
        auto &page = singleMeeting();
        f->picker.pick = pick;
        awaitTask(page.upload());
        QCOMPARE(f->picker.opens, 1);
        QCOMPARE(f->toasts.message(), toast);
        QCOMPARE(inits(), sent ? 1 : 0);
        QCOMPARE(f->loads(), loads);
        QCOMPARE(page.uploadLabel(), QString());
        if (sent) {
            // Title from the file name, language "th" and style "exec" (the same values record
            // sends), and the 3-byte size.
            const QJsonObject body = f->service().requests("POST", "/api/events/*/upload/init").first().json();
            QCOMPARE(body,
                (QJsonObject{{"title", "talk.final"}, {"language", "th"}, {"style", "exec"},
                    {"filename", "talk.final.M4A"}, {"size", 3}}));
        }
    }

    void uploadProgressLabels()
    {
        auto &page = singleMeeting();
        f->picker.pick = FakeFilePicker::picked({QUrl::fromLocalFile(file("three.mp3"))});
        // The three-byte file goes up in three scripted part steps. Labels are collected on each
        // change, skipping empty and repeated ones. Progress is 0, 1/3, 2/3 and 3/3, rounded to 0,
        // 33, 67 and 100; `i` and `n` are both 1 because there is one file.
        for (int i = 0; i < 3; ++i)
            f->service().script("POST", "/api/sessions/*/upload/part", Step::commit(1));
        QStringList labels;
        connect(&page, &EventDetailScreenState::changed, this, [&] {
            if (!page.uploadLabel().isEmpty() && (labels.isEmpty() || labels.last() != page.uploadLabel()))
                labels << page.uploadLabel();
        });
        awaitTask(page.upload());
        QStringList expected;
        for (int p : {0, 33, 67, 100})
            expected << t("uploading", {{"i", 1}, {"n", 1}, {"p", p}});
        QCOMPARE(labels, expected);
        QCOMPARE(f->toasts.message(), t("upload_done"));
    }

    void failedUploadShowsOnlyTheError()
    {
        auto &page = singleMeeting();
        f->picker.pick = FakeFilePicker::picked({QUrl::fromLocalFile(file("talk.wav"))});
        // Fifty queued 500 failures outlast the upload's retries, and `runWithClock` lets their
        // waits pass. The toast joins the upload-failed and generic texts with " · " and is marked
        // as an error; the page still reloads once.
        f->service().failNext("POST", "/api/sessions/*/upload/part", 50, 500);
        runWithClock(*f, page.upload());
        QCOMPARE(f->toasts.message(), t("err_upload_failed") + " · " + t("err_generic"));
        QVERIFY(f->toasts.error());
        QCOMPARE(page.uploadLabel(), QString());
        QCOMPARE(f->loads(), 1);
    }

    void progressStaysWhileALoadListsTheNewSession()
    {
        auto &page = singleMeeting();
        f->picker.pick = FakeFilePicker::picked({QUrl::fromLocalFile(file("long.ogg"))});
        // The held part keeps the upload running while a load lists its new session. The bar must
        // stay "upload" until the upload ends, then turn "none" because the single meeting now has
        // a session.
        f->service().script("POST", "/api/sessions/*/upload/part", Step::stall());
        bool done = false;
        auto run = [&]() -> QCoro::Task<> {
            co_await page.upload();
            done = true;
        };
        auto running = run();
        QTRY_COMPARE(f->service().stalledCount(), 1);
        QCOMPARE(page.bar(), QStringLiteral("upload"));
        awaitTask(page.load()); // a pull-to-refresh meanwhile
        QCOMPARE(page.sessionCount(), 1);
        QCOMPARE(page.bar(), QStringLiteral("upload"));
        f->service().releaseStalls();
        QTRY_VERIFY(done);
        QCOMPARE(page.bar(), QStringLiteral("none"));
    }

    void endAndReopen_data()
    {
        QTest::addColumn<bool>("ended");
        QTest::addColumn<bool>("recording");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("asked");
        // Each row lists whether the event has ended, whether a session is recording, the confirm
        // answers, the expected request suffix, the toast and whether a confirm was asked. Ending
        // asks first; reopening asks nothing. While a session records, the end request is sent but
        // gets the recording error.
        QTest::newRow("end cancelled") << false << false << QList<bool>{false} << ""
                                       << "" << true;
        QTest::newRow("end") << false << false << QList<bool>{true} << "/end" << t("event_ended_toast") << true;
        QTest::newRow("end while recording")
            << false << true << QList<bool>{true} << "/end" << t("err_event_recording") << true;
        QTest::newRow("reopen asks nothing")
            << true << false << QList<bool>{} << "/reopen" << t("event_reopened_toast") << false;
    }
    void endAndReopen()
    {
        QFETCH(bool, ended);
        QFETCH(bool, recording);
        QFETCH(QList<bool>, answers);
        QFETCH(QString, request);
        QFETCH(QString, toast);
        QFETCH(bool, asked);
        QJsonObject event{{"kind", "EVENT"}};
        if (ended)
            event.insert("endedAt", "2026-03-01T05:00:00.000Z");
        const QString id = f->addEvent(event, recording ? QJsonArray{session("RECORDING")} : QJsonArray{});
        auto &page = f->open(id);
        f->load();
        f->service().clearLog();
        for (bool a : answers)
            f->dialogs->confirms.enqueue(a);
        awaitTask(page.endOrReopen());
        QCOMPARE(f->dialogs->asked.size(), asked ? 1 : 0);
        if (asked)
            QCOMPARE(f->dialogs->asked.first(), "confirm:" + t("event_end") + "|" + t("event_end_hint") + "|plain");
        // The wildcard pattern matches both /end and /reopen; either one is sent with an empty
        // JSON object as its body.
        const auto posts = f->service().requests("POST", "/api/events/*/*");
        QCOMPARE(posts.size(), request.isEmpty() ? 0 : 1);
        if (!request.isEmpty()) {
            QVERIFY(posts.first().decodedPath().endsWith(request));
            QCOMPARE(posts.first().jsonValue(), QJsonValue(QJsonObject()));
        }
        QCOMPARE(f->toasts.message(), toast);
        // Success means a request was sent and no session was recording. Only then does the page
        // reload once and flip its ended state.
        const bool succeeded = !request.isEmpty() && !recording;
        QCOMPARE(f->loads(), succeeded ? 1 : 0);
        if (succeeded)
            QCOMPARE(page.ended(), !ended);
        else
            QCOMPARE(page.ended(), ended);
    }

    void deleteFailingKeepsThePage()
    {
        auto &page = f->open(f->addEvent({{"kind", "EVENT"}, {"name", "Keep me"}}));
        f->load();
        f->dialogs->confirms.enqueue(true);
        // One 500 failure on delete: after a confirm that names the event and is marked as danger,
        // the page shows the generic error and the event remains.
        f->service().failNext("DELETE", "/api/events/*", 1, 500);
        awaitTask(page.deleteEvent());
        QCOMPARE(f->dialogs->asked, QStringList{"confirm:" + t("confirm_delete_item") + "|Keep me|danger"});
        QCOMPARE(f->toasts.message(), t("err_generic"));
        QCOMPARE(f->service().events().size(), 1);
    }

    // With no form answer queued, the form counts as closed, so nothing is sent.
    void newSessionFormClosedSendsNothing()
    {
        auto &page = f->open(f->addEvent({{"kind", "EVENT"}}));
        f->load();
        f->service().clearLog();
        awaitTask(page.newSession());
        QCOMPARE(f->dialogs->asked, QStringList{"form"});
        QCOMPARE(f->service().requestCount(), 0);
    }

    void newSessionSendsTheFormAsADraft()
    {
        const QString id = f->addEvent({{"kind", "EVENT"}});
        auto &page = f->open(id);
        f->load();
        f->service().clearLog();
        const QJsonObject form{{"title", "Day 2"}, {"speaker", ""}, {"language", "en"}, {"style", "detailed"}};
        f->dialogs->forms.enqueue(form);
        awaitTask(page.newSession());
        const auto posts = f->service().requests("POST", "/api/events/*/sessions");
        QCOMPARE(posts.size(), 1);
        QJsonObject expected = form;
        expected.insert("draft", true);
        // The form goes up unchanged, plus `"draft": true`. The session count is polled because
        // the reload that lists the new session may come a little later.
        QCOMPARE(posts.first().json(), expected);
        QTRY_COMPARE(page.sessionCount(), 1);
        QVERIFY(f->loads() >= 1);
    }

    void failuresOfRecordAndNewSession_data()
    {
        QTest::addColumn<bool>("record");
        QTest::newRow("record") << true;
        QTest::newRow("new session") << false;
    }
    // Record (single MEETING) and new session (EVENT) both post to the sessions endpoint. A 403
    // "forbidden" must show the forbidden error and reload nothing, leaving each page's bar as it
    // was.
    void failuresOfRecordAndNewSession()
    {
        QFETCH(bool, record);
        auto &page = f->open(f->addEvent({{"kind", record ? "MEETING" : "EVENT"}}), record);
        f->load();
        f->service().clearLog();
        f->service().failNext("POST", "/api/events/*/sessions", 1, 403, "forbidden");
        if (record) {
            awaitTask(page.record());
        } else {
            f->dialogs->forms.enqueue(
                QJsonObject{{"title", "x"}, {"speaker", ""}, {"language", "th"}, {"style", "exec"}});
            awaitTask(page.newSession());
        }
        QCOMPARE(f->toasts.message(), t("err_forbidden"));
        QVERIFY(f->toasts.error());
        QCOMPARE(f->loads(), 0);
        QCOMPARE(page.bar(), record ? QStringLiteral("record") : QStringLiteral("new_session"));
    }

    void recordSendsLanguageAndStyle()
    {
        auto &page = f->open(f->addEvent({{"kind", "INTERVIEW"}}), true);
        f->load();
        f->service().clearLog();
        // Record posts only the language and style, "th" and "exec", with no title or speaker.
        awaitTask(page.record());
        const auto posts = f->service().requests("POST", "/api/events/*/sessions");
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().json(), (QJsonObject{{"language", "th"}, {"style", "exec"}}));
    }

    // Sharing asks with the id and name and reloads nothing. An edit with no queued answer counts
    // as closed and reloads nothing; an answered edit reloads once. `asked` keeps all three in
    // order.
    void shareAndEdit()
    {
        const QString id = f->addEvent({{"kind", "EVENT"}, {"name", "Offsite"}});
        auto &page = f->open(id);
        f->load();
        f->service().clearLog();
        awaitTask(page.share());
        awaitTask(page.editEvent()); // closed: nothing
        QCOMPARE(f->loads(), 0);
        f->dialogs->edits.enqueue(QJsonObject{{"id", id}});
        awaitTask(page.editEvent());
        QCOMPARE(f->loads(), 1);
        QCOMPARE(f->dialogs->asked, (QStringList{"share:" + id + "|Offsite", "edit:" + id, "edit:" + id}));
    }
};

QTEST_MAIN(TestEventPageActions)
#include "tst_event_page_actions.moc"
