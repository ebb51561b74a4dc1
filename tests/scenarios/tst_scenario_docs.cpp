// The files tab, the previews of its documents (a three-page PDF, an image,
// a file with no preview) and the share sheet of a file, in Thai and
// English, on the demo account.
#include "app_world.h"

#include "shorthands.h"
#include <QImage>
#include <QWheelEvent>

using namespace quillory::app;
using namespace quillory::test;

class TestScenarioDocs : public QObject {
    Q_OBJECT

    // Opens the preview of the document `name` from the files tab.
    static QQuickItem *openPreview(AppWorld &w, const QString &name)
    {
        // The files tab may load its list a second time just as the row is
        // pressed, so the press can land on another row: then back, and again.
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!w.openTab(3) || !w.click(w.scrollToText(QStringLiteral("fileList"), name)))
                return nullptr;
            if (!QTest::qWaitFor([] { return AppWorld::topIs("DocPreviewScreen"); }))
                return nullptr;
            w.settle();
            if (AppWorld::top()->property("document").toMap().value(QStringLiteral("name")).toString() == name)
                return AppWorld::top();
            quillory::app::navKey().pop();
            w.settle();
        }
        return nullptr;
    }
    static qreal scale(QQuickItem *body)
    {
        return body->property("view").value<QObject *>()->property("renderScale").toReal();
    }

private slots:
    void filesTab_data() { addLanguageRows(); }
    void filesTab()
    {
        QFETCH(QString, lang);
        AppWorld w(lang);
        QVERIFY(w.started);
        QVERIFY(w.openTab(3));
        QVERIFY(w.waitForText(QStringLiteral("QBR-Q4-slides.pdf")));
        QVERIFY(w.settle());
        w.snap(QStringLiteral("files-") + lang);
        QVERIFY_LAYOUT(w.window());
        // The share sheet of a file, from its card's menu.
        QVERIFY(w.click(QStringLiteral("shareMenu")));
        QVERIFY(w.clickText(quillory::app::tr(QStringLiteral("share_file"))));
        QVERIFY(w.waitFor(QStringLiteral("shareEntry")));
        QVERIFY(w.settle());
        w.snap(QStringLiteral("share-") + lang);
        QVERIFY_LAYOUT(w.window());
    }

    // A PDF opens at page 1 fitted to the width, zooms within its limits by
    // keys, wheel and buttons, and its pages never draw over the app bar.
    void pdfPreview_data() { addLanguageRows(); }
    void pdfPreview()
    {
        QFETCH(QString, lang);
        AppWorld w(lang);
        QVERIFY(w.started);
        QVERIFY(openPreview(w, QStringLiteral("QBR-Q4-slides.pdf")));
        QQuickItem *view = w.waitFor(QStringLiteral("pdfView"));
        QVERIFY(view);
        QTRY_COMPARE(view->property("currentPageRenderingStatus").toInt(), 1); // Image.Ready
        QQuickItem *body = view->parentItem();
        QTRY_VERIFY(body->property("fitted").toBool());
        const qreal fit = body->property("fitScale").toReal();
        QVERIFY(fit > 0);
        QCOMPARE(scale(body), fit);
        QCOMPARE(view->property("currentPage").toInt(), 0);
        QVERIFY(612 * fit <= w.window()->width());
        QVERIFY(w.settle());
        w.snap(QStringLiteral("pdf-") + lang);
        QVERIFY_LAYOUT(w.window());

        QTest::keyClick(w.window(), Qt::Key_Plus, Qt::ControlModifier);
        QTRY_VERIFY(qAbs(scale(body) - fit * 1.25) < 1e-6);
        QTest::keyClick(w.window(), Qt::Key_Minus, Qt::ControlModifier);
        QTRY_VERIFY(qAbs(scale(body) - fit) < 1e-6);
        const QPointF centre(w.window()->width() / 2.0, w.window()->height() / 2.0);
        QWheelEvent wheel(
            centre, centre, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(w.window(), &wheel);
        QTRY_VERIFY(scale(body) > fit * 1.1);

        QQuickItem *zoomIn = w.find(QStringLiteral("zoomIn"));
        QVERIFY(zoomIn);
        for (int i = 0; i < 20 && zoomIn->isEnabled(); ++i)
            QVERIFY(w.click(zoomIn));
        QCOMPARE(scale(body), body->property("maxScale").toReal());
        QQuickItem *zoomOut = w.find(QStringLiteral("zoomOut"));
        for (int i = 0; i < 20 && zoomOut->isEnabled(); ++i)
            QVERIFY(w.click(zoomOut));
        QCOMPARE(scale(body), body->property("minScale").toReal());
        QVERIFY(w.click(QStringLiteral("zoomFit")));
        QTRY_VERIFY(qAbs(scale(body) - fit) < 1e-6);
        QVERIFY(w.settle());

        // Scrolled down, the app bar still shows what it showed.
        const int bar = int(view->mapToScene(QPointF(0, 0)).y());
        const QImage before = w.view->grabWindow().copy(0, 0, w.window()->width(), bar);
        QQuickItem *pages = nullptr;
        for (QQuickItem *child : view->childItems())
            if (child->inherits("QQuickTableView"))
                pages = child;
        QVERIFY(pages);
        pages->setProperty("contentY", 500);
        QVERIFY(w.settle());
        w.snap(QStringLiteral("pdf-scrolled-") + lang);
        QCOMPARE(w.view->grabWindow().copy(0, 0, w.window()->width(), bar), before);
        QVERIFY_LAYOUT(w.window());
    }

    void otherPreviews_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("body");
        for (const QString lang : {QStringLiteral("th"), QStringLiteral("en")}) {
            QTest::addRow("image %s", qPrintable(lang))
                << lang << QStringLiteral("roadmap-2027.png") << QStringLiteral("previewImage");
            QTest::addRow("audio %s", qPrintable(lang))
                << lang << QStringLiteral("kickoff-recap.m4a") << QStringLiteral("openExternal");
            QTest::addRow("view only %s", qPrintable(lang))
                << lang << QStringLiteral("นโยบายการลาพักร้อน 2570.pdf") << QStringLiteral("SecureDocScreen");
        }
    }
    void otherPreviews()
    {
        QFETCH(QString, lang);
        QFETCH(QString, name);
        QFETCH(QString, body);
        AppWorld w(lang);
        QVERIFY(w.started);
        QVERIFY(openPreview(w, name));
        // A view-only document is fetched and drawn page by page first: slow on a loaded machine.
        QVERIFY(w.waitFor(body, 30000));
        QVERIFY(w.settle());
        w.snap(QStringLiteral("preview-%1-%2").arg(body, lang));
        QVERIFY_LAYOUT(w.window());
    }
};

QTEST_MAIN(TestScenarioDocs)
#include "tst_scenario_docs.moc"
