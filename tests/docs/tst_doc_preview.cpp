/*
 * Checks the two document preview states against a fresh fake service per test. DocPreviewState
 * picks a body from the document map and, for a PDF, downloads the file into the private temp
 * directory and deletes it when the state is destroyed. SecureDocState reads a view-only
 * document's info and builds page addresses, and it never downloads the file. The address tests
 * keep fetches on the service's origin: a second local listener must see no connection. The last
 * test watches the secure window's method channel to see capture protection sent on while a secure
 * state exists and off once it is gone.
 */
#include "app_services.h"
#include "doc_preview_state.h"
#include "i18n.h"
#include "method_channel.h"
#include "secure_doc_state.h"
#include "secure_window.h"
#include "temp_dir.h"

#include "events/events_fixture.h"

#include <QFileInfo>
#include <QPdfDocument>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using namespace quillory::app;

class TestDocPreview : public QObject {
    Q_OBJECT

    std::unique_ptr<quillory::test::EventsFixture> fx;

    // The media requests the service saw for `path`; none may carry its headers.
    void verifyPlainFetches(const QString &pattern)
    {
        // An empty result fails first, so the header checks below cannot pass without any fetch
        // having happened.
        const auto fetched = fx->service.requests("GET", pattern);
        QVERIFY(!fetched.isEmpty());
        for (const auto &r : fetched) {
            QVERIFY(!r.hasHeader("Authorization"));
            QVERIFY(!r.hasHeader("X-Timezone"));
            QVERIFY(!r.hasHeader("X-Lang"));
        }
    }

private slots:
    // English is loaded once for the whole run, before any state reads texts.
    void initTestCase() { services().i18n().load(QStringLiteral("en")); }
    // A new fixture for each test gives a new service, so request counts, scripted failures and
    // added documents never carry over from one test to the next.
    void init() { fx = std::make_unique<quillory::test::EventsFixture>(); }
    void cleanup() { fx.reset(); }

    void pdfIsDownloadedReadAndRemoved()
    {
        // The map returned by addDoc is what the state receives; the three pages checked below
        // come from the file the fake service serves for it.
        const QJsonObject doc = fx->service.addDoc({{"name", "plan.pdf"}, {"mime", "application/pdf"}});
        auto preview = std::make_unique<DocPreviewState>();
        QSignalSpy changed(preview.get(), &DocPreviewState::pdfChanged);
        preview->setDocument(doc.toVariantMap());
        QCOMPARE(preview->body(), QStringLiteral("pdf"));
        // pdfLoading is already true when setDocument returns; the wait then allows up to 20
        // seconds for the download to end.
        QVERIFY(preview->pdfLoading());
        QVERIFY(QTest::qWaitFor([&] { return !preview->pdfLoading(); }, 20000));
        QVERIFY(!preview->pdfFailed());
        const QString path = preview->pdfFile().toLocalFile();
        // The file must sit directly in privateTempDir, with both the group and the other read
        // bits clear.
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(privateTempDir()).absoluteFilePath());
        QCOMPARE(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        verifyPlainFetches(QStringLiteral("/media/docs/*"));

        // Loading the written file with QPdfDocument proves it is a complete PDF and not just a
        // path; close lets go of it before the state is destroyed.
        QPdfDocument pdf;
        QCOMPARE(pdf.load(path), QPdfDocument::Error::None);
        QCOMPARE(pdf.status(), QPdfDocument::Status::Ready);
        QCOMPARE(pdf.pageCount(), 3);
        pdf.close();

        // Destroying the state must remove the file it downloaded.
        preview.reset();
        QVERIFY(!QFileInfo::exists(path));
    }

