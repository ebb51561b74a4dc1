/*
 * Tests the share actions copySummary, shareSummary and shareSummaryPdf through services(). They
 * are wired to a recording clipboard, a fake file picker and a DesktopShareSheet built on both.
 * init creates new fakes and a SummaryFixture whose fake service answers the PDF request. cleanup
 * unregisters the fakes from services() before destroying the sheet and the fixture, then reloads
 * English. A PDF is first written to the per-user "quillory-<euid>" folder under the temp path.
 * Its "Weekly sync.pdf" is removed before and after each test, so no run sees a file left by
 * another.
 */
#include "api.h"
#include "app_services.h"
#include "clipboard.h"
#include "file_picker.h"
#include "i18n.h"
#include "share_sheet.h"
#include "summary_export.h"
#include "summary_share.h"

#include "summary/summary_fixture.h"
#include "support/fake_file_picker.h"
#include "tasks/toast_probe.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

#include "shorthands.h"
#include <unistd.h>

using namespace quillory::app;
using quillory::fake::Step;
using quillory::test::awaitTask;
using quillory::test::FakeFilePicker;
using quillory::test::SummaryFixture;
using quillory::test::ToastProbe;

namespace {
// Keeps every text it is given, in call order, so tests can check how many copies were made and
// what each held.
struct FakeClipboard : Clipboard {
    QStringList texts;
    void setText(const QString &text) override { texts << text; }
};

// The explicit size keeps the bytes after the embedded zero byte. The trailing binary bytes show
// the PDF is saved without any text conversion.
const QByteArray kPdf("%PDF-1.4\n1 0 obj\n<<>>\nendobj\n%%EOF\n\x00\xff\r\n", 38);

// Returns empty bytes for a missing file, so a failed write shows up as a comparison failure
// rather than an error.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestSummaryShare : public QObject {
    Q_OBJECT

    std::unique_ptr<SummaryFixture> fx;
    FakeClipboard clipboard;
    std::unique_ptr<FakeFilePicker> picker;
    std::unique_ptr<DesktopShareSheet> sheet;
    std::unique_ptr<QQuickItem> page;
    ToastProbe toasts;
    QTemporaryDir downloads;

    // Builds the same per-user temp folder that writePrivateTempFile uses, with the file name
    // appended.
    QString expectedPath(const QString &name) const
    {
        return QDir(QDir::tempPath()).filePath(QStringLiteral("quillory-%1/").arg(::geteuid()) + name);
    }

private slots:
    void init()
    {
        fx = std::make_unique<SummaryFixture>();
        clipboard.texts.clear();
        picker = std::make_unique<FakeFilePicker>();
        services().setFilePicker(picker.get());
        sheet = std::make_unique<DesktopShareSheet>(clipboard, *picker, services().i18n());
        services().setClipboard(&clipboard);
        services().setShareSheet(sheet.get());
        page = std::make_unique<QQuickItem>();
        toasts.reset();
        // Removing the file before the test means a leftover from an earlier run cannot hide a
        // missing write.
        QFile::remove(expectedPath("Weekly sync.pdf"));
    }
    void cleanup()
    {
        QFile::remove(expectedPath("Weekly sync.pdf"));
        // The pointers are cleared before the objects they point to are reset, so services() never
        // holds a destroyed sheet or clipboard.
        services().setShareSheet(nullptr);
        services().setClipboard(nullptr);
        services().setFilePicker(nullptr);
        sheet.reset();
        fx.reset();
        services().i18n().load("en");
    }

    void copyHoldsTheTranscript()
    {
        // Copying uses the form with the transcript, so the text ends on the fixture's last
        // transcript line.
        copySummary(services().clipboard(), fx->detail);
        QCOMPARE(clipboard.texts, QStringList{summaryMarkdown(fx->detail, true)});
        QVERIFY(clipboard.texts[0].endsWith("[01:05] Next"));
        QCOMPARE(toasts.message(), quillory::app::tr("copied"));
        QVERIFY(!toasts.error());
    }

    void shareTextGoesToTheClipboard()
    {
        // Sharing text uses the form without the transcript; the first transcript line, "Hello",
        // must not appear.
        awaitTask(shareSummary(services().shareSheet(), fx->detail, page.get()));
        QCOMPARE(clipboard.texts, QStringList{summaryMarkdown(fx->detail, false)});
        QVERIFY(!clipboard.texts[0].contains("Hello"));
        QCOMPARE(toasts.message(), quillory::app::tr("share_copied"));
    }

