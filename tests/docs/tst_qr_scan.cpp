/*
 * Tests the QR scan screen state against a fake scanner and a fake image picker, checking which
 * web links it emits through linkFound and which translated toasts it shows. Each test gets fresh
 * fakes and a fresh screen in init, and the screen's constructor takes a controller from the fake
 * scanner. The tests drive that controller by feeding it camera frames, or they queue picker
 * answers and per-path photo results. Some tests hold the fake analysis open so that a live read,
 * or the screen's destruction, happens while a photo task is still running. The last test removes
 * the fakes to check the behaviour when no scanner or picker is present.
 */
#include "app_services.h"
#include "i18n.h"
#include "qr_scan_screen_state.h"

#include "qr_fakes.h"
#include "support/await_task.h"
#include "tasks/toast_probe.h"

#include "shorthands.h"
#include <QSignalSpy>
#include <QTest>

using namespace quillory::app;
using quillory::test::awaitTask;

namespace {
// Wraps text as a code that carries a string, while kBinary below is a code with no text at all.
ScannedCode code(const char *text)
{
    return ScannedCode{QString::fromUtf8(text)};
}
const ScannedCode kBinary{std::nullopt};
} // namespace

class TestQrScan : public QObject {
    Q_OBJECT

    std::unique_ptr<quillory::test::FakeQrScanner> scanner;
    std::unique_ptr<quillory::test::FakeImagePicker> picker;
    // A single probe kept across all tests and reset in init. It records the last toast text and
    // whether that toast was shown as an error.
    quillory::test::ToastProbe toasts;
    // It is built from raw pointers to the scanner and picker, so it must be reset before them, as
    // cleanup does.
    std::unique_ptr<quillory::test::UseQrFakes> fakes;
    std::unique_ptr<QrScanScreenState> screen;

    // Looks up an i18n key in the English table loaded by initTestCase, so expected toasts match
    // the translated text the screen shows.
    QString t(const char *key) { return quillory::app::tr(QString::fromLatin1(key)); }

private slots:
    void initTestCase() { services().i18n().load(QStringLiteral("en")); }
    void init()
    {
        scanner = std::make_unique<quillory::test::FakeQrScanner>();
        picker = std::make_unique<quillory::test::FakeImagePicker>();
        fakes = std::make_unique<quillory::test::UseQrFakes>(scanner.get(), picker.get());
        // Made after the fakes are installed so that its controller comes from the fake scanner.
        // controllerLivesWithTheScreen expects exactly one controller to be created here.
        screen = std::make_unique<QrScanScreenState>();
        toasts.reset();
    }
    void cleanup()
    {
        // Torn down in reverse order of creation: the screen goes first, then the fakes that point
        // into the picker and scanner.
        screen.reset();
        fakes.reset();
        picker.reset();
        scanner.reset();
    }

    // What the camera reads, one text after another: the first web link
    // ends the scan and nothing after it counts.
    void liveCodes_data()
    {
        // Each inner list is one frame passed to a single see() call, so a row can show what
        // happens across several frames.
        QTest::addColumn<QList<QList<ScannedCode>>>("seen");
        QTest::addColumn<QStringList>("links");
        QTest::addColumn<QString>("toast");
        QTest::newRow("a link") << QList<QList<ScannedCode>>{{code("https://x.y/a")}} << QStringList{"https://x.y/a"}
                                << "";
        QTest::newRow("capital scheme, blanks trimmed")
            << QList<QList<ScannedCode>>{{code("  HTTP://X.Y/A \n")}} << QStringList{"HTTP://X.Y/A"} << "";
        // Within one frame the code with no text is skipped and the first text wins, so c is never
        // reported.
        QTest::newRow("the first code with text")
            << QList<QList<ScannedCode>>{{kBinary, code("https://x.y/b"), code("https://x.y/c")}}
            << QStringList{"https://x.y/b"} << "";
        QTest::newRow("only binary codes: nothing") << QList<QList<ScannedCode>>{{kBinary}} << QStringList{} << "";
        // Neither a bare host without a scheme nor an ftp address is accepted. Each raises the
        // qr_not_link toast, and scanning goes on to the https link in the third frame.
        QTest::newRow("not a link, scanning goes on")
            << QList<QList<ScannedCode>>{{code("x.y/a")}, {code("ftp://x.y")}, {code("https://x.y/d")}}
            << QStringList{"https://x.y/d"} << "qr_not_link";
        // After the first link, later frames, even one that is no link, produce neither another
        // linkFound nor a toast.
        QTest::newRow("once accepted, the rest is ignored")
            << QList<QList<ScannedCode>>{{code("https://x.y/e")}, {code("https://x.y/f")}, {code("nope")}}
            << QStringList{"https://x.y/e"} << "";
    }
    void liveCodes()
    {
        QFETCH(QList<QList<ScannedCode>>, seen);
        QFETCH(QStringList, links);
        QFETCH(QString, toast);
        QSignalSpy found(screen.get(), &QrScanScreenState::linkFound);
        for (const QList<ScannedCode> &codes : seen)
            scanner->last->see(codes);
        QStringList got;
        for (const QList<QVariant> &args : found)
            got << args[0].toString();
        QCOMPARE(got, links);
        // A null QString is expected when no toast was raised. Otherwise the key is translated,
        // and the next check expects the toast to be flagged as an error.
        QCOMPARE(toasts.message(), toast.isEmpty() ? QString() : t(toast.toLatin1().constData()));
        QCOMPARE(toasts.error(), !toast.isEmpty());
    }

