// The protocol's small functions: errText, absUrl, mimeOf, parseTs, fmtTs,
// identifier and query encoding, reply decoding, origin checks.
#include "api.h"
#include "api_multipart.h"
#include "app_services.h"
#include "i18n.h"
#include "platform_info.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace quillory::app;

class TstApiHelpers : public QObject {
    Q_OBJECT

private slots:
    // Each row starts with the "tt" catalogue loaded, which the expected texts in errTextTable
    // rely on, and with no platform override, so one row's Apple setting cannot carry into the
    // next.
    void init()
    {
        QVERIFY(services().i18n().load(QStringLiteral("tt")));
        resetPlatformOverride();
    }
    // The override is reset again so the last row's Apple setting does not outlast the slot.
    void cleanup() { resetPlatformOverride(); }

    // The rows set the bearer token rule: one or more letters, digits or - . _ ~ + / signs, with
    // '=' padding allowed only at the end. Empty text, padding alone, '=' inside, blanks, quotes
    // and non-ASCII are all refused.
    void bearerTokenTable_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("valid");
        QTest::newRow("letters and digits") << "abcXYZ019" << true;
        QTest::newRow("every other allowed sign") << "a-b.c_d~e+f/g" << true;
        QTest::newRow("trailing padding") << "abc==" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("padding only") << "==" << false;
        QTest::newRow("padding inside") << "ab=c" << false;
        // If this CR LF token were accepted, it would put a second header line after
        // Authorization.
        QTest::newRow("CR LF") << "abc\r\nX-Injected: yes" << false;
        QTest::newRow("blank") << "ab c" << false;
        QTest::newRow("non-ASCII") << QString::fromUtf8("ab\u00e9") << false;
        QTest::newRow("quote") << "ab\"c" << false;
    }
    void bearerTokenTable()
    {
        QFETCH(QString, token);
        QFETCH(bool, valid);
        QCOMPARE(isBearerToken(token), valid);
    }

    void errTextTable_data()
    {
        // The code and apple columns only matter for kind 0. Every other kind expects the generic
        // text whatever they hold.
        QTest::addColumn<int>("kind"); // 0 ApiError, 1 ApiReplyError, 2 runtime_error, 3 not a std::exception
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("apple");
        QTest::addColumn<QString>("text");
        QTest::newRow("network on linux") << 0 << "network" << false << "No connection";
        // On Apple, errText first looks up the code with an _ios suffix. The "plain_only" row
        // shows it falls back to the plain code when no such text exists. The "nope" row shows an
        // unknown code falls back to the generic text.
        QTest::newRow("network on apple tries _ios") << 0 << "network" << true << "No connection (Apple)";
        QTest::newRow("plain code, apple, no _ios text") << 0 << "plain_only" << true << "Plain text";
        QTest::newRow("unknown code") << 0 << "nope" << false << "Something went wrong";
        QTest::newRow("member cast error") << 1 << "" << false << "Something went wrong";
        QTest::newRow("other error") << 2 << "" << false << "Something went wrong";
        QTest::newRow("not a std::exception") << 3 << "" << false << "Something went wrong";
    }
    void errTextTable()
    {
        QFETCH(int, kind);
        QFETCH(QString, code);
        QFETCH(bool, apple);
        QFETCH(QString, text);
        // Only the first field of the override is set, from the apple column. The other two stay
        // nullopt, so they keep the real platform's values.
        setPlatformOverride({apple, std::nullopt, std::nullopt});
        // Each kind is thrown and caught so that it reaches errText as a std::exception_ptr. That
        // is the form errText takes for failures of any type, including the int that is no
        // std::exception.
        std::exception_ptr error;
        try {
            switch (kind) {
            case 0:
                throw ApiError(0, code);
            case 1:
                throw ApiReplyError("x");
            case 2:
                throw std::runtime_error("x");
            default:
                throw 42;
            }
        } catch (...) {
            error = std::current_exception();
        }
        QCOMPARE(errText(error), text);
        // For an ApiError, the overload taking the error itself must give the same text as the
        // exception_ptr path.
        if (kind == 0)
            QCOMPARE(errText(ApiError(0, code)), text);
    }

    // toString and what() share the "ApiError(status, code)" form, so logs and std::exception
    // handlers print the same text.
    void apiErrorText()
    {
        const ApiError e(401, QStringLiteral("unauthorized"));
        QCOMPARE(e.toString(), QStringLiteral("ApiError(401, unauthorized)"));
        QCOMPARE(QByteArray(e.what()), QByteArray("ApiError(401, unauthorized)"));
    }

    void absUrlTable_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("result");
        QTest::newRow("http unchanged") << "http://cdn.example/a.mp3"
                                        << "http://cdn.example/a.mp3";
        QTest::newRow("https unchanged") << "https://x.example/y?z=1"
                                         << "https://x.example/y?z=1";
        QTest::newRow("relative path") << "/media/a.mp3"
                                       << "https://svc.example:8443/media/a.mp3";
        // absUrl adds nothing between the origin and the path. "/media/a.mp3" gets no /api, and
        // "/api/x" keeps exactly the one it has.
        QTest::newRow("no api between") << "/api/x"
                                        << "https://svc.example:8443/api/x";
        QTest::newRow("query kept") << "/v/info?page=2"
                                    << "https://svc.example:8443/v/info?page=2";
        // A path without a leading slash still gets exactly one slash after the origin.
        QTest::newRow("path without slash") << "media/a.mp3"
                                            << "https://svc.example:8443/media/a.mp3";
        // A path never leaves the origin, whatever it holds.
        QTest::newRow("user info trick stays") << "@127.0.0.1:31802/x.pdf"
                                               << "https://svc.example:8443/@127.0.0.1:31802/x.pdf";
        // A leading ':' or '@' could be read as a port or as user info. Here it ends up after the
        // origin's slash, so the host stays svc.example:8443.
        QTest::newRow("port trick stays") << ":31802/x.pdf"
                                          << "https://svc.example:8443/:31802/x.pdf";
        QTest::newRow("dot segments stay") << "/../../x"
                                           << "https://svc.example:8443/../../x";
        // A backslash is percent-encoded as %5C instead of being taken as a path separator.
        QTest::newRow("backslash path stays") << "\\x"
                                              << "https://svc.example:8443/%5Cx";
        // An absolute http(s) address with a host is itself; nothing else is fetched.
        QTest::newRow("upper-case scheme") << "HTTPS://cdn.example/a"
                                           << "https://cdn.example/a";
        // Another host is returned as it is. The upper-case row before this one shows that the
        // scheme comes back in lower case.
        QTest::newRow("other host") << "http://127.0.0.1:31802/x.pdf"
                                    << "http://127.0.0.1:31802/x.pdf";
        // A leading "//", or its backslash form, would name a new host relative to the scheme.
        // absUrl returns an empty string for it instead of resolving it.
        QTest::newRow("host-relative") << "//evil.example/x"
                                       << "";
        QTest::newRow("backslash host-relative") << "\\\\evil.example/x"
                                                 << "";
        // An absolute address counts only when its scheme is exactly http or https and it has a
        // host. "http:/x.pdf", httpx, file, javascript, data and empty input all give an empty
        // string.
        QTest::newRow("http without host") << "http:/x.pdf"
                                           << "";
        QTest::newRow("httpfoo scheme") << "httpx://cdn.example/a"
                                        << "";
        QTest::newRow("file") << "file:///etc/passwd"
                              << "";
        QTest::newRow("javascript") << "javascript:alert(1)"
                                    << "";
        QTest::newRow("data") << "data:text/html,<b>x</b>"
                              << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void absUrlTable()
    {
        QFETCH(QString, address);
        QFETCH(QString, result);
        // No secret store is passed, since absUrl makes no request. The reference is only used
        // while made owns the Api.
        const auto made = services().makeApi(QUrl(QStringLiteral("https://svc.example:8443")), nullptr);
        Api &api = *made;
        QCOMPARE(api.absUrl(address), result);
    }

    // mimeOf reads the text after the last dot and ignores case, so "a.b.JPG" gives image/jpeg. No
    // dot, a trailing dot or an unknown extension such as zip gives application/octet-stream.
    void mimeOfTable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::newRow("upper-case pdf") << "Report.PDF"
                                        << "application/pdf";
        QTest::newRow("jpeg") << "a.jpeg"
                              << "image/jpeg";
        QTest::newRow("jpg") << "a.b.JPG"
                             << "image/jpeg";
        QTest::newRow("docx") << "x.docx"
                              << "application/vnd.openxmlformats-officedocument.wordprocessingml.document";
        QTest::newRow("pptx") << "x.pptx"
                              << "application/vnd.openxmlformats-officedocument.presentationml.presentation";
        QTest::newRow("xlsx") << "x.xlsx"
                              << "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
        QTest::newRow("m4a") << "c7.m4a"
                             << "audio/mp4";
        QTest::newRow("mov") << "clip.mov"
                             << "video/quicktime";
        QTest::newRow("csv") << "t.csv"
                             << "text/csv";
        QTest::newRow("no dot") << "README"
                                << "application/octet-stream";
        QTest::newRow("zip") << "a.zip"
                             << "application/octet-stream";
        QTest::newRow("trailing dot") << "a."
                                      << "application/octet-stream";
    }
    void mimeOfTable()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        QCOMPARE(mimeOf(name), type);
    }

    void parseTsTable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("seconds");
        // Parts fold from left to right, each step times 60. "1:02:03" is (1*60+2)*60+3 = 3723,
        // and "12:34" is 12*60+34 = 754.
        QTest::newRow("h:m:s") << "1:02:03" << qint64(3723);
        QTest::newRow("m:s") << "12:34" << qint64(754);
        // Square brackets around the text are ignored: "[05:07]" is 5*60+7 = 307.
        QTest::newRow("brackets") << "[05:07]" << qint64(307);
        // Empty parts are dropped, not read as zero. "1::5" is taken as 1:5 = 65, not 1:0:5 =
        // 3605.
        QTest::newRow("empty part dropped") << "1::5" << qint64(65);
        // Text that cannot be parsed gives 0 instead of an error.
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("letters") << "abc" << qint64(0);
        // A part too large for the integer type gives 0, as does a fold that passes the 64-bit
        // range. The result never wraps around.
        QTest::newRow("part too long") << "99999999999999999999:00" << qint64(0);
        QTest::newRow("fold overflows 64 bits") << "9223372036854775807:59" << qint64(0);
        // 153722867280912930*60+7 is exactly 9223372036854775807, the largest qint64. The fold may
        // reach that limit but not pass it.
        QTest::newRow("largest fold") << "153722867280912930:7" << qint64(9223372036854775807LL);
    }
    void parseTsTable()
    {
        QFETCH(QString, text);
        QFETCH(qint64, seconds);
        QCOMPARE(parseTs(text), seconds);
    }

    // fmtTs rounds to whole seconds. Under an hour it prints MM:SS, so 59.6 becomes 60 = "01:00"
    // and 245 becomes 4 min 5 s = "04:05". From an hour on it prints H:MM:SS.
    void fmtTsTable_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("59.6 rounds") << 59.6 << "01:00";
        QTest::newRow("245") << 245.0 << "04:05";
        QTest::newRow("hour") << 3600.0 << "1:00:00";
        QTest::newRow("3723") << 3723.0 << "1:02:03";
        // Negative input and NaN both print as zero.
        QTest::newRow("negative") << -5.0 << "00:00";
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << "00:00";
        // Infinity prints the same as 2^31 seconds: 596523*3600 + 14*60 + 8 = 2147483648. Larger
        // values are clamped there.
        QTest::newRow("infinite clamps") << std::numeric_limits<double>::infinity() << "596523:14:08";
        QTest::newRow("2^31") << 2147483648.0 << "596523:14:08";
    }
    void fmtTsTable()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(fmtTs(seconds), text);
    }

    // pathSegment percent-encodes / ? # & and % itself, and encodes non-ASCII as its UTF-8 bytes.
    // Letters, digits, '_', '-' and dots inside an id are left as they are.
    void pathSegmentTable_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("ordinary") << "ev_12-ab"
                                  << "ev_12-ab";
        QTest::newRow("slash and query") << "a/b?c"
                                         << "a%2Fb%3Fc";
        QTest::newRow("hash amp") << "x#y&z"
                                  << "x%23y%26z";
        QTest::newRow("dots inside") << "a..b"
                                     << "a..b";
        // Encoding % as %25 lets an id that already looks like an escape reach the path literally.
        QTest::newRow("percent") << "50%"
                                 << "50%25";
        QTest::newRow("thai") << "ก"
                              << "%E0%B8%81";
    }
    void pathSegmentTable()
    {
        QFETCH(QString, id);
        QFETCH(QString, encoded);
        QCOMPARE(pathSegment(id), encoded);
    }

    // Empty text, "." and ".." throw std::invalid_argument instead of being encoded. As a path
    // segment they would mean the current or the parent path.
    void pathSegmentRejectsDotSegments_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("empty") << "";
        QTest::newRow("dot") << ".";
        QTest::newRow("dot dot") << "..";
    }
    void pathSegmentRejectsDotSegments()
    {
        QFETCH(QString, id);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, pathSegment(id));
    }

    // queryValue encodes a space as %20, not '+', and also encodes + & = /, so one value can never
    // split into more parameters.
    void queryValueEncodesEverything()
    {
        QCOMPARE(queryValue(QStringLiteral("a b&c+d")), QStringLiteral("a%20b%26c%2Bd"));
        QCOMPARE(queryValue(QStringLiteral("x=y/z")), QStringLiteral("x%3Dy%2Fz"));
    }

    // decodeJson accepts any single JSON value, including a bare null, number or string, with
    // surrounding whitespace. Anything else gives Undefined, which is a different type from Null.
    void decodeJsonTable_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QJsonValue>("value");
        const QJsonValue undefined(QJsonValue::Undefined);
        QTest::newRow("object") << QByteArray(R"({"a":1})") << QJsonValue(QJsonObject{{"a", 1}});
        QTest::newRow("list") << QByteArray("[1,2]") << QJsonValue(QJsonArray{1, 2});
        QTest::newRow("bare null") << QByteArray("null") << QJsonValue(QJsonValue::Null);
        QTest::newRow("bare number") << QByteArray(" 42 ") << QJsonValue(42);
        QTest::newRow("bare text") << QByteArray(R"("hi")") << QJsonValue(QStringLiteral("hi"));
        QTest::newRow("empty") << QByteArray() << undefined;
        QTest::newRow("html") << QByteArray("<html>oops</html>") << undefined;
        // Text left over after one value makes the whole body invalid.
        QTest::newRow("two values") << QByteArray("1],[2") << undefined;
        // Invalid or overlong UTF-8 inside a string gives Undefined, not a decoded string.
        QTest::newRow("invalid utf-8") << QByteArray("\"\xff\"") << undefined;
        QTest::newRow("overlong utf-8") << QByteArray("\"\xc0\xaf\"") << undefined;
    }
    void decodeJsonTable()
    {
        QFETCH(QByteArray, body);
        QFETCH(QJsonValue, value);
        const QJsonValue got = decodeJson(body);
        // The type is compared first so that a mismatch such as Undefined against Null is reported
        // as such.
        QCOMPARE(got.type(), value.type());
        QCOMPARE(got, value);
    }

    void checkOriginTable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("origin"); // empty: refused
        QTest::newRow("https") << "https://app.example"
                               << "https://app.example";
        QTest::newRow("https trailing slash") << "https://app.example/"
                                              << "https://app.example";
        QTest::newRow("http remote refused") << "http://app.example"
                                             << "";
        QTest::newRow("http loopback v4") << "http://127.0.0.1:4000"
                                          << "http://127.0.0.1:4000";
        QTest::newRow("http localhost") << "http://localhost:4000"
                                        << "http://localhost:4000";
        QTest::newRow("http loopback v6") << "http://[::1]:4000"
                                          << "http://[::1]:4000";
        QTest::newRow("other scheme") << "ftp://app.example"
                                      << "";
        QTest::newRow("with path") << "https://app.example/x"
                                   << "";
        QTest::newRow("with credentials") << "https://u:p@app.example"
                                          << "";
        QTest::newRow("garbage") << "not a url"
                                 << "";
    }
    void checkOriginTable()
    {
        QFETCH(QString, text);
        QFETCH(QString, origin);
        const auto got = checkOrigin(text);
        QCOMPARE(got.has_value(), !origin.isEmpty());
        if (got)
            QCOMPARE(got->toString(), origin);
    }

    // configuredOrigin takes QUILLORY_ORIGIN when it passes the same rules as checkOrigin. For a
    // remote http value only the https scheme of the result is checked. The variable is unset at
    // the end so later slots see no override.
    void originFromEnvironment()
    {
        qputenv("QUILLORY_ORIGIN", "http://127.0.0.1:5555");
        QCOMPARE(configuredOrigin().toString(), QStringLiteral("http://127.0.0.1:5555"));
        qputenv("QUILLORY_ORIGIN", "http://evil.example");
        QCOMPARE(configuredOrigin().scheme(), QStringLiteral("https"));
        qunsetenv("QUILLORY_ORIGIN");
    }

    // quoted wraps a multipart file name in double quotes. It percent-encodes the quote, CR and LF
    // so the name cannot close the quoted string or the header line. Non-ASCII names pass through
    // as raw UTF-8.
    void multipartNamesCannotBreakTheHeader()
    {
        QCOMPARE(MultipartForm::quoted(QStringLiteral("a\"b\r\nc.pdf")), QByteArray("\"a%22b%0D%0Ac.pdf\""));
        QCOMPARE(
            MultipartForm::quoted(QStringLiteral("รายงาน.pdf")), "\"" + QStringLiteral("รายงาน.pdf").toUtf8() + "\"");
    }

    // TZ is saved and put back at the end. A new Api starts with the default zone and only takes
    // the device zone when readDeviceTimeZone is called.
    void deviceZoneFromEnvironment()
    {
        const QByteArray saved = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        QCOMPARE(deviceTimeZone(QTimeZone::systemTimeZone()), std::optional<QString>(QStringLiteral("Europe/Berlin")));
        const auto made = services().makeApi(QUrl(QStringLiteral("https://svc.example")), nullptr);
        Api &api = *made;
        QCOMPARE(api.timeZone(), QStringLiteral("Asia/Bangkok"));
        api.readDeviceTimeZone();
        QCOMPARE(api.timeZone(), QStringLiteral("Europe/Berlin"));
        if (saved.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", saved);
    }

    // This is the same zone a new Api starts with, and the one defaultZoneHeader expects as
    // X-Timezone.
    void defaultTimeZone() { QCOMPARE(quillory::app::defaultTimeZone(), QStringLiteral("Asia/Bangkok")); }
};

QTEST_GUILESS_MAIN(TstApiHelpers)
#include "tst_api_helpers.moc"
