/*
 * Table tests of the pure document rules: how a document's type and name become a kind, icon and
 * preview plan, how sizes, view info and page templates are read and written, whether the web
 * engine may run, and how typed email text is split, completed and turned into avatar initials.
 * Each data function builds the rows and its partner fetches them and compares them with a single
 * call to the rule. No window or service is needed, so the test runs without a GUI and only loads
 * English once.
 */
#include "app_services.h"
#include "doc_rules.h"
#include "email_suggest.h"
#include "i18n.h"
#include "settings_rules.h"
#include "web_engine_gate.h"

#include <QJsonObject>
#include <QTest>

using namespace quillory::app;

class TestDocRules : public QObject {
    Q_OBJECT

    static QJsonObject doc(const QJsonValue &mime, const QString &name)
    {
        // An undefined mime leaves the key out while null is stored, so the rows can test a
        // missing type apart from a null one; both end up as "other".
        QJsonObject d{{"name", name}};
        if (!mime.isUndefined())
            d.insert("mime", mime);
        return d;
    }

private slots:
    void initTestCase() { services().i18n().load(QStringLiteral("en")); }

    void kinds_data()
    {
        // The mime type is checked first and the name's extension is the fallback. A ".PDF" name
        // in capitals makes a pdf even under "text/plain", so the extension check ignores case.
        QTest::addColumn<QJsonValue>("mime");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("role");
        QTest::newRow("pdf by type") << QJsonValue("application/pdf") << "x.bin"
                                     << "pdf"
                                     << "picture_as_pdf"
                                     << "live";
        QTest::newRow("pdf by name in capitals") << QJsonValue("text/plain") << "A.PDF"
                                                 << "pdf"
                                                 << "picture_as_pdf"
                                                 << "live";
        // The type is compared as written: "IMAGE/PNG" is not an image, and the ".png" name does
        // not turn it into one.
        QTest::newRow("image type in capitals") << QJsonValue("IMAGE/PNG") << "a.png"
                                                << "other"
                                                << "insert_drive_file"
                                                << "muted";
        QTest::newRow("image") << QJsonValue("image/png") << "a.png"
                               << "image"
                               << "image"
                               << "info";
        QTest::newRow("table by name") << QJsonValue("application/octet-stream") << "PLAN.XLSX"
                                       << "office"
                                       << "table_chart"
                                       << "info";
        // The excel type makes the kind office, but with no extension the icon is the generic one,
        // unlike "PLAN.XLSX": the icon is chosen from the name.
        QTest::newRow("spreadsheet type") << QJsonValue("application/vnd.ms-excel") << "x"
                                          << "office"
                                          << "description"
                                          << "info";
        QTest::newRow("slides") << QJsonValue("application/vnd.ms-powerpoint") << "deck.ppt"
                                << "office"
                                << "slideshow"
                                << "info";
        QTest::newRow("video") << QJsonValue("video/mp4") << "v"
                               << "media"
                               << "play_circle"
                               << "accent";
        QTest::newRow("no type") << QJsonValue(QJsonValue::Undefined) << "x"
                                 << "other"
                                 << "insert_drive_file"
                                 << "muted";
        QTest::newRow("null type") << QJsonValue(QJsonValue::Null) << "x"
                                   << "other"
                                   << "insert_drive_file"
                                   << "muted";
    }
    void kinds()
    {
        QFETCH(QJsonValue, mime);
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, icon);
        QFETCH(QString, role);
        const DocumentRecord d = DocumentRecord::fromJson(doc(mime, name));
        QCOMPARE(docKindName(docKind(d)), kind);
        QCOMPARE(docIconName(d), icon);
        QCOMPARE(docIconRole(d), role);
    }

    void sizes_data()
    {
        // Below 1 MiB the text is in whole KB, with a single byte already shown as "1 KB" and
        // 1048575 bytes as "1024 KB" rather than "1.0 MB". From 1048576 bytes up it is MB with one
        // decimal: 1310720 bytes is 1.25 MiB and shows as "1.3 MB". Negative sizes show as "0 KB".
        QTest::addColumn<double>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0.0 << "0 KB";
        QTest::newRow("1") << 1.0 << "1 KB";
        QTest::newRow("1 KiB") << 1024.0 << "1 KB";
        QTest::newRow("just under 1 MiB") << 1048575.0 << "1024 KB";
        QTest::newRow("1 MiB") << 1048576.0 << "1.0 MB";
        QTest::newRow("1.25 MiB rounds away from zero") << 1310720.0 << "1.3 MB";
        QTest::newRow("1.5 MiB") << 1572864.0 << "1.5 MB";
        QTest::newRow("negative") << -5.0 << "0 KB";
    }
    void sizes()
    {
        QFETCH(double, bytes);
        QFETCH(QString, text);
        QCOMPARE(fmtSize(bytes), text);
    }

    void previewPlans_data()
    {
        // The office row expects the viewer prefix followed by the whole address percent-encoded,
        // including ':', '/', '?', '=', '&' and the space. Download addresses add "download=1"
        // after "?", or after "&" when the address already has a query. A view-only document, or
        // one with no url, always plans Secure.
        QTest::addColumn<QJsonObject>("document");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("body");
        QTest::addColumn<QString>("office");
        QTest::addColumn<QString>("download");
        QTest::newRow("pdf") << QJsonObject{{"mime", "application/pdf"}, {"name", "a.pdf"}, {"url", "/m/1"}}
                             << "http://o/m/1" << int(PreviewPlan::Pdf) << ""
                             << "";
        QTest::newRow("image") << QJsonObject{{"mime", "image/jpeg"}, {"name", "a.jpg"}, {"url", "/m/2"}}
                               << "http://o/m/2" << int(PreviewPlan::Image) << ""
                               << "";
        QTest::newRow("office")
            << QJsonObject{{"mime", "x"}, {"name", "a.docx"}, {"url", "/m/3"}} << "https://cdn.example/f?id=3&sig=a b"
            << int(PreviewPlan::Office)
            << "https://viewer.example/embed?src=https%3A%2F%2Fcdn.example%2Ff%3Fid%3D3%26sig%3Da%20b"
            << "";
        QTest::newRow("media without a query") << QJsonObject{{"mime", "audio/mp4"}, {"name", "a.m4a"}, {"url", "/m/4"}}
                                               << "http://o/m/4" << int(PreviewPlan::External) << ""
                                               << "http://o/m/4?download=1";
        QTest::newRow("other with a query") << QJsonObject{{"mime", "text/plain"}, {"name", "a.txt"}, {"url", "x"}}
                                            << "https://cdn.example/a.txt?sig=1" << int(PreviewPlan::External) << ""
                                            << "https://cdn.example/a.txt?sig=1&download=1";
        QTest::newRow("view-only with a url")
            << QJsonObject{{"mime", "application/pdf"}, {"name", "a.pdf"}, {"url", "/m/5"}, {"viewOnly", true}}
            << "http://o/m/5" << int(PreviewPlan::Secure) << ""
            << "";
        QTest::newRow("no url") << QJsonObject{{"mime", "application/pdf"}, {"name", "a.pdf"}} << ""
                                << int(PreviewPlan::Secure) << ""
                                << "";
    }
    void previewPlans()
    {
        QFETCH(QJsonObject, document);
        QFETCH(QString, address);
        QFETCH(int, body);
        QFETCH(QString, office);
        QFETCH(QString, download);
        // The third argument is the office viewer's prefix, into which the encoded address is
        // appended.
        const PreviewPlan plan = previewPlan(
            DocumentRecord::fromJson(document), address, QStringLiteral("https://viewer.example/embed?src="));
        QCOMPARE(int(plan.body), body);
        QCOMPARE(plan.officeAddress, office);
        QCOMPARE(plan.downloadAddress, download);
        // A Secure plan's address is not compared, because the secure body never fetches the file.
        if (plan.body != PreviewPlan::Secure)
            QCOMPARE(plan.address, address);
    }

    void officeWithoutViewerOpensOutside()
    {
        const DocumentRecord slides = DocumentRecord::fromJson({{"mime", "x"}, {"name", "a.pptx"}, {"url", "/m"}});
        // An empty viewer prefix turns an office document into an External plan with a download
        // address.
        const PreviewPlan plan = previewPlan(slides, QStringLiteral("http://o/m"), QString());
        QCOMPARE(plan.body, PreviewPlan::External);
        QCOMPARE(plan.downloadAddress, QStringLiteral("http://o/m?download=1"));
    }

    // Where the web engine may not start (root with its sandbox on), an office
    // document shows as a file to open elsewhere, with the reason.
    void officeWhereNoWebViewMayRun()
    {
        const DocumentRecord doc = DocumentRecord::fromJson({{"mime", "x"}, {"name", "a.docx"}, {"url", "/m"}});
        // A fourth argument of true marks the web engine as unable to start. The plan then falls
        // back to External, names the reason by key and gives no office address.
        const PreviewPlan plan
            = previewPlan(doc, QStringLiteral("http://o/m"), QStringLiteral("https://viewer.example/embed?src="), true);
        QCOMPARE(plan.body, PreviewPlan::External);
        QCOMPARE(plan.downloadAddress, QStringLiteral("http://o/m?download=1"));
        QCOMPARE(plan.reasonKey, QStringLiteral("office_blocked_root"));
        QVERIFY(plan.officeAddress.isEmpty());
    }

    void webEngineGate_data()
    {
        // Only root with the sandbox on blocks the engine. Disabling the sandbox, or a
        // "--no-sandbox" word among the flags, lifts the block. "--no-sandboxes" does not, so the
        // flag must match as a whole word.
        QTest::addColumn<bool>("root");
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<QByteArray>("flags");
        QTest::addColumn<bool>("blocked");
        QTest::newRow("user") << false << false << QByteArray() << false;
        QTest::newRow("root") << true << false << QByteArray() << true;
        QTest::newRow("root, sandbox off") << true << true << QByteArray() << false;
        QTest::newRow("root, --no-sandbox") << true << false << QByteArray("--foo --no-sandbox") << false;
        QTest::newRow("root, other flag") << true << false << QByteArray("--no-sandboxes") << true;
    }
    void webEngineGate()
    {
        QFETCH(bool, root);
        QFETCH(bool, disabled);
        QFETCH(QByteArray, flags);
        QFETCH(bool, blocked);
        QCOMPARE(WebEngineGate::blockedFor(root, disabled, flags), blocked);
    }

    void viewInfo_data()
    {
        // Only boolean true counts as supported, yet the "yes" row still reads its 3 pages.
        // Fractions truncate (2.7 becomes 2), and negative or missing page counts become 0.
        QTest::addColumn<QJsonObject>("info");
        QTest::addColumn<bool>("supported");
        QTest::addColumn<int>("pages");
        QTest::newRow("supported, no pages") << QJsonObject{{"supported", true}, {"pages", 0}} << true << 0;
        QTest::newRow("text is not true") << QJsonObject{{"supported", "yes"}, {"pages", 3}} << false << 3;
        QTest::newRow("fraction cut") << QJsonObject{{"supported", true}, {"pages", 2.7}} << true << 2;
        QTest::newRow("negative") << QJsonObject{{"supported", true}, {"pages", -3}} << true << 0;
        QTest::newRow("missing pages") << QJsonObject{{"supported", true}} << true << 0;
    }
    void viewInfo()
    {
        QFETCH(QJsonObject, info);
        QFETCH(bool, supported);
        QFETCH(int, pages);
        const ViewInfo view = readViewInfo(info);
        QCOMPARE(view.supported, supported);
        QCOMPARE(view.pages, pages);
    }

    void pageTemplateNumbersEveryPlace()
    {
        // Every {n} in the template is replaced, not just the first one.
        QCOMPARE(pageAddress(QStringLiteral("/v/{n}/img?p={n}"), 3), QStringLiteral("/v/3/img?p=3"));
    }

    void links_data()
    {
        // The scheme is compared ignoring case, and only http and https count as links; text with
        // no scheme is not one.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("link");
        QTest::newRow("capital scheme") << "HTTPS://x.y/a" << true;
        QTest::newRow("http") << "http://x.y" << true;
        QTest::newRow("no scheme") << "x.y/a" << false;
        QTest::newRow("other scheme") << "ftp://x.y/a" << false;
    }
    void links()
    {
        QFETCH(QString, text);
        QFETCH(bool, link);
        QCOMPARE(isWebLink(text), link);
    }

    void picks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("picked");
        // Only the last partial token is replaced: the text up to and including the last comma,
        // blank, tab or line break is kept, and ", " follows the picked address so the next one
        // can be typed. Empty text gives just the address and the separator.
        QTest::newRow("after a comma and a blank") << "a@x.com, jo"
                                                   << "a@x.com, john@y.com, ";
        QTest::newRow("alone") << "jo"
                               << "john@y.com, ";
        QTest::newRow("after a tab") << "a@x.com\tjo"
                                     << "a@x.com\tjohn@y.com, ";
        QTest::newRow("after a line break") << "a@x.com\njo"
                                            << "a@x.com\njohn@y.com, ";
        QTest::newRow("empty") << ""
                               << "john@y.com, ";
    }
    void picks()
    {
        QFETCH(QString, text);
        QFETCH(QString, picked);
        QCOMPARE(pickedText(text, QStringLiteral("john@y.com")), picked);
    }

    void tokens()
    {
        // ';' also separates tokens, and text ending in a separator has an empty last token.
        // typedAddresses trims and lowercases each address, and drops the empty pieces left by
        // ",," and by the trailing ";".
        QCOMPARE(lastToken(QStringLiteral("a@x.com; b")), QStringLiteral("b"));
        QCOMPARE(lastToken(QStringLiteral("a@x.com, ")), QString());
        QCOMPARE(lastToken(QString()), QString());
        QCOMPARE(typedAddresses(QStringLiteral(" A@X.com,,b@y.org ;")), (QStringList{"a@x.com", "b@y.org"}));
    }

    void initials_data()
    {
        // The initial is the first whole character as the eye sees it, uppercased: "e" with a
        // combining acute gives "E" with the accent kept. The third Thai row keeps the vowel mark
        // above its first consonant, while the second Thai row gives only its first letter.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initial");
        QTest::newRow("combining acute") << QString::fromUtf8("e\u0301mile") << QString::fromUtf8("E\u0301");
        QTest::newRow("thai vowel mark") << QString::fromUtf8("สมชาย") << QString::fromUtf8("ส");
        QTest::newRow("thai with a mark above") << QString::fromUtf8("นิดา") << QString::fromUtf8("นิ");
    }
    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, initial);
        QCOMPARE(avatarInitial(name), initial);
    }
};

// A main with no GUI is enough, since none of these rules needs a window.
QTEST_GUILESS_MAIN(TestDocRules)
#include "tst_doc_rules.moc"