    void pdfNotFoundShowsTheError()
    {
        auto preview = std::make_unique<DocPreviewState>();
        // No seeded document answers this url, so the state ends failed with an empty pdfFile, and
        // pdfPath must not name a leftover file.
        preview->setDocument(
            QVariantMap{{"name", "gone.pdf"}, {"mime", "application/pdf"}, {"url", "/media/docs/none"}});
        QVERIFY(QTest::qWaitFor([&] { return !preview->pdfLoading(); }, 20000));
        QVERIFY(preview->pdfFailed());
        QVERIFY(preview->pdfFile().isEmpty());
        QVERIFY(!QFileInfo::exists(preview->pdfPath()));
    }

    void viewOnlyWithAUrlNeverFetchesTheFile()
    {
        auto preview = std::make_unique<DocPreviewState>();
        // viewOnly sends the document to the "secure" body even though it has a url, and not a
        // single request of any kind reaches the service.
        preview->setDocument(
            QVariantMap{{"name", "a.pdf"}, {"mime", "application/pdf"}, {"url", "/media/docs/x"}, {"viewOnly", true}});
        QCOMPARE(preview->body(), QStringLiteral("secure"));
        QVERIFY(!preview->pdfLoading());
        QCOMPARE(fx->service.requestCount(), 0);
    }

    void viewInformation_data()
    {
        // The info column is stored on the document as viewInfo. Only boolean true counts as
        // supported, so "yes" is unsupported. 2.7 pages truncates to 2, while -3 and 1e300 both
        // become 0. A 500 on the info request leaves the page count at -1 and sets failed.
        QTest::addColumn<QJsonValue>("info");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("unsupported");
        QTest::addColumn<bool>("failed");
        QTest::newRow("supported, no pages")
            << QJsonValue(QJsonObject{{"supported", true}, {"pages", 0}}) << 200 << 0 << false << false;
        QTest::newRow("supported as text")
            << QJsonValue(QJsonObject{{"supported", "yes"}, {"pages", 2}}) << 200 << 2 << true << false;
        QTest::newRow("fraction of pages")
            << QJsonValue(QJsonObject{{"supported", true}, {"pages", 2.7}}) << 200 << 2 << false << false;
        QTest::newRow("negative pages") << QJsonValue(QJsonObject{{"supported", true}, {"pages", -3}}) << 200 << 0
                                        << false << false;
        QTest::newRow("pages 1e300 is no number of pages")
            << QJsonValue(QJsonObject{{"supported", true}, {"pages", 1e300}}) << 200 << 0 << false << false;
        QTest::newRow("server error") << QJsonValue() << 500 << -1 << false << true;
    }
    void viewInformation()
    {
        QFETCH(QJsonValue, info);
        QFETCH(int, status);
        QFETCH(int, pages);
        QFETCH(bool, unsupported);
        QFETCH(bool, failed);
        // The page template holds {n} twice, so pageUrl(2) must fill both places and put the
        // service origin in front, giving origin + "/media/docs/dc_v/page/2?p=2".
        QJsonObject doc{{"id", "dc_v"}, {"name", "v.pdf"}, {"viewOnly", true},
            {"view", QJsonObject{{"info", "/media/docs/dc_v/info"}, {"page", "/media/docs/dc_v/page/{n}?p={n}"}}}};
        if (info.isObject())
            doc.insert("viewInfo", info);
        fx->service.addDoc(doc);
        // failNext makes only the next info GET answer with the row's status; any later request is
        // served normally.
        if (status != 200)
            fx->service.failNext("GET", "/media/docs/*/info", 1, status);
        SecureDocState secure;
        QSignalSpy changed(&secure, &SecureDocState::changed);
        secure.setDocument(doc.toVariantMap());
        // setDocument starts the info request, so the readings are compared only after changed
        // fires, within 20 seconds.
        QVERIFY(changed.wait(20000));
        QCOMPARE(secure.pageCount(), pages);
        QCOMPARE(secure.unsupported(), unsupported);
        QCOMPARE(secure.failed(), failed);
        QCOMPARE(secure.pageUrl(2), fx->service.origin().toString() + "/media/docs/dc_v/page/2?p=2");
        verifyPlainFetches(QStringLiteral("/media/docs/*/info"));
    }

