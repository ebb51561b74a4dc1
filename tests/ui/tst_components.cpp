/*
 * Unit tests for the shared QML components and the C++ dialog helpers. Each test uses a fresh
 * 480×800 view, with English strings loaded once for the run. Components are compiled from inline
 * snippets by `load`. Tests drive them by invoking their QML methods or signals directly, or with
 * key and mouse events, then read their properties. Dialog helpers return QCoro tasks. A test
 * settles each by dismissing or choosing, then collects the result with QCoro::waitFor. `popup`
 * only finds a popup once it is open, so dialog tests wait for it before acting.
 */
#include "app_main.h"
#include "app_services.h"
#include "color_roles.h"
#include "dialogs.h"
#include "i18n.h"
#include "support/find_item.h"

#include <QCoroTask>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QtTest>

using namespace quillory::app;

class TestComponents : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QQuickView> view;

    // Prepends the two imports to the snippet. On a compile error it warns and returns null, which
    // the caller's QVERIFY reports. Each test deletes what it loads.
    QQuickItem *load(const QByteArray &qml)
    {
        QQmlComponent component(view->engine());
        component.setData("import QtQuick\nimport Quillory\n" + qml, QUrl());
        auto *item = qobject_cast<QQuickItem *>(component.create());
        if (!item)
            qWarning() << component.errorString();
        else
            item->setParentItem(view->contentItem());
        return item;
    }

    // Several objects may share the name. The first open one is returned, or null while none is
    // open.
    QObject *popup(const char *name)
    {
        for (QObject *o : view->contentItem()->findChildren<QObject *>(QString::fromLatin1(name)))
            if (o->property("opened").toBool())
                return o;
        return nullptr;
    }

    // Rows whose check mark shows.
    static int checkedRows(QObject *sheet, int rows)
    {
        int n = 0;
        for (int i = 0; i < rows; ++i) {
            QVariant on;
            QMetaObject::invokeMethod(sheet, "isChecked", Q_RETURN_ARG(QVariant, on), Q_ARG(QVariant, i));
            n += on.toBool() ? 1 : 0;
        }
        return n;
    }