    void pdfWrittenAndOfferedForSaving_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("saved") << true;
        QTest::newRow("dialog cancelled") << false;
    }
    void pdfWrittenAndOfferedForSaving()
    {
        QFETCH(bool, chosen);
        fx->service.script("GET", "/api/sessions/*/pdf", Step::reply(200, kPdf));
        // The destination is named after the data tag, so the two rows never write the same file.
        const QString dest = downloads.filePath(QString::fromLatin1(QTest::currentDataTag()) + ".pdf");
        if (chosen)
            picker->save = {SaveTarget::Outcome::Chosen, dest};
        // A file of that name from an earlier export is replaced.
        writePrivateTempFile("Weekly sync.pdf", "older export");

        const QString path
            = awaitTask(shareSummaryPdf(services().api(), services().shareSheet(), fx->detail, page.get()));

        // The private temp copy is written in both rows. Cancelling the dialog only skips copying
        // to dest and the "saved" toast.
        QCOMPARE(path, expectedPath("Weekly sync.pdf"));
        QCOMPARE(readAll(path), kPdf);
        QCOMPARE(picker->saves.size(), 1);
        QCOMPARE(picker->saves[0].fileName, QStringLiteral("Weekly sync.pdf"));
        QCOMPARE(picker->saves[0].nameFilters, QStringList{"PDF (*.pdf)"});
        // The dialog opens with the name derived from the title, a PDF-only filter and the folder
        // from saveFolder().
        QCOMPARE(picker->saves[0].folder, saveFolder());
        QCOMPARE(picker->lastContext.data(), page.get());
        const auto asked = fx->service.requests("GET", "/api/sessions/*/pdf");
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].decodedPath(), "/api/sessions/" + fx->sessionId + "/pdf");
        // The lang query follows the loaded interface language, which is English after cleanup.
        QCOMPARE(asked[0].queryValue("lang"), QStringLiteral("en"));
        if (chosen) {
            QCOMPARE(readAll(dest), kPdf);
            QCOMPARE(toasts.message(), quillory::app::tr("saved"));
        } else {
            QVERIFY(!QFile::exists(dest));
            QCOMPARE(toasts.message(), QString());
        }
    }

    void pdfFollowsTheInterfaceLanguage()
    {
        // Switching the language before the request must change the lang query to "de".
        services().i18n().switchTo("de");
        awaitTask(shareSummaryPdf(services().api(), services().shareSheet(), fx->detail, page.get()));
        QCOMPARE(fx->service.requests("GET", "/api/sessions/*/pdf")[0].queryValue("lang"), QStringLiteral("de"));
    }

    void pdfFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("signedIn");
        // A 404 leaves the session signed in, while a 401 signs it out. Either way no file is
        // written and no dialog opens.
        QTest::newRow("404") << 404 << true;
        QTest::newRow("401") << 401 << false;
    }
    void pdfFailures()
    {
        QFETCH(int, status);
        QFETCH(bool, signedIn);
        fx->service.script("GET", "/api/sessions/*/pdf", Step::reply(status, "{}"));
        const QString path
            = awaitTask(shareSummaryPdf(services().api(), services().shareSheet(), fx->detail, page.get()));
        QCOMPARE(path, QString());
        QVERIFY(!QFile::exists(expectedPath("Weekly sync.pdf")));
        QVERIFY(picker->saves.isEmpty());
        QCOMPARE(services().api().signedIn(), signedIn);
        // The error toast text is the one errText gives for that status with the "request_failed"
        // code.
        QCOMPARE(toasts.message(), errText(ApiError(status, "request_failed")));
        QVERIFY(toasts.error());
    }

    void pdfAfterThePageClosedIsDropped()
    {
        // The 50 ms delay keeps the request pending while the page is destroyed. The result is
        // then an empty path, no file and no toast.
        fx->service.script("GET", "/api/sessions/*/pdf", Step::delay(50));
        auto task = shareSummaryPdf(services().api(), services().shareSheet(), fx->detail, page.get());
        page.reset();
        QCOMPARE(awaitTask(std::move(task)), QString());
        QVERIFY(!QFile::exists(expectedPath("Weekly sync.pdf")));
        QCOMPARE(toasts.message(), QString());
    }

    void failedDialogIsToasted()
    {
        // A dialog that reports failure produces the generic error toast.
        picker->save = {SaveTarget::Outcome::Failed, QString()};
        awaitTask(shareSummaryPdf(services().api(), services().shareSheet(), fx->detail, page.get()));
        QCOMPARE(toasts.message(), quillory::app::tr("err_generic"));
    }

    // A place that cannot be written is named in the error.
    void saveFailureIsToasted()
    {
        const QString target = downloads.filePath("no/such/folder/x.pdf");
        picker->save = {SaveTarget::Outcome::Chosen, target};
        awaitTask(shareSummaryPdf(services().api(), services().shareSheet(), fx->detail, page.get()));
        // The message names the chosen target path, through the "path" argument.
        QCOMPARE(toasts.message(), quillory::app::tr("err_save_write", {{"path", target}}));
    }
};

QTEST_MAIN(TestSummaryShare)
#include "tst_summary_share.moc"
