// The documents panel, the preview and the QR scan screen as the user sees
// and presses them.
#include "app_services.h"
#include "event_docs_state.h"
#include "pdf_retirement.h"
#include "platform_info.h"
#include "qr_scan_screen_state.h"
#include "toast_queue.h"
#include "url_launcher.h"

#include "docs_view_fixture.h"
#include "qr_fakes.h"
#include "support/fake_file_picker.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QWheelEvent>

#include "shorthands.h"
#include <unistd.h>

using namespace quillory::app;
using quillory::fake::Step;
using quillory::test::DocsView;

// Drives the real QML panel, preview and scan screen through a DocsView fixture; init gives each
// test a fresh fixture and event, and cleanup drops the fixture and then the platform override.
class TestDocsView : public QObject {
    Q_OBJECT

    std::unique_ptr<DocsView> fx;
    // The id of the event made in init; openPanel passes it, and tests tag the docs they add with
    // it so the panel lists them.
    QString eventId;

    // Looks keys up in the English catalogue loaded by initTestCase, so comparisons follow the
    // catalogue instead of fixed text.
    QString t(const char *key) { return quillory::app::tr(QString::fromLatin1(key)); }

    // Pushes EventDocs.qml with the event id and the readOnly flag as initial properties, then
    // returns the panel once it is on top; callers check the result for null.
    QQuickItem *openPanel(bool readOnly)
    {
        fx->open(QStringLiteral("docs/EventDocs.qml"), {{"eventId", eventId}, {"readOnly", readOnly}});
        return fx->awaitTop("EventDocs");
    }
    // docsState exposes the C++ EventDocsState behind the QML, so tests can read state such as
    // busyText that no item shows directly.
    EventDocsState *panelState(QQuickItem *panel) const
    {
        return panel->property("docsState").value<EventDocsState *>();
    }
    // The QML property takes a variant map, so the JSON document is converted before it is passed
    // in.
    QQuickItem *openPreview(const QJsonObject &doc)
    {
        fx->open(QStringLiteral("docs/DocPreviewScreen.qml"), {{"document", doc.toVariantMap()}});
        return fx->awaitTop("DocPreviewScreen");
    }

    // A phone build's panel, then its QR scan screen from the tile.
    QQuickItem *openScanScreen(QQuickItem *&panel)
    {
        // The scan tile shows only on a mobile build; panelForViewers checks that the default
        // build has none, and cleanup clears this override.
        setPlatformOverride({.apple = false, .mobile = true, .desktop = false});
        panel = openPanel(false);
        QQuickItem *tile = nullptr;
        // The tile comes with the panel's asynchronous build, so it is polled for; the lambda
        // stores it in tile, and a missing panel returns null without waiting.
        if (!panel || !QTest::qWaitFor([&] { return (tile = fx->named("tileScan", panel)) != nullptr; }))
            return nullptr;
        fx->click(tile);
        return fx->awaitTop("QrScanScreen");
    }

private slots:
    // Loaded once for the whole run; t() and every tr comparison depend on it.
    void initTestCase() { services().i18n().load(QStringLiteral("en")); }
    void init()
    {
        fx = std::make_unique<DocsView>();
        eventId = fx->service.addEvent({{"name", "Weekly"}}).value("id").toString();
        fx->load();
    }
    void cleanup()
    {
        // The fixture and its views go first, while the platform override they were built under
        // still holds.
        fx.reset();
        resetPlatformOverride();
    }

    void panelShowsItsLoadThenItsEmptyState()
    {
        // The list request stalls so the loading state can be seen until releaseStalls lets the
        // reply through.
        fx->service.script("GET", "/api/docs", Step::stall());
        QQuickItem *panel = openPanel(false);
        QVERIFY(panel);
        // Waiting for the request to go out makes sure the spinner check sees the load in progress
        // and not a panel that has not started loading.
        QVERIFY(fx->service.waitForRequestsOnLoop("GET", "/api/docs", 1));
        QVERIFY(!fx->allOfType("Spinner", panel).isEmpty());
        QVERIFY(!fx->named("noDocs", panel));
        fx->service.releaseStalls();
        // QTRY because the released reply reaches the panel through the event loop.
        QTRY_VERIFY(fx->named("noDocs", panel));
        QCOMPARE(fx->named("noDocs", panel)->property("title").toString(), t("no_docs"));
        QCOMPARE(fx->allOfType("Spinner", panel).size(), 0);
    }

