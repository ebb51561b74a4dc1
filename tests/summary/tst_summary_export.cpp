/*
 * Tests the summary export helpers: the Markdown built by summaryMarkdown, the file name
 * pdfFileName makes from a session title, and how writePrivateTempFile places and replaces files.
 * Markdown is checked both against whole golden files and against small hand-built details. Each
 * hand-built detail starts from the weekly_sync.json fixture and edits its "session" or "summary"
 * object. The name tests cover character cleaning, fallbacks and the byte limit on long titles.
 * cleanup reloads English after each test run, so a language loaded by one row does not change the
 * text of the next.
 */
#include "app_services.h"
#include "i18n.h"
#include "summary_export.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryFile>
#include <QTest>

#include "shorthands.h"
#include <sys/stat.h>
#include <unistd.h>

using namespace quillory::app;

namespace {
// Reads a fixture whole from the SUMMARY_FIXTURES folder. A missing file stops the test process
// with qFatal, so no comparison ever runs against empty bytes.
QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(SUMMARY_FIXTURES "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

QJsonObject weeklySync()
{
    return QJsonDocument::fromJson(fixture(QStringLiteral("weekly_sync.json"))).object();
}

// Takes the detail by value, so the caller's copy stays unchanged. Fields are inserted first and
// dropped keys are removed after, so a key given in both ends up absent.
QJsonObject withSession(QJsonObject detail, const QJsonObject &fields, const QStringList &drop = {})
{
    QJsonObject session = detail.value(QLatin1String("session")).toObject();
    for (auto it = fields.begin(); it != fields.end(); ++it)
        session.insert(it.key(), it.value());
    for (const QString &key : drop)
        session.remove(key);
    detail.insert(QStringLiteral("session"), session);
    return detail;
}
} // namespace

class TestSummaryExport : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test run and resets the language that goldenTexts rows switch, so later
    // tests see English texts.
    void cleanup() { services().i18n().load(QStringLiteral("en")); }