    void photos_data()
    {
        QTest::addColumn<bool>("camera");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QList<ScannedCode>>("codes");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("analysed");
        // The outcome column holds the enum as an int, and photos() converts it back with
        // PickedImage::Outcome(outcome).
        const int picked = int(PickedImage::Outcome::Picked);
        // Photo codes get the same treatment as live ones: the binary code is skipped and the
        // blanks around the link are trimmed.
        QTest::newRow("taken, with a link")
            << true << picked << QList<ScannedCode>{kBinary, code(" https://q.r/1 ")} << "https://q.r/1"
            << "" << true;
        QTest::newRow("chosen, with a link")
            << false << picked << QList<ScannedCode>{code("https://q.r/2")} << "https://q.r/2"
            << "" << true;
        // An empty photo and a photo holding only a binary code both give qr_none_in_photo. A code
        // with text that is not a link gives qr_not_link.
        QTest::newRow("no code in the photo") << false << picked << QList<ScannedCode>{} << ""
                                              << "qr_none_in_photo" << true;
        QTest::newRow("only a binary code") << true << picked << QList<ScannedCode>{kBinary} << ""
                                            << "qr_none_in_photo" << true;
        QTest::newRow("a code that is no link") << false << picked << QList<ScannedCode>{code("hello")} << ""
                                                << "qr_not_link" << true;
        // When the picker reports Cancelled or Unavailable, nothing is analysed and no toast is
        // shown.
        QTest::newRow("cancelled") << true << int(PickedImage::Outcome::Cancelled) << QList<ScannedCode>{} << ""
                                   << "" << false;
        QTest::newRow("no camera") << true << int(PickedImage::Outcome::Unavailable) << QList<ScannedCode>{} << ""
                                   << "" << false;
    }
    void photos()
    {
        QFETCH(bool, camera);
        QFETCH(int, outcome);
        QFETCH(QList<ScannedCode>, codes);
        QFETCH(QString, link);
        QFETCH(QString, toast);
        QFETCH(bool, analysed);
        const QString path = QStringLiteral("/tmp/photo.jpg");
        // One queued answer for the single pickImage call. The same path is the key for the codes
        // the fake scanner returns when it analyses the photo.
        picker->answers.enqueue(PickedImage{PickedImage::Outcome(outcome), path});
        scanner->photos.insert(path, codes);
        QSignalSpy found(screen.get(), &QrScanScreenState::linkFound);
        awaitTask(screen->photo(camera ? ImageSource::Camera : ImageSource::Gallery));
        // The source passed to photo() must reach the picker unchanged, and only once.
        QCOMPARE(picker->asked, QList<ImageSource>{camera ? ImageSource::Camera : ImageSource::Gallery});
        QCOMPARE(scanner->analysed, analysed ? QStringList{path} : QStringList{});
        QCOMPARE(found.size(), link.isEmpty() ? 0 : 1);
        if (!link.isEmpty())
            QCOMPARE(found[0][0].toString(), link);
        QCOMPARE(toasts.message(), toast.isEmpty() ? QString() : t(toast.toLatin1().constData()));
    }

