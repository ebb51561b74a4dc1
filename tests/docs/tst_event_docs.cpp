/*
 * Tests EventDocsState directly, with no QML, against the EventsFixture fake service.
 * ScriptedDocsDialogs stands in for the file picker, link prompt, Drive question and delete
 * confirmation, FakeWebAuth plays the browser, and ToastProbe catches each message. Every test
 * queues its dialog answers and the service's failures or scripted replies, awaits one panel task
 * (load, upload, paste or remove), then checks the logged requests, the toast and the panel's
 * state. init installs the web sign-in before it builds the panel, because the panel keeps the one
 * it was made with.
 */
#include "api_error.h"
#include "app_services.h"
#include "event_docs_state.h"
#include "i18n.h"

#include "docs_fakes.h"
#include "events/events_fixture.h"
#include "tasks/toast_probe.h"

#include "shorthands.h"
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace quillory::app;
using quillory::fake::Step;
using quillory::test::awaitTask;

// Each test gets a fresh fixture, event, panel and dialog script from init; the browser fake and
// toast probe live for the whole run, so init empties them by hand.
class TestEventDocs : public QObject {
    Q_OBJECT

    std::unique_ptr<quillory::test::EventsFixture> fx;
    std::unique_ptr<EventDocsState> panel;
    std::shared_ptr<quillory::test::ScriptedDocsDialogs> dialogs;
    quillory::test::FakeWebAuth browser;
    quillory::test::ToastProbe toasts;
    QTemporaryDir files;
    QString eventId;

    // The QFile closes when it leaves scope, so the bytes are on disk before the returned path is
    // used.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile f(files.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
    // The reported size is separate from the bytes written, so the size limit can be tested with a
    // few bytes on disk instead of a 100 MiB file.
    PickedFile picked(const QString &name, qint64 size, const QByteArray &bytes = "hello")
    {
        return PickedFile{QUrl::fromLocalFile(writeFile(name, bytes)), size};
    }
    QString t(const char *key) { return quillory::app::tr(QString::fromLatin1(key)); }

private slots:
    void initTestCase() { services().i18n().load(QStringLiteral("en")); }
    void init()
    {
        fx = std::make_unique<quillory::test::EventsFixture>();
        eventId = fx->service.addEvent({{"name", "Weekly"}}).value("id").toString();
        // Clears the request made by addEvent, so request counts in the tests start at zero.
        fx->service.clearLog();
        browser.answers.clear();
        browser.pages.clear();
        browser.hosts.clear();
        // Before the panel: it keeps the web sign-in it was made with.
        services().setWebAuth(&browser);
        panel = std::make_unique<EventDocsState>();
        panel->setEventId(eventId);
        dialogs = std::make_shared<quillory::test::ScriptedDocsDialogs>();
        panel->setDialogs(dialogs);
        toasts.reset();
    }
    void cleanup()
    {
        // The panel goes before the fixture it talks to, and the web sign-in is removed last, so
        // no later test sees this one's fake browser.
        panel.reset();
        fx.reset();
        services().setWebAuth(nullptr);
    }

    void loadCountsAndFailureEmpties()
    {
        fx->service.addDoc({{"name", "a.pdf"}, {"eventId", eventId}});
        fx->service.addDoc({{"name", "b.pdf"}, {"eventId", eventId}});
        // counted carries the number of loaded documents as its first argument.
        QSignalSpy counted(panel.get(), &EventDocsState::counted);
        awaitTask(panel->load());
        QCOMPARE(panel->model()->count(), 2);
        QCOMPARE(counted.size(), 1);
        QCOMPARE(counted[0][0].toInt(), 2);

        // A failed reload still marks the panel loaded and empties the list, with no toast and no
        // new count.
        fx->service.failNext("GET", "/api/docs", 1, 500);
        awaitTask(panel->load());
        QVERIFY(panel->loaded());
        QCOMPARE(panel->model()->count(), 0);
        QCOMPARE(counted.size(), 1); // a failed load reports no count
        QVERIFY(toasts.message().isEmpty());
    }