    // A document address is a path on the service's origin or an absolute
    // address: text that looks like an authority never reaches another port.
    void documentAddressStaysOnTheOrigin_data()
    {
        QTest::addColumn<QString>("url"); // %1: the other listener's port
        QTest::addColumn<QString>("servicePath"); // what the service receives; "" for nothing
        // The first two rows stay paths on the origin: the service gets exactly one request with a
        // slash put in front, so ":%1/x.pdf" arrives as "/:%1/x.pdf". The host-relative and file
        // rows make no request at all. Every row still ends failed.
        QTest::newRow("user info trick") << "@127.0.0.1:%1/x.pdf"
                                         << "/@127.0.0.1:%1/x.pdf";
        QTest::newRow("port trick") << ":%1/x.pdf"
                                    << "/:%1/x.pdf";
        QTest::newRow("host-relative") << "//127.0.0.1:%1/x.pdf"
                                       << "";
        QTest::newRow("file scheme") << "file:///etc/passwd"
                                     << "";
    }
    void documentAddressStaysOnTheOrigin()
    {
        QFETCH(QString, url);
        QFETCH(QString, servicePath);
        // Port 0 lets the system choose a free local port; this listener is the "other port" that
        // must never be reached.
        QTcpServer other;
        QVERIFY(other.listen(QHostAddress::LocalHost, 0));
        const QString port = QString::number(other.serverPort());
        auto preview = std::make_unique<DocPreviewState>();
        preview->setDocument(QVariantMap{{"name", "x.pdf"}, {"mime", "application/pdf"}, {"url", url.arg(port)}});
        QCOMPARE(preview->body(), QStringLiteral("pdf"));
        QVERIFY(QTest::qWaitFor([&] { return !preview->pdfLoading(); }, 20000));
        QVERIFY(preview->pdfFailed());
        // Both the pending queue and a zero-timeout wait are checked for a connection.
        QVERIFY(!other.hasPendingConnections());
        QVERIFY(!other.waitForNewConnection(0));
        if (servicePath.isEmpty()) {
            QCOMPARE(fx->service.requestCount(), 0);
        } else {
            QCOMPARE(fx->service.requestCount(), 1);
            // The decoded path is compared after the listener's port has been put into the
            // expected text.
            QCOMPARE(fx->service.requests().last().decodedPath(), servicePath.arg(port));
        }
    }

    void noViewIsUnavailableWithoutARequest()
    {
        SecureDocState secure;
        // A view-only document with no view object is failed as soon as setDocument returns,
        // without any request being made.
        secure.setDocument(QVariantMap{{"name", "x.pdf"}, {"viewOnly", true}});
        QVERIFY(secure.failed());
        QCOMPARE(fx->service.requestCount(), 0);
    }

    void captureProtectionFollowsTheScreen()
    {
        // The secure window sends on this messenger. The handler records each call's arguments and
        // answers with an error, which must not stop the next call from being sent.
        quillory::engine::BinaryMessenger messenger;
        services().secureWindow().setMessenger(&messenger);
        QList<QVariant> seen;
        quillory::engine::MethodChannel channel(&messenger, QStringLiteral("veshtal/secure"));
        channel.setMethodCallHandler([&](const quillory::engine::MethodCall &call, auto result) {
            seen << call.arguments;
            result->error(QStringLiteral("unsupported"));
        });
        {
            SecureDocState secure;
            secure.setDocument(QVariantMap{{"name", "x.pdf"}});
            // Setting a document sends true. Leaving this scope destroys the state, which must
            // send false, so the record becomes [true, false].
            QTRY_COMPARE(seen, QList<QVariant>{true});
        }
        QTRY_COMPARE(seen, (QList<QVariant>{true, false}));
        // The messenger is detached before the local one is destroyed at the end of this method.
        services().secureWindow().setMessenger(nullptr);
    }
};

QTEST_MAIN(TestDocPreview)
#include "tst_doc_preview.moc"