    // A link the camera read while a photo was analysed wins; the photo's
    // result then counts for nothing.
    void photoAfterTheScanEndedCountsForNothing()
    {
        // hold keeps the fake's analysis pending until release(), so the live frame can arrive
        // mid-analysis.
        scanner->hold = true;
        const QString path = QStringLiteral("/tmp/late.jpg");
        scanner->photos.insert(path, {code("https://q.r/photo")});
        picker->answers.enqueue(PickedImage{PickedImage::Outcome::Picked, path});
        QSignalSpy found(screen.get(), &QrScanScreenState::linkFound);
        auto running = screen->photo(ImageSource::Gallery);
        // Waits until analysis has begun, so the live read below really happens while the photo is
        // still being analysed.
        QTRY_COMPARE(scanner->analysed.size(), 1);
        scanner->last->see({code("https://q.r/live")});
        scanner->last->release();
        // The photo also holds a link, but only the live link may be emitted, and no toast may
        // appear.
        awaitTask(std::move(running));
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0][0].toString(), QStringLiteral("https://q.r/live"));
        QVERIFY(toasts.message().isEmpty());
    }

    // The screen closing while a photo is analysed: the analysis ends
    // quietly, and the camera goes once it has.
    void closingWhileAPhotoIsAnalysed()
    {
        scanner->hold = true;
        const QString path = QStringLiteral("/tmp/closing.jpg");
        scanner->photos.insert(path, {});
        picker->answers.enqueue(PickedImage{PickedImage::Outcome::Picked, path});
        auto running = screen->photo(ImageSource::Camera);
        QTRY_COMPARE(scanner->analysed.size(), 1);
        // A QPointer turns null when the controller is deleted, which lets the test see when it
        // goes.
        QPointer<quillory::test::FakeQrController> controller = scanner->last;
        screen.reset();
        // The controller outlives the screen while the held analysis is still running.
        QVERIFY(controller);
        controller->release();
        awaitTask(std::move(running));
        // Once the task finishes after release, the controller is gone. No toast was raised, even
        // though the photo held no code.
        QVERIFY(!controller);
        QVERIFY(toasts.message().isEmpty());
    }

    void controllerLivesWithTheScreen()
    {
        // Building the screen in init made exactly one controller.
        QCOMPARE(scanner->created, 1);
        QPointer<quillory::test::FakeQrController> controller = scanner->last;
        QVERIFY(screen->available());
        QSignalSpy torch(screen.get(), &QrScanScreenState::torchChanged);
        screen->toggleTorch();
        QVERIFY(screen->torchOn());
        screen->toggleTorch();
        QVERIFY(!screen->torchOn());
        // Each toggle emits torchChanged once, so two toggles give two signals.
        QCOMPARE(torch.size(), 2);
        screen.reset();
        // Destroying the screen deletes its controller.
        QVERIFY(!controller);
    }

    // This desktop: the scanner and the picker say they are not there.
    void desktopHasNoScanner()
    {
        // The screen is reset before the fakes, then rebuilt with no fakes installed.
        screen.reset();
        fakes.reset();
        screen = std::make_unique<QrScanScreenState>();
        QVERIFY(!screen->available());
        QVERIFY(!screen->torchOn());
        screen->toggleTorch();
        QVERIFY(!screen->torchOn());
        // The picker service itself, not the screen, answers Unavailable for the camera here.
        const PickedImage image = awaitTask(services().imagePicker().pickImage(ImageSource::Camera));
        QCOMPARE(image.outcome, PickedImage::Outcome::Unavailable);
        QSignalSpy found(screen.get(), &QrScanScreenState::linkFound);
        // photo() on a screen without a scanner finishes with no link and no toast.
        awaitTask(screen->photo(ImageSource::Gallery));
        QCOMPARE(found.size(), 0);
        QVERIFY(toasts.message().isEmpty());
    }
};

QTEST_MAIN(TestQrScan)
#include "tst_qr_scan.moc"