    void sizeLimit_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("sent");
        // 104857600 is 100 × 1024 × 1024; it passes, the next byte is refused, and a size of 0
        // counts as unknown and is sent.
        QTest::newRow("exactly 100 MiB") << qint64(104857600) << true;
        QTest::newRow("one byte more") << qint64(104857601) << false;
        QTest::newRow("unknown size") << qint64(0) << true;
    }
    void sizeLimit()
    {
        QFETCH(qint64, size);
        QFETCH(bool, sent);
        dialogs->files.enqueue({picked("plan.pdf", size, "%PDF-1.4 body")});
        awaitTask(panel->upload());
        const auto uploads = fx->service.requests("POST", "/api/docs/upload");
        QCOMPARE(uploads.size(), sent ? 1 : 0);
        if (sent) {
            const auto &parts = uploads[0].parts;
            // The file is the multipart part named "file"; the other parts are plain form fields.
            auto file = std::find_if(parts.begin(), parts.end(), [](const auto &p) { return p.name == "file"; });
            QVERIFY(file != parts.end());
            QCOMPARE(file->fileName, QStringLiteral("plan.pdf"));
            QCOMPARE(file->contentType, QByteArray("application/pdf"));
            QCOMPARE(file->bytes, QByteArray("%PDF-1.4 body"));
        } else {
            // The refusal toast is the file name, a colon and a space, then the translated reason.
            QCOMPARE(toasts.message(), QStringLiteral("plan.pdf: ") + t("err_doc_too_large"));
            QVERIFY(toasts.error());
        }
        // The list is loaded again after the loop either way.
        QCOMPARE(fx->service.requests("GET", "/api/docs").size(), 1);
        QVERIFY(panel->busyText().isEmpty());
    }

    void oneFailureDoesNotStopTheOthers()
    {
        // Only the first upload request fails; the remote URL is skipped before any request, so
        // that failure falls on a.txt and b.txt still goes up.
        fx->service.failNext("POST", "/api/docs/upload", 1, 500);
        dialogs->files.enqueue(
            {PickedFile{QUrl(QStringLiteral("https://x.y/remote.pdf")), 10}, picked("a.txt", 5), picked("b.txt", 5)});
        awaitTask(panel->upload());
        const auto uploads = fx->service.requests("POST", "/api/docs/upload");
        QCOMPARE(uploads.size(), 2); // the remote file is skipped, a.txt failed, b.txt went
        // The failing file's toast uses the same errText wording that ApiError(500,
        // "server_error") yields.
        QCOMPARE(toasts.message(), QStringLiteral("a.txt: ") + errText(ApiError(500, QStringLiteral("server_error"))));
        QCOMPARE(fx->service.docs().size(), 1);
    }

    void audienceFields_data()
    {
        QTest::addColumn<QString>("audience");
        QTest::addColumn<bool>("withEvent");
        QTest::addColumn<QString>("everyone");
        QTest::addColumn<QString>("emails");
        QTest::newRow("none") << "none" << true << ""
                              << "";
        QTest::newRow("people") << "people" << true << ""
                                << "b@x.org, c@x.org";
        QTest::newRow("everyone without an event") << "everyone" << false << "1"
                                                   << "";
    }
    void audienceFields()
    {
        QFETCH(QString, audience);
        QFETCH(bool, withEvent);
        QFETCH(QString, everyone);
        QFETCH(QString, emails);
        if (!withEvent)
            panel->setEventId({});
        panel->setAudience(audience);
        // The text carries stray spaces; the "people" row expects the sent addresses trimmed, and
        // the other audiences send an empty emails field.
        panel->setEmailText(QStringLiteral("  b@x.org, c@x.org "));
        dialogs->files.enqueue({picked("n.txt", 3)});
        awaitTask(panel->upload());
        const auto uploads = fx->service.requests("POST", "/api/docs/upload");
        QCOMPARE(uploads.size(), 1);
        QMap<QString, QString> fields;
        // Parts without a file name are form fields; the last value wins when a name repeats.
        for (const auto &p : uploads[0].parts) {
            if (p.fileName.isEmpty())
                fields.insert(p.name, QString::fromUtf8(p.bytes));
        }
        QCOMPARE(fields.value("everyone"), everyone);
        QCOMPARE(fields.value("emails"), emails);
        // With setEventId({}) the upload leaves the eventId field out instead of sending it empty.
        QCOMPARE(fields.contains("eventId"), withEvent);

        // The same audience and emails go into the JSON body of a pasted link's import.
        dialogs->links.enqueue(QStringLiteral("https://x.y/a.pdf"));
        awaitTask(panel->paste());
        const QJsonObject body = fx->service.requests("POST", "/api/docs/import").value(0).json();
        QCOMPARE(body.value("url").toString(), QStringLiteral("https://x.y/a.pdf"));
        QCOMPARE(body.contains("eventId"), withEvent);
        // The form field carries "1" for everyone while the JSON body carries a bool, so both
        // forms are checked.
        QCOMPARE(body.value("everyone").toBool(), everyone == "1");
        QCOMPARE(body.value("emails").toString(), emails);
    }

    void cancelledPicker_data()
    {
        QTest::addColumn<QString>("audience");
        QTest::addColumn<int>("reloads");
        QTest::addColumn<QString>("toast");
        // With no addresses for "people" the cancelled picker ends in a toast and no reload; with
        // "none" it just reloads the list once.
        QTest::newRow("people without addresses") << "people" << 0 << "aud_need_emails";
        QTest::newRow("none") << "none" << 1 << "";
    }
    void cancelledPicker()
    {
        QFETCH(QString, audience);
        QFETCH(int, reloads);
        QFETCH(QString, toast);
        panel->setAudience(audience);
        awaitTask(panel->upload());
        // Only the picker is asked; the emails check comes after it in both rows.
        QCOMPARE(dialogs->asked, QStringList{"pick"});
        QCOMPARE(fx->service.requests("GET", "/api/docs").size(), reloads);
        QCOMPARE(toasts.message(), toast.isEmpty() ? QString() : t("aud_need_emails"));
    }

    void pickerFailureIsSilent()
    {
        // A picker error sends nothing and shows nothing.
        dialogs->pickerFails = true;
        awaitTask(panel->upload());
        QVERIFY(toasts.message().isEmpty());
        QCOMPARE(fx->service.requestCount(), 0);
    }

    void links_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("imports");
        QTest::addColumn<QString>("toast");
        // The scheme check ignores case, a link without one is refused, and an empty answer does
        // nothing.
        QTest::newRow("capital scheme") << "HTTPS://x.y/a" << 1 << "doc_imported";
        QTest::newRow("no scheme") << "x.y/a" << 0 << "err_invalid_url";
        QTest::newRow("empty") << "" << 0 << "";
    }
    void links()
    {
        QFETCH(QString, link);
        QFETCH(int, imports);
        QFETCH(QString, toast);
        dialogs->links.enqueue(link);
        awaitTask(panel->paste());
        QCOMPARE(fx->service.requests("POST", "/api/docs/import").size(), imports);
        QCOMPARE(toasts.message(), toast.isEmpty() ? QString() : t(toast.toLatin1().constData()));
    }

    void driveConnectionRetriesOnce_data()
    {
        QTest::addColumn<int>("refusals");
        QTest::addColumn<QString>("callback");
        QTest::addColumn<int>("imports");
        QTest::addColumn<QString>("toast");
        // refusals is how many imports answer 409 google_auth_required; imports is the total
        // import requests expected, so 2 means the one retry ran.
        QTest::newRow("connected, retry succeeds")
            << 1 << "lumevro://google?google=connected" << 2 << "google_connected";
        QTest::newRow("retry refused again") << 2 << "lumevro://google?google=connected" << 2 << "google_connected";
        QTest::newRow("scope refused") << 1 << "lumevro://google?google=scope" << 1 << "google_scope";
        QTest::newRow("another value") << 1 << "lumevro://google?google=denied" << 1 << "google_failed";
        QTest::newRow("no value") << 1 << "lumevro://google" << 1 << "google_failed";
        QTest::newRow("cancelled") << 1 << "!CANCELED by the user" << 1 << "";
        QTest::newRow("browser failed") << 1 << "!browser_unavailable" << 1 << "google_failed";
    }
    void driveConnectionRetriesOnce()
    {
        QFETCH(int, refusals);
        QFETCH(QString, callback);
        QFETCH(int, imports);
        QFETCH(QString, toast);
        // Each refused import carries the google_auth_required code that leads the panel to offer
        // the Drive connection.
        fx->service.failNext("POST", "/api/docs/import", refusals, 409, QStringLiteral("google_auth_required"));
        dialogs->links.enqueue(QStringLiteral("https://docs.example/d/1"));
        dialogs->drives.enqueue(true);
        browser.answers.enqueue(callback);
        awaitTask(panel->paste());
        QCOMPARE(fx->service.requests("POST", "/api/docs/import").size(), imports);
        // However the callback ends, the connection is asked for once and the browser opens one
        // page.
        QCOMPARE(fx->service.requests("POST", "/api/google/connect").size(), 1);
        QCOMPARE(browser.pages.size(), 1); // never a second connection
        QCOMPARE(browser.hosts, QStringList{QString()});
        QCOMPARE(toasts.message(), toast.isEmpty() ? QString() : t(toast.toLatin1().constData()));
        QVERIFY(panel->busyText().isEmpty());
        QVERIFY(!panel->driveWaiting());
        if (refusals == 2) {
            // The second refusal is told through its own text, after the connection.
            QCOMPARE(dialogs->asked, (QStringList{"link", "drive"}));
        }
    }

    void driveDeclinedShowsTheError()
    {
        // The Drive question is answered no, so no connection is asked for.
        fx->service.failNext("POST", "/api/docs/import", 1, 409, QStringLiteral("google_auth_required"));
        dialogs->links.enqueue(QStringLiteral("https://docs.example/d/1"));
        dialogs->drives.enqueue(false);
        awaitTask(panel->paste());
        QCOMPARE(fx->service.requests("POST", "/api/google/connect").size(), 0);
        QVERIFY(browser.pages.isEmpty());
        QVERIFY(toasts.message().isEmpty()); // declining tells nothing more
        // Declining still ends with one list reload.
        QCOMPARE(fx->service.requests("GET", "/api/docs").size(), 1);
    }

    void connectAddressMustBeAWebPage()
    {
        fx->service.failNext("POST", "/api/docs/import", 1, 409, QStringLiteral("google_auth_required"));
        // The connect reply points at a file: address, which the panel must not hand to the
        // browser.
        fx->service.script("POST", "/api/google/connect", Step::reply(200, "{\"url\":\"file:///etc/passwd\"}"));
        dialogs->links.enqueue(QStringLiteral("https://docs.example/d/1"));
        dialogs->drives.enqueue(true);
        awaitTask(panel->paste());
        QVERIFY(browser.pages.isEmpty());
        QCOMPARE(toasts.message(), t("google_failed"));
    }

    void delivered_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("toast");
        // The toast counts people plus shared plus everyone: 2 + 1 + 0 = 3; a sum of 0 or a
        // missing delivered object gives no toast.
        QTest::newRow("three told") << QByteArray("{\"delivered\":{\"everyone\":0,\"people\":2,\"shared\":1}}")
                                    << "3 people were told";
        QTest::newRow("nobody told") << QByteArray("{\"delivered\":{\"everyone\":0,\"people\":0,\"shared\":0}}") << "";
        QTest::newRow("no count") << QByteArray("{}") << "";
    }
    void delivered()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, toast);
        fx->service.script("POST", "/api/docs/upload", Step::reply(200, reply));
        dialogs->files.enqueue({picked("d.txt", 3)});
        awaitTask(panel->upload());
        QCOMPARE(toasts.message(), toast);
    }

    void deleteAsksNamingTheDocument()
    {
        // The record passed to remove is built from JSON with the fake's id, so DELETE names the
        // stored document.
        const QString id = fx->service.addDoc({{"name", "old.pdf"}, {"eventId", eventId}}).value("id").toString();
        const DocumentRecord doc = DocumentRecord::fromJson({{"id", id}, {"name", "old.pdf"}});
        // The first confirm is refused and sends no DELETE; the second is accepted, and both
        // questions name old.pdf.
        dialogs->confirms.enqueue(false);
        awaitTask(panel->remove(doc));
        QCOMPARE(fx->service.requests("DELETE", "/api/docs/*").size(), 0);
        dialogs->confirms.enqueue(true);
        awaitTask(panel->remove(doc));
        QCOMPARE(dialogs->asked, (QStringList{"confirm:old.pdf", "confirm:old.pdf"}));
        QCOMPARE(fx->service.docs().size(), 0);
        QCOMPARE(toasts.message(), t("deleted"));
    }
};

QTEST_MAIN(TestEventDocs)
#include "tst_event_docs.moc"