    void goldenTexts_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("transcript");
        QTest::addColumn<QString>("golden");
        // Each row pairs a language and the transcript flag with the golden file that must match
        // byte for byte.
        QTest::newRow("english") << "en" << true << "weekly_sync_en.md";
        QTest::newRow("thai") << "th" << true << "weekly_sync_th.md";
        QTest::newRow("without transcript") << "en" << false << "weekly_sync_short_en.md";
    }
    void goldenTexts()
    {
        QFETCH(QString, lang);
        QFETCH(bool, transcript);
        QFETCH(QString, golden);
        services().i18n().load(lang);
        const QByteArray expected = fixture(golden);
        // Comparing UTF-8 bytes rather than QStrings makes the golden file's exact encoding and
        // final newline part of the check.
        const QByteArray text = summaryMarkdown(weeklySync(), transcript).toUtf8();
        QCOMPARE(text, expected);
    }

    void headAndBlocks_data()
    {
        QTest::addColumn<QJsonObject>("detail");
        QTest::addColumn<bool>("transcript");
        QTest::addColumn<QString>("expected");
        const QJsonObject full = weeklySync();
        QJsonObject bare = full;
        // A null summary leaves only the head lines and, when asked for, the transcript.
        bare.insert(QStringLiteral("summary"), QJsonValue::Null);
        // With a transcript the text ends on the last transcript line with no newline. Without one
        // it ends with the newline after the head.
        QTest::newRow("no summary: head lines and transcript") << bare << true
                                                               << "# Weekly sync\n*Ann* · 1:02:03\n\n## "
                + quillory::app::tr("tab_transcript") + "\n[00:00] Hello\n[01:05] Next";
        QTest::newRow("no summary, no transcript") << bare << false << "# Weekly sync\n*Ann* · 1:02:03\n";
        // An empty speaker drops both the italic name and the " · " separator, leaving the
        // duration alone.
        QTest::newRow("speaker empty") << withSession(bare, {{"speaker", ""}}) << false << "# Weekly sync\n1:02:03\n";
        // With both keys removed the head line falls back to "00:00". For comparison, durationSec
        // 3723 is shown as 1:02:03.
        QTest::newRow("speaker absent, duration absent")
            << withSession(bare, {}, {"speaker", "durationSec"}) << false << "# Weekly sync\n00:00\n";
        // Non-string JSON values are written in their text form: the number 42 becomes "42" and
        // true becomes "true".
        QTest::newRow("values by their text form")
            << withSession(bare, {{"title", 42}, {"speaker", true}}) << false << "# 42\n*true* · 1:02:03\n";

        QJsonObject article = bare;
        article.insert(QStringLiteral("summary"),
            QJsonObject{
                {"tldr", "T"}, {"article", "Long text."}, {"keywords", QJsonArray{"k"}}, {"todos", QJsonArray{}}});
        QTest::newRow("article, keywords left out")
            << article << false << "# Weekly sync\n*Ann* · 1:02:03\n\n## In short\nT\n\n## Article\nLong text.\n";
        QJsonObject quoteAndBullets = bare;
        quoteAndBullets.insert(QStringLiteral("summary"),
            QJsonObject{{"tldr", "T"},
                {"sections", QJsonArray{QJsonObject{{"t", ""}, {"title", "Open"}, {"bullets", QJsonArray{}}}}},
                {"quotes", QJsonArray{QJsonObject{{"text", "Q"}, {"t", ""}}}}});
        // A section with no bullets yields only its "### Open" heading. A quote whose t is empty
        // still ends with "— " and nothing after it.
        QTest::newRow("empty t in a section and a quote") << quoteAndBullets << false
                                                          << "# Weekly sync\n*Ann* · 1:02:03\n\n## In short\nT\n\n### "
                                                             "Open\n\n## Quotes\n> Q — \n";
        QJsonObject noTldr = bare;
        noTldr.insert(QStringLiteral("summary"), QJsonObject{});
        // An empty summary object still writes the "In short" heading, with an empty body.
        QTest::newRow("summary without tldr") << noTldr << false << "# Weekly sync\n*Ann* · 1:02:03\n\n## In short\n\n";
    }
    void headAndBlocks()
    {
        QFETCH(QJsonObject, detail);
        QFETCH(bool, transcript);
        QFETCH(QString, expected);
        QCOMPARE(summaryMarkdown(detail, transcript), expected);
    }

    void pdfNames_data()
    {
        QTest::addColumn<QJsonValue>("title");
        QTest::addColumn<QString>("name");
        // Worked case: ':', '/' and '?' each become a space, giving "Q3  plan review ". The
        // trailing blank is trimmed and the double space inside is kept.
        QTest::newRow("replaced characters") << QJsonValue("Q3: plan/review?") << "Q3  plan review.pdf";
        // When nothing but replaced characters or blanks is left, the name falls back to
        // "summary.pdf".
        QTest::newRow("only replaced") << QJsonValue("///") << "summary.pdf";
        QTest::newRow("blanks") << QJsonValue("   ") << "summary.pdf";
        QTest::newRow("line break") << QJsonValue("a\nb") << "a b.pdf";
        QTest::newRow("all of them") << QJsonValue("a\\b*c\"d<e>f|g\rh") << "a b c d e f g h.pdf";
        QTest::newRow("absent") << QJsonValue() << "summary.pdf";
        QTest::newRow("dots stay") << QJsonValue("v1.2 notes") << "v1.2 notes.pdf";
        // Control and format characters never reach the name; no name is hidden.
        QTest::newRow("NUL dropped") << QJsonValue(QString::fromUtf8("Plan\0ning", 9)) << "Planning.pdf";
        QTest::newRow("controls dropped") << QJsonValue(QStringLiteral("a\u0001\u007f\u009fb")) << "ab.pdf";
        QTest::newRow("tab is a blank") << QJsonValue("a\tb") << "a b.pdf";
        QTest::newRow("line separator is a blank") << QJsonValue(QStringLiteral("a\u2028b")) << "a b.pdf";
        // The right-to-left override is removed, so the name keeps the literal text ".exe" and
        // still ends in ".pdf".
        QTest::newRow("override dropped") << QJsonValue(QStringLiteral("fdp\u202e.exe")) << "fdp.exe.pdf";
        QTest::newRow("isolates dropped") << QJsonValue(QStringLiteral("\u2066a\u2067b\u2068c\u2069")) << "abc.pdf";
        QTest::newRow("zero width space dropped") << QJsonValue(QStringLiteral("a\u200bb")) << "ab.pdf";
        // U+200D stays even though U+200B is dropped, so the emoji sequence keeps its joiner.
        QTest::newRow("emoji joiner stays") << QJsonValue(QStringLiteral("\U0001F469\u200D\U0001F4BB notes"))
                                            << QStringLiteral("\U0001F469\u200D\U0001F4BB notes.pdf");
        // An unpaired high surrogate is removed, and the following letter is kept.
        QTest::newRow("lone surrogate dropped") << QJsonValue(QString(QChar(0xD800)) + "x") << "x.pdf";
        // Leading dots and blanks are stripped, so the name never starts with a dot.
        QTest::newRow("leading dot") << QJsonValue(".hidden") << "hidden.pdf";
        QTest::newRow("leading dots and blanks") << QJsonValue(" . .. x") << "x.pdf";
        QTest::newRow("dot") << QJsonValue(".") << "summary.pdf";
        QTest::newRow("dot dot") << QJsonValue("..") << "summary.pdf";
        // The NUL goes first and the leading dot is stripped after it, so ".env" behind a NUL
        // still loses its dot.
        QTest::newRow("NUL then dot") << QJsonValue(QString::fromUtf8("\0.env", 5)) << "env.pdf";
    }
    void pdfNames()
    {
        QFETCH(QJsonValue, title);
        QFETCH(QString, name);
        QCOMPARE(pdfFileName(title), name);
    }

    void longThaiTitleCutAtGrapheme()
    {
        // "กี่" is three code points (nine bytes) in one grapheme; 40 of them
        // are 120 characters and 360 bytes.
        const QString unit = QStringLiteral("\u0e01\u0e35\u0e48");
        QString title;
        for (int i = 0; i < 40; ++i)
            title += unit;
        const QString name = pdfFileName(title);
        QVERIFY(name.endsWith(QLatin1String(".pdf")));
        const QString stem = name.chopped(4);
        // 22 graphemes (198 bytes) fit; a 23rd would make 207.
        QCOMPARE(stem.toUtf8().size(), 198);
        // 22 units are 66 UTF-16 code units. The stem equals that prefix, so no grapheme is split
        // between its vowel and tone marks.
        QCOMPARE(stem, title.left(22 * 3));
    }

    void longTitleNeverSplitsACharacter()
    {
        // Qt's grapheme boundaries fall inside the surrogate pairs of some
        // unassigned code points; the cut must not leave half of one.
        const QString pair = QString::fromUcs4(U"\U00102082");
        QString title;
        for (int i = 0; i < 120; ++i)
            title += pair;
        const QString stem = pdfFileName(title).chopped(4);
        QVERIFY(stem.toUtf8().size() <= 200);
        // Each U+102082 is two UTF-16 units and four UTF-8 bytes, so 200 bytes hold 50 characters,
        // or 100 units. An even length with an exact prefix means no lone surrogate is left.
        QCOMPARE(stem, title.left(stem.size()));
        QCOMPARE(stem.size() % 2, 0);
        QCOMPARE(stem.toUtf8().size(), 200); // fifty whole four-byte characters
    }

    void longTitleTrimmedAfterCut()
    {
        // 199 'a's plus " bcd" is 203 bytes. The 200-byte cut keeps 199 'a's and a space, and the
        // trailing blank is trimmed after the cut.
        const QString title = QString(199, QLatin1Char('a')) + QStringLiteral(" bcd");
        QCOMPARE(pdfFileName(title), QString(199, QLatin1Char('a')) + QStringLiteral(".pdf"));
    }

    void tempFileReplacesAndStaysPrivate()
    {
        // The process id in the name keeps test runs that happen at the same time from sharing a
        // file.
        const QString name = QStringLiteral("export test %1.pdf").arg(QCoreApplication::applicationPid());
        const QString first = writePrivateTempFile(name, QByteArray("old bytes that are longer"));
        // The second content is shorter and holds a NUL, 0xFF and CR LF. This checks that the old
        // file is fully replaced, with no tail left, and that the bytes are written unchanged.
        const QString path = writePrivateTempFile(name, QByteArray("new\0\xff\r\n", 7));
        QCOMPARE(path, first);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("new\0\xff\r\n", 7));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &st), 0);
        // The folder holding the file must be readable, writable and searchable by its owner only.
        QCOMPARE(st.st_mode & 0777, 0700u);
        QVERIFY(!QFileInfo(path).absolutePath().isEmpty());
        // The private folder is named after the effective user id, so each user gets a separate
        // folder under the temp path.
        QCOMPARE(QFileInfo(path).absoluteDir().dirName(), QStringLiteral("quillory-%1").arg(::geteuid()));
        QFile::remove(path);
    }

    void plantedLinkIsReplacedNotFollowed()
    {
        const QString name = QStringLiteral("planted %1.pdf").arg(QCoreApplication::applicationPid());
        // The first write is made only to learn the path, and the file is removed so a symlink can
        // take its place.
        const QString path = writePrivateTempFile(name, "x");
        QFile::remove(path);
        QTemporaryFile victim;
        QVERIFY(victim.open());
        victim.write("keep");
        // Flushes so "keep" is on disk before the link is planted, and the later read checks the
        // real content.
        victim.flush();
        QVERIFY(QFile::link(victim.fileName(), path));
        writePrivateTempFile(name, "pdf");
        // After the write the path must be a regular file, and the file the link pointed to must
        // still hold "keep".
        QVERIFY(!QFileInfo(path).isSymLink());
        QFile check(victim.fileName());
        QVERIFY(check.open(QIODevice::ReadOnly));
        QCOMPARE(check.readAll(), QByteArray("keep"));
        QFile::remove(path);
    }
};

// No GUI application is needed for these pure functions and file writes.
QTEST_GUILESS_MAIN(TestSummaryExport)
#include "tst_summary_export.moc"