    // Viewers see the list alone: no audience, no tiles, no delete buttons;
    // a card opens the preview either way.
    void panelForViewers_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("member") << false;
        QTest::newRow("viewer") << true;
    }
    void panelForViewers()
    {
        QFETCH(bool, readOnly);
        fx->service.addDoc({{"name", "a.txt"}, {"mime", "text/plain"}, {"eventId", eventId}});
        fx->service.addDoc({{"name", "b.png"}, {"mime", "image/png"}, {"eventId", eventId}});
        QQuickItem *panel = openPanel(readOnly);
        QVERIFY(panel);
        // The list loads asynchronously; both docs added above must appear as rows.
        QTRY_COMPARE(fx->allOfType("DocRow", panel).size(), 2);
        QCOMPARE(fx->allOfType("AudienceCard", panel).isEmpty(), readOnly);
        QCOMPARE(fx->named("tileUpload", panel) == nullptr, readOnly);
        QCOMPARE(fx->named("tileLink", panel) == nullptr, readOnly);
        // Members get one delete button per row, so two here.
        QCOMPARE(fx->allNamed("deleteDoc", panel).size(), readOnly ? 0 : 2);
        QVERIFY(!fx->named("tileScan", panel)); // a desktop build
        // The first row is a.txt, the first doc added, as the preview's name check confirms.
        fx->click(fx->allOfType("DocRow", panel).first());
        QVERIFY(fx->awaitTop("DocPreviewScreen"));
        QCOMPARE(fx->top()->property("document").toMap().value("name").toString(), QStringLiteral("a.txt"));
    }

    // While a file goes up the tiles take no press, and the progress shows.
    void tilesWaitForARunningUpload()
    {
        // The picker must return a real local file, so the upload can read its bytes and name.
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("notes.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("some notes");
        file.close();
        quillory::test::FakeFilePicker picker;
        picker.pick = quillory::test::FakeFilePicker::picked({QUrl::fromLocalFile(file.fileName())});
        // The fake picker is in use only while usePicker is in scope.
        quillory::test::UseFilePicker usePicker(&picker);
        // The upload stalls so the tiles can be pressed while it is still running.
        fx->service.script("POST", "/api/docs/upload", Step::stall());
        QQuickItem *panel = openPanel(false);
        QVERIFY(panel);
        // The empty state means the first load is over, so only the upload is in flight when the
        // tile is pressed.
        QTRY_VERIFY(fx->named("noDocs", panel));
        QQuickItem *upload = fx->named("tileUpload", panel);
        QQuickItem *link = fx->named("tileLink", panel);
        fx->click(upload);
        QVERIFY(fx->service.waitForRequestsOnLoop("POST", "/api/docs/upload", 1));
        // busyText names the uploading file through the n parameter.
        QCOMPARE(panelState(panel)->busyText(), quillory::app::tr("uploading_doc", {{"n", "notes.txt"}}));
        QVERIFY(!upload->isEnabled());
        QVERIFY(!link->isEnabled());
        // Presses on the disabled tiles open no popup, and the picker stays at the one open from
        // the first press.
        fx->click(link);
        fx->click(upload);
        QCoreApplication::processEvents();
        QCOMPARE(fx->shownPopups(), QStringList{});
        QCOMPARE(picker.opens, 1);
        // Once the stalled upload finishes the tiles come back, and the reload shows the uploaded
        // file as the one row.
        fx->service.releaseStalls();
        QTRY_VERIFY(upload->isEnabled());
        QVERIFY(link->isEnabled());
        QTRY_COMPARE(fx->allOfType("DocRow", panel).size(), 1);
    }

    // A phone build offers the QR tile: the scan screen reads a link, the
    // panel asks, and "doc_fetch" imports it.
    void scanningAQrCode_data()
    {
        // fetch picks the confirm or the keep button in the found dialog.
        QTest::addColumn<bool>("fetch");
        QTest::newRow("fetched") << true;
        QTest::newRow("kept") << false;
    }
    void scanningAQrCode()
    {
        QFETCH(bool, fetch);
        quillory::test::FakeQrScanner scanner;
        quillory::test::FakeImagePicker photos;
        quillory::test::UseQrFakes fakes(&scanner, &photos);
        QQuickItem *panel = nullptr;
        QQuickItem *screen = openScanScreen(panel);
        QVERIFY(screen);
        // Opening the screen makes exactly one scanner.
        QCOMPARE(scanner.created, 1);

        QQuickItem *frame = fx->named("scanFrame", screen);
        QVERIFY(frame);
        QCOMPARE(frame->size(), QSizeF(240, 240));
        // The scanner draws its camera preview into the screen's cameraPreview item.
        QCOMPARE(scanner.last->previewHost.data(), fx->named("cameraPreview", screen));
        QVERIFY(fx->named("takePhoto", screen) && fx->named("fromPhoto", screen));
        fx->click(fx->named("torch", screen));
        QVERIFY(scanner.last->torchOn());

        // The code comes with spaces around it; the dialog is expected to show it trimmed.
        scanner.last->see({quillory::app::ScannedCode{QStringLiteral(" https://docs.example/qr ")}});
        QObject *found = fx->openPopup("qrFoundDialog");
        QVERIFY(found);
        // The scan screen has already gone back to the panel when the dialog shows.
        QCOMPARE(fx->top(), panel);
        // Waited for, because scanner.last clears only once the screen's scanner is gone.
        QTRY_VERIFY(!scanner.last); // the camera went with its screen
        QCOMPARE(found->property("link").toString(), QStringLiteral("https://docs.example/qr"));
        // Clears earlier requests, so only what the dialog's button sends is counted.
        fx->service.clearLog();
        fx->click(fx->named(fetch ? "confirmButton" : "keepButton", DocsView::popupItem(found)));
        if (fetch) {
            QVERIFY(fx->service.waitForRequestsOnLoop("POST", "/api/docs/import", 1));
            // The import body carries the trimmed link.
            QCOMPARE(fx->service.requests("POST", "/api/docs/import")[0].json().value("url").toString(),
                QStringLiteral("https://docs.example/qr"));
        } else {
            // Keep closes the dialog and sends no import.
            QTRY_COMPARE(fx->shownPopups(), QStringList{});
            QCOMPARE(fx->service.requests("POST", "/api/docs/import").size(), 0);
        }
    }

    // Leaving the scan screen by its back arrow returns no link.
    void leavingTheScanScreenImportsNothing()
    {
        quillory::test::FakeQrScanner scanner;
        quillory::test::FakeImagePicker photos;
        quillory::test::UseQrFakes fakes(&scanner, &photos);
        QQuickItem *panel = nullptr;
        QQuickItem *screen = openScanScreen(panel);
        QVERIFY(screen);
        // The back arrow pops to the same panel, no dialog follows, and the scanner goes.
        fx->click(fx->named("back", screen));
        QCOMPARE(fx->awaitTop("EventDocs"), panel);
        QCoreApplication::processEvents();
        QCOMPARE(fx->shownPopups(), QStringList{});
        QTRY_VERIFY(!scanner.last);
    }

    void previewBodies_data()
    {
        // body is the QML type name previewBody is expected to have loaded for each mime type.
        QTest::addColumn<QString>("mime");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("viewOnly");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("pdf") << "application/pdf"
                             << "plan.pdf" << false << QByteArray("PdfBody");
        QTest::newRow("image") << "image/png"
                               << "photo.png" << false << QByteArray("ImageBody");
        QTest::newRow("audio") << "audio/mpeg"
                               << "talk.mp3" << false << QByteArray("ExternalBody");
        QTest::newRow("plain file") << "text/plain"
                                    << "notes.txt" << false << QByteArray("ExternalBody");
        // A view-only PDF gets SecureDocScreen, not the PDF body.
        QTest::newRow("view only") << "application/pdf"
                                   << "policy.pdf" << true << QByteArray("SecureDocScreen");
    }
    void previewBodies()
    {
        QFETCH(QString, mime);
        QFETCH(QString, name);
        QFETCH(bool, viewOnly);
        QFETCH(QByteArray, body);
        QJsonObject doc = fx->service.addDoc({{"name", name}, {"mime", mime}, {"viewOnly", viewOnly}});
        // A view-only document carries an info address and a page address template with an {n}
        // page placeholder.
        if (viewOnly)
            doc.insert("view",
                QJsonObject{{"info", "/media/docs/" + doc.value("id").toString() + "/info"},
                    {"page", "/media/docs/" + doc.value("id").toString() + "/page/{n}"}});
        QQuickItem *preview = openPreview(doc);
        QVERIFY(preview);
        // previewBody's item property holds the body it loaded for the document.
        QQuickItem *shown = fx->named("previewBody", preview)->property("item").value<QQuickItem *>();
        QVERIFY(shown);
        // The failure message names the class that was loaded instead.
        QVERIFY2(quillory::test::isQmlType(shown, body.constData()), shown->metaObject()->className());
        // The preview's own bar gives way to the view-only screen's.
        QCOMPARE(fx->named("openOutside", preview) != nullptr, !viewOnly);
        // In every row there is one back button, either the preview's own or the view-only
        // screen's.
        QCOMPARE(fx->allNamed("back", preview).size(), 1);
        QCOMPARE(fx->named("openExternal", preview) != nullptr, body == "ExternalBody");
        // Qt 6.4's PDF view renders its pages on a loader thread from the
        // document itself: leave only once the first page is drawn.
        if (body == "PdfBody")
            QTRY_COMPARE(fx->named("pdfView", preview)->property("currentPageRenderingStatus").toInt(), 1);
        if (viewOnly) {
            // The view-only pages come from the info and page addresses; the list must reach three
            // entries.
            QTRY_COMPARE(fx->named("pageList", preview)->property("count").toInt(), 3);
            QVERIFY(fx->service.requests("GET", "/media/docs/*").isEmpty()); // never the file itself
        }
        // Going back pops the preview, leaving only the base item at depth 1.
        fx->click(fx->named("back", preview));
        QTRY_COMPARE(navKey().depth(), 1);
    }

    // Run as root with the web engine's sandbox on, the office viewer would
    // abort the program: the document shows as a file to open elsewhere,
    // with a line that says why; a failure to open it elsewhere is shown.
    void officeAsRootWithTheSandboxOnShowsAFile()
    {
        // The sandbox rule only applies to root, so other users skip the test.
        if (geteuid() != 0)
            QSKIP("only root meets the sandbox rule");
        // Both the value and whether it was set are kept, so the guard can restore the variable
        // exactly; unsetting it leaves the sandbox on.
        const QByteArray kept = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
        const bool wasSet = qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX");
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        QList<QUrl> asked;
        // Records each address and reports failure, so the failed-open path can be checked.
        UrlLauncher::setOpener([&](const QUrl &url) {
            asked << url;
            return false; // no application on this desktop
        });
        // The guard runs even when a QVERIFY returns early, resetting the opener and putting the
        // variable back.
        auto restore = qScopeGuard([&] {
            UrlLauncher::setOpener({});
            if (wasSet)
                qputenv("QTWEBENGINE_DISABLE_SANDBOX", kept);
        });
        // The mime is generic, so the office handling must come from the .docx name.
        const QJsonObject doc = fx->service.addDoc({{"name", "budget.docx"}, {"mime", "application/octet-stream"}});
        QQuickItem *preview = openPreview(doc);
        QVERIFY(preview);
        QQuickItem *shown = fx->named("previewBody", preview)->property("item").value<QQuickItem *>();
        QVERIFY(shown);
        QVERIFY2(quillory::test::isQmlType(shown, "ExternalBody"), shown->metaObject()->className());
        // No web engine view is made at all, not even a hidden one.
        QVERIFY(fx->allOfType("QQuickWebEngineView").isEmpty());
        const QString why = quillory::app::tr(QStringLiteral("office_blocked_root"));
        // The reason line must be shown with a real size, not just exist in the tree.
        QQuickItem *line = quillory::test::findItem(preview, [&](QQuickItem *item) {
            return item->property("text").toString() == why && item->width() > 0 && item->height() > 0;
        });
        QVERIFY(line);
        fx->click(fx->named("openExternal", preview));
        QCOMPARE(asked.size(), 1);
        // The address handed to the opener asks for a download.
        QVERIFY(asked.first().toString().endsWith(QStringLiteral("download=1")));
        // The failed open shows the error toast.
        QTRY_COMPARE(services().toasts().message(), quillory::app::tr(QStringLiteral("err_open_outside")));
        QVERIFY(services().toasts().error());
        fx->click(fx->named("back", preview));
        QTRY_COMPARE(navKey().depth(), 1);
    }

    // Going back the moment a PDF's pages start to draw, again and again:
    // the loader thread still renders from the document (crashed on Qt 6.4).
    void leavingAPdfWhileItDraws()
    {
        // One document is opened twelve times.
        const QJsonObject doc = fx->service.addDoc({{"name", "plan.pdf"}, {"mime", "application/pdf"}});
        // QPointer clears itself when its document is deleted, which the final loop waits for.
        QList<QPointer<QObject>> documents;
        int deletedWithBody = 0;
        // round % 4 gives 0 to 3 extra event-loop passes, so the pop falls at different moments of
        // the first draw.
        for (int round = 0; round < 12; ++round) {
            fx->open(QStringLiteral("docs/DocPreviewScreen.qml"), {{"document", doc.toVariantMap()}});
            QQuickItem *view = nullptr;
            QVERIFY(
                QTest::qWaitFor([&] { return (view = fx->named("pdfView", navKey().current())) != nullptr; }, 5000));
            QObject *document = view->property("document").value<QObject *>();
            QVERIFY(document);
            documents << document;
            // The body the document was made under; the destroyed handler counts documents still
            // under it when deleted, which must stay 0 since they are to be retired instead of
            // going with the body.
            QObject *body = document->parent();
            connect(document, &QObject::destroyed, this,
                [body, &deletedWithBody](QObject *gone) { deletedWithBody += gone->parent() == body; });
            // Each round leaves a little later into the first page's drawing.
            for (int spin = 0; spin < round % 4; ++spin)
                QCoreApplication::processEvents();
            // Pops directly instead of pressing back, to leave at once.
            navKey().pop();
            QTRY_COMPARE(navKey().depth(), 1);
            // The base item must be settled on top before the next round opens the preview again.
            QVERIFY(fx->settledTop());
        }
        // The retired documents go once their loader jobs are over.
        QTRY_COMPARE(PdfRetirement::pending(), 0);
        for (const QPointer<QObject> &document : documents)
            QTRY_VERIFY(!document);
        QCOMPARE(deletedWithBody, 0);
    }

    // Pinching and the wheel zoom the image between 0.8 and 6 times.
    void imageZoomStaysWithinItsLimits()
    {
        const QJsonObject doc = fx->service.addDoc({{"name", "photo.png"}, {"mime", "image/png"}});
        QQuickItem *preview = openPreview(doc);
        QVERIFY(preview);
        QQuickItem *body = fx->named("previewBody", preview)->property("item").value<QQuickItem *>();
        QVERIFY(body);
        QTRY_COMPARE(fx->named("previewImage", preview)->property("status").toInt(), 1); // Image.Ready
        const QPoint c = fx->centreOf(body);

        // static makes one touch device for the whole run instead of one per call.
        static QPointingDevice *touch = QTest::createTouchDevice();
        // Two fingers start 20 px apart and move out 12 px per step for 12 steps, ending at 10 +
        // 12 × 12 = 154 px each side; 308 px is about 15 times the start, so the zoom must reach
        // the 6 cap or at least pass 1.5.
        auto pinch = [&] {
            QTest::touchEvent(fx->view.get(), touch).press(0, c - QPoint(10, 0)).press(1, c + QPoint(10, 0));
            for (int step = 1; step <= 12; ++step) {
                const QPoint spread(10 + step * 12, 0);
                QTest::touchEvent(fx->view.get(), touch).move(0, c - spread).move(1, c + spread);
            }
            QTest::touchEvent(fx->view.get(), touch).release(0, c - QPoint(154, 0)).release(1, c + QPoint(154, 0));
            return body->property("zoom").toReal();
        };
        const qreal once = pinch();
        QVERIFY2(qIsFinite(once) && once > 1.5 && once <= 6.0, qPrintable(QString::number(once)));

        auto wheel = [&](int turns, int delta) {
            for (int i = 0; i < turns; ++i) {
                // Each event is a 120 angle-delta notch; 40 up must hit the ceiling of 6, 40 down
                // the floor of 0.8, and 3 up lift it back above 1.
                QWheelEvent event(c, fx->view->mapToGlobal(c), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
                QCoreApplication::sendEvent(fx->view.get(), &event);
            }
        };
        wheel(40, 120);
        QCOMPARE(body->property("zoom").toReal(), 6.0);
        wheel(40, -120);
        QCOMPARE(body->property("zoom").toReal(), 0.8);
        wheel(3, 120);
        QVERIFY(body->property("zoom").toReal() > 1.0);
    }

    void viewOnlyProblems_data()
    {
        // An object in info is seeded as the doc's viewInfo; status 0 means the doc gets no view
        // addresses at all.
        QTest::addColumn<QJsonValue>("info");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("title");
        QTest::newRow("not supported") << QJsonValue(QJsonObject{{"supported", false}, {"pages", 4}}) << 200
                                       << "view_unsupported";
        QTest::newRow("server error") << QJsonValue() << 500 << "view_unavailable";
        QTest::newRow("no view information") << QJsonValue(QJsonValue::Null) << 0 << "view_unavailable";
    }
    void viewOnlyProblems()
    {
        QFETCH(QJsonValue, info);
        QFETCH(int, status);
        QFETCH(QString, title);
        // url is null, so the preview has no direct file to fall back on.
        QJsonObject seed{{"name", "secret.pdf"}, {"url", QJsonValue::Null}};
        if (info.isObject())
            seed.insert("viewInfo", info);
        QJsonObject doc = fx->service.addDoc(seed);
        const QString id = doc.value("id").toString();
        if (status != 0)
            doc.insert("view", QJsonObject{{"info", "/media/docs/" + id + "/info"}, {"page", "/p/{n}"}});
        // For a status of 400 or more the first info request fails with that status.
        if (status >= 400)
            fx->service.failNext("GET", "/media/docs/*/info", 1, status);
        QQuickItem *preview = openPreview(doc);
        QVERIFY(preview);
        // The problem card shows the expected title, and no page or spinner is left behind.
        QTRY_VERIFY(fx->named("viewProblem", preview));
        QCOMPARE(fx->named("viewProblem", preview)->property("title").toString(), t(title.toLatin1().constData()));
        QCOMPARE(fx->allOfType("SecurePage", preview).size(), 0);
        QCOMPARE(fx->allOfType("Spinner", preview).size(), 0);
    }
};

QTEST_MAIN(TestDocsView)
#include "tst_docs_view.moc"