private slots:
    // Loaded once for the whole run, so dialog labels are English.
    void initTestCase() { QVERIFY(services().i18n().load(QStringLiteral("en"))); }
    void init()
    {
        view = std::make_unique<QQuickView>();
        initAppLibrary(view->engine());
        view->resize(480, 800);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }
    void cleanup() { view.reset(); }

    void segSwitchWithANonOptionValue()
    {
        // "zz" matches no option, so the switch falls back to index 0 and position 0. Tapping 0
        // still emits, because the value itself is not "a".
        QQuickItem *seg = load(R"(SegSwitch { width: 300; value: "zz"
                                   options: [["a", "A", ""], ["b", "B", "event"]] })");
        QVERIFY(seg);
        QCOMPARE(seg->property("selectedIndex").toInt(), 0);
        QCOMPARE(seg->property("position").toReal(), 0.0);
        QSignalSpy changed(seg, SIGNAL(changed(QVariant)));
        QMetaObject::invokeMethod(seg, "tapped", Q_ARG(int, 0));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("a"));

        // Once the value matches option 0, only a tap on a different option emits.
        seg->setProperty("value", QStringLiteral("a"));
        QMetaObject::invokeMethod(seg, "tapped", Q_ARG(int, 0)); // the selected one: nothing
        QCOMPARE(changed.size(), 1);
        QMetaObject::invokeMethod(seg, "tapped", Q_ARG(int, 1));
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.at(1).at(0).toString(), QStringLiteral("b"));
        delete seg;
    }

    void segTabsDrivesItsController()
    {
        QQuickItem *tabs = load(R"(SegTabs { width: 400
            controller: QtObject { property int currentIndex: 2 }
            labels: ["One", "Two", "Three"] })");
        QVERIFY(tabs);
        QCOMPARE(tabs->implicitHeight(), 52.0);
        QCOMPARE(tabs->property("position").toReal(), 2.0);
        // The track is taken as the first child, and its tapped method is the one that handles
        // selection.
        auto *track = tabs->childItems().value(0);
        QVERIFY(track);
        QMetaObject::invokeMethod(track, "tapped", Q_ARG(int, 0));
        // The tap is written back into the controller's currentIndex, and the position follows it.
        QCOMPARE(tabs->property("controller").value<QObject *>()->property("currentIndex").toInt(), 0);
        QCOMPARE(tabs->property("position").toReal(), 0.0);
        delete tabs;
    }

    void asyncButtonIgnoresASecondPressAndRecovers()
    {
        QQuickItem *button = load(R"(AsyncButton {
            property int runs: 0
            property var settle: null
            task: () => { runs++; return new Promise((ok, fail) => settle = fail) }
        })");
        QVERIFY(button);
        QVERIFY(button->isEnabled());
        // Invoking clicked directly starts the task without going through input.
        QMetaObject::invokeMethod(button, "clicked");
        QVERIFY(button->property("running").toBool());
        QVERIFY(!button->isEnabled());
        // A second press while the promise is pending must not start another run.
        QMetaObject::invokeMethod(button, "clicked");
        QCOMPARE(button->property("runs").toInt(), 1);

        // The rejected promise logs a critical message. It is expected here, so it does not fail
        // the test.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("button action failed"));
        button->property("settle").value<QJSValue>().call({QStringLiteral("boom")});
        // The button polls back to idle and enabled after a failure, not only after success.
        QTRY_VERIFY(!button->property("running").toBool());
        QVERIFY(button->isEnabled());
        delete button;
    }

    void asyncButtonWithoutTaskIsDisabled()
    {
        QQuickItem *button = load("AsyncButton { text: \"x\" }");
        QVERIFY(button);
        // With no task there is nothing to run, so the button is disabled.
        QVERIFY(!button->isEnabled());
        delete button;
    }

    void asyncButtonDestroyedWhileBusy()
    {
        QQuickItem *holder = load(R"(Item {
            property var settle: null
            property Item button: AsyncButton { task: () => new Promise(ok => settle = ok) }
        })");
        QVERIFY(holder);
        auto *button = holder->property("button").value<QQuickItem *>();
        QMetaObject::invokeMethod(button, "clicked");
        QVERIFY(button->property("running").toBool());
        const QJSValue settle = holder->property("settle").value<QJSValue>();
        // The button is freed while its promise is still pending. Only the promise's resolve
        // function is kept.
        delete button;
        settle.call(); // late settlement: must not touch the dead button
        // Flushes any queued continuation of the promise, so a late touch of the freed button
        // would happen inside this test.
        QTest::qWait(0);
        QCoreApplication::processEvents();
        delete holder;
    }

    // A banner that appears or clears moves what is below it by a short
    // glide, never by a jump; at rest nothing overlaps.
    void bannerGlidesOpenAndShut_data()
    {
        QTest::addColumn<bool>("opening");
        QTest::newRow("appears") << true;
        QTest::newRow("clears") << false;
    }
    void bannerGlidesOpenAndShut()
    {
        QFETCH(bool, opening);
        // The banner starts in the opposite state to the one this row moves it to.
        QQuickItem *column = load(QByteArray(R"(
import QtQuick.Layouts
ColumnLayout {
    width: 400
    spacing: 12
    property alias banner: banner
    property alias below: below
    Banner2 { id: banner; Layout.fillWidth: true; shown: )")
            + (opening ? "false" : "true") + R"(; text: "The service cannot be reached." }
    Rectangle { id: below; Layout.fillWidth: true; implicitHeight: 40; color: "grey" }
}
)");
        QVERIFY(column);
        auto *banner = column->property("banner").value<QQuickItem *>();
        auto *below = column->property("below").value<QQuickItem *>();
        QCOMPARE(banner->isVisible(), !opening);
        const qreal from = below->y();
        banner->setProperty("shown", opening);
        // The room opens over frames, not at once.
        QCOMPARE(below->y(), from);
        QList<qreal> seen{from};
        const qreal full = banner->property("fullHeight").toReal();
        QVERIFY(full > 20);
        // When opening, `below` moves down by the banner's full height plus the 12 px spacing,
        // e.g. from 0 with a full height of 60 to 72. When clearing, it returns to 0, because the
        // layout skips the hidden banner along with its spacing.
        const qreal to = opening ? from + full + 12 : 0;
        // Each new y is recorded while QTRY polls, so the path is sampled frame by frame until
        // both the position and `reveal` reach their end values.
        QTRY_VERIFY([&] {
            if (below->y() != seen.last())
                seen.append(below->y());
            return qAbs(below->y() - to) < 0.5 && banner->property("reveal").toReal() == (opening ? 1.0 : 0.0);
        }());
        // At least four positions, the start included, shows the move spread over several frames.
        QVERIFY2(seen.size() >= 4, qPrintable(QString::number(seen.size())));
        for (qsizetype i = 1; i < seen.size(); ++i)
            QVERIFY(qAbs(seen[i] - seen[i - 1]) < full * 0.75);
        QCOMPARE(banner->isVisible(), opening);
        // At rest, the opened banner ends above the rectangle without overlapping it.
        if (opening)
            QVERIFY(banner->y() + banner->height() <= below->y());
        delete column;
    }

    void confirmDialogDismissals_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("expected");
        QTest::newRow("escape") << "escape" << false;
        QTest::newRow("outside tap") << "outside" << false;
        QTest::newRow("keep") << "keep" << false;
        QTest::newRow("confirm") << "confirm" << true;
    }
    void confirmDialogDismissals()
    {
        QFETCH(QString, how);
        QFETCH(bool, expected);
        QQuickItem *page = load("Item { anchors.fill: parent }");
        // Started before the dialog exists. The popup appears asynchronously, hence the QTRY wait.
        QCoro::Task<bool> task = confirmDialog(page, QStringLiteral("Delete"), QStringLiteral("Delete it?"));
        QTRY_VERIFY(popup("confirmDialog"));
        QObject *dlg = popup("confirmDialog");
        if (how == QLatin1String("escape")) {
            QTest::keyClick(view.get(), Qt::Key_Escape);
        } else if (how == QLatin1String("outside")) {
            // Once the moment after the opening has passed.
            QTRY_VERIFY_WITH_TIMEOUT(quillory::test::scrimsQuiet(view.get()), 3000);
            // (4,4) is near the corner of the 480×800 view, outside the dialog's box.
            QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(4, 4));
        } else {
            auto *button = dlg->findChild<QObject *>(
                how == QLatin1String("keep") ? QStringLiteral("keepButton") : QStringLiteral("confirmButton"));
            QVERIFY(button);
            QMetaObject::invokeMethod(button, "clicked");
        }
        // Escape, an outside tap and keep each yield false. Only the confirm button yields true.
        QCOMPARE(QCoro::waitFor(std::move(task)), expected);
        delete page;
    }

    void confirmDialogIsDangerByDefault_data()
    {
        QTest::addColumn<bool>("danger");
        QTest::newRow("default") << true;
        QTest::newRow("harmless") << false;
    }
    void confirmDialogIsDangerByDefault()
    {
        QFETCH(bool, danger);
        QQuickItem *page = load("Item { anchors.fill: parent }");
        QCoro::Task<bool> task = danger ? confirmDialog(page, QStringLiteral("Go"), QStringLiteral("Sure?"))
                                        : confirmDialog(page, QStringLiteral("Go"), QStringLiteral("Sure?"), {}, false);
        QTRY_VERIFY(popup("confirmDialog"));
        auto *button = popup("confirmDialog")->findChild<QObject *>(QStringLiteral("confirmButton"));
        QVERIFY(button);
        // Danger uses the live colour, otherwise the scheme's primary, both resolved for the page.
        const QColor expected
            = danger ? C::live(services().theme(), page) : C::scheme(services().theme(), page)->colors().primary;
        QCOMPARE(button->property("tint").value<QColor>(), expected);
        // Escape settles the task as false, so the test can collect it and finish.
        QTest::keyClick(view.get(), Qt::Key_Escape);
        QCOMPARE(QCoro::waitFor(std::move(task)), false);
        delete page;
    }

    void sheetPickerChecks_data()
    {
        QTest::addColumn<QVariant>("current");
        QTest::addColumn<int>("checks");
        QTest::newRow("no match") << QVariant(QStringLiteral("zz")) << 0;
        // "a" appears twice among the options, so both of its rows are checked.
        QTest::newRow("duplicates both checked") << QVariant(QStringLiteral("a")) << 2;
        QTest::newRow("single") << QVariant(QStringLiteral("b")) << 1;
    }
    void sheetPickerChecks()
    {
        QFETCH(QVariant, current);
        QFETCH(int, checks);
        QQuickItem *page = load("Item { anchors.fill: parent }");
        const QVariantList options{QVariantList{QStringLiteral("a"), QStringLiteral("Alpha")},
            QVariantList{QStringLiteral("b"), QStringLiteral("Beta")},
            QVariantList{QStringLiteral("a"), QStringLiteral("Alpha again")}};
        auto task = showSheetPicker(page, options, QStringLiteral("Pick"), current);
        QTRY_VERIFY(popup("sheetPicker"));
        QCOMPARE(checkedRows(popup("sheetPicker"), int(options.size())), checks);
        QTest::keyClick(view.get(), Qt::Key_Escape);
        // Escape returns no choice, which is an empty optional.
        QCOMPARE(QCoro::waitFor(std::move(task)), std::nullopt);
        delete page;
    }

    void sheetPickerReturnsTheTappedRow()
    {
        QQuickItem *page = load("Item { anchors.fill: parent }");
        const QVariantList options{QVariantList{QStringLiteral("a"), QStringLiteral("Alpha")},
            QVariantList{QStringLiteral("b"), QStringLiteral("Beta")}};
        auto task = showSheetPicker(page, options, QStringLiteral("Pick"));
        QTRY_VERIFY(popup("sheetPicker"));
        // `choose` takes a row index. Index 1 yields that row's value "b", not its label "Beta".
        QMetaObject::invokeMethod(popup("sheetPicker"), "choose", Q_ARG(QVariant, 1));
        const std::optional<QVariant> picked = QCoro::waitFor(std::move(task));
        QVERIFY(picked.has_value());
        QCOMPARE(picked->toString(), QStringLiteral("b"));
        delete page;
    }
};

QTEST_MAIN(TestComponents)
#include "tst_components.moc"
