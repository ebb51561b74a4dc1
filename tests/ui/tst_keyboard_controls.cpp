// The keyboard on the shared controls: Enter presses the focused button, a
// ring shows where the focus is, the segmented track takes Tab and the arrow
// keys, and a list scrolls the focused row into view.
#include "app_main.h"
#include "app_services.h"
#include "i18n.h"
#include "support/find_item.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QtTest>

using namespace quillory::app;
using quillory::test::findItem;

class TestKeyboardControls : public QObject {
    Q_OBJECT
    std::unique_ptr<QQuickView> view;

    // Shows `qml` (the body of a 480 x 400 root with id `root`) in the window.
    QQuickItem *show(const QByteArray &qml)
    {
        auto *component = new QQmlComponent(view->engine(), view.get());
        component->setData("import QtQuick\nimport QtQuick.Controls\nimport Quillory\n"
                           "Item { id: root; width: 480; height: 400\n"
                           "ReturnClicks { window: root.Window.window }\n"
                + qml + "\n}",
            QUrl());
        auto *item = qobject_cast<QQuickItem *>(component->create());
        if (!item) {
            qWarning() << component->errorString();
            return nullptr;
        }
        view->setContent(QUrl(), component, item);
        return item;
    }
    QQuickItem *item(const char *name) const { return findItem(view->contentItem(), QString::fromLatin1(name)); }
    // The ring of `control`: in its background, or over it.
    static QQuickItem *ring(QQuickItem *control) { return findItem(control, QStringLiteral("focusRing")); }
    void tabTo(QQuickItem *target)
    {
        for (int i = 0; i < 20 && !target->hasActiveFocus(); ++i)
            QTest::keyClick(view.get(), Qt::Key_Tab);
    }

private slots:
    void initTestCase() { QVERIFY(services().i18n().load(QStringLiteral("en"))); }
    void init()
    {
        view = std::make_unique<QQuickView>();
        initAppLibrary(view->engine());
        view->resize(480, 400);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        view->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(view.get()));
    }
    void cleanup() { view.reset(); }

    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<QByteArray>("qml");
        QTest::addColumn<int>("key");
        const QList<QPair<const char *, QByteArray>> buttons{
            {"filled", "AppButton { objectName: \"target\"; text: \"Go\"; onClicked: root.clicks++ }"},
            {"async", "AsyncButton { objectName: \"target\"; text: \"Go\"; task: () => root.clicks++ }"},
            {"tool", "ToolButton { objectName: \"target\"; text: \"Go\"; onClicked: root.clicks++ }"},
            {"row", "ItemDelegate { objectName: \"target\"; text: \"Row\"; onClicked: root.clicks++ }"},
            {"in a sheet",
                "Popup { visible: true; width: 200; height: 100\n"
                "AppButton { objectName: \"target\"; text: \"Go\"; onClicked: root.clicks++ } }"},
        };
        for (const auto &[name, qml] : buttons) {
            QTest::newRow(QByteArray(name).append(", Return").constData()) << qml << int(Qt::Key_Return);
            QTest::newRow(QByteArray(name).append(", Enter").constData()) << qml << int(Qt::Key_Enter);
        }
    }
    void enterPressesTheFocusedButton()
    {
        QFETCH(QByteArray, qml);
        QFETCH(int, key);
        QQuickItem *root = show("property int clicks: 0\n" + qml);
        QVERIFY(root);
        QTRY_VERIFY(item("target"));
        item("target")->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(item("target")->hasActiveFocus());
        QTest::keyClick(view.get(), Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QTRY_COMPARE(root->property("clicks").toInt(), 1);
        QTest::qWait(20);
        QCOMPARE(root->property("clicks").toInt(), 1);
    }

    // A row's own Enter wins (no second activation); a switch keeps to Space;
    // Enter in a field is the field's.
    void enterLeavesWhatOthersHandle_data()
    {
        QTest::addColumn<QByteArray>("qml");
        QTest::addColumn<int>("own");
        QTest::newRow("row with its own Enter")
            << QByteArray("ItemDelegate { objectName: \"target\"; onClicked: root.clicks++\n"
                          "Keys.onReturnPressed: root.own++ }")
            << 1;
        QTest::newRow("switch") << QByteArray("Switch { objectName: \"target\"; onClicked: root.clicks++\n"
                                              "onToggled: root.own++ }")
                                << 0;
        QTest::newRow("field") << QByteArray("TextField { objectName: \"target\"; onAccepted: root.own++ }\n"
                                             "AppButton { y: 60; text: \"Go\"; onClicked: root.clicks++ }")
                               << 1;
    }
    void enterLeavesWhatOthersHandle()
    {
        QFETCH(QByteArray, qml);
        QFETCH(int, own);
        QQuickItem *root = show("property int clicks: 0\nproperty int own: 0\n" + qml);
        QVERIFY(root);
        item("target")->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(item("target")->hasActiveFocus());
        QTest::keyClick(view.get(), Qt::Key_Return);
        QTRY_COMPARE(root->property("own").toInt(), own);
        QCOMPARE(root->property("clicks").toInt(), 0);
        if (item("target")->property("checked").isValid())
            QVERIFY(!item("target")->property("checked").toBool());
    }

    void aRingShowsOnTheKeyboardFocusOnly_data()
    {
        QTest::addColumn<QByteArray>("button");
        QTest::newRow("filled") << QByteArray("AppButton { objectName: \"target\"; y: 60; text: \"Go\" }");
        QTest::newRow("outlined") << QByteArray(
            "AppButton { objectName: \"target\"; y: 60; outlined: true; text: \"Go\" }");
        QTest::newRow("link") << QByteArray("LinkButton { objectName: \"target\"; y: 60; text: \"Go\" }");
        QTest::newRow("icon") << QByteArray(
            "IconButton { objectName: \"target\"; y: 60; contentItem: Icon { name: \"arrow_back\"; size: 24 } }");
        QTest::newRow("text tool") << QByteArray("IconButton { objectName: \"target\"; y: 60; text: \"Go\" }");
        QTest::newRow("settings row") << QByteArray(
            "SettingsTile { objectName: \"target\"; y: 60; width: 300; text: \"Row\" }");
        QTest::newRow("notification row") << QByteArray(
            "NotificationRow { objectName: \"target\"; y: 60; width: 300; index: 0; notificationId: \"n1\"\n"
            "read: true; message: \"Hi\"; age: \"now\"; iconName: \"event\"; iconTone: \"\" }");
    }
    void aRingShowsOnTheKeyboardFocusOnly()
    {
        QFETCH(QByteArray, button);
        QVERIFY(show("AppButton { objectName: \"first\"; text: \"First\" }\n" + button));
        QQuickItem *target = item("target");
        QVERIFY(ring(target));
        QVERIFY(!ring(target)->isVisible());
        item("first")->forceActiveFocus(Qt::TabFocusReason);
        tabTo(target);
        QVERIFY(target->hasActiveFocus());
        QVERIFY(ring(target)->isVisible());
        QCOMPARE(ring(target)->property("border").value<QObject *>()->property("width").toReal(), 2.0);
        // A click focuses without the ring.
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, item("first")->mapToScene({10, 10}).toPoint());
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, target->mapToScene({10, 10}).toPoint());
        QVERIFY(!ring(target)->isVisible());
    }

    void segmentedTrackTakesTabAndArrows()
    {
        QVERIFY(show(R"(AppButton { objectName: "first"; text: "First" }
            SegSwitch { objectName: "seg"; y: 60; width: 300; value: "a"
                        options: [["a", "A", ""], ["b", "B", ""], ["c", "C", ""]]
                        onChanged: v => value = v })"));
        QQuickItem *seg = item("seg");
        QCOMPARE(seg->property("border").value<QObject *>()->property("width").toReal(), 0.0);
        item("first")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(view.get(), Qt::Key_Tab);
        QVERIFY(seg->hasActiveFocus());
        QCOMPARE(seg->property("border").value<QObject *>()->property("width").toReal(), 2.0);
        QSignalSpy changed(seg, SIGNAL(changed(QVariant)));
        QTest::keyClick(view.get(), Qt::Key_Left); // already the first
        QCOMPARE(changed.size(), 0);
        QTest::keyClick(view.get(), Qt::Key_Right);
        QTest::keyClick(view.get(), Qt::Key_Right);
        QTest::keyClick(view.get(), Qt::Key_Right); // already the last
        QCOMPARE(changed.size(), 2);
        QCOMPARE(seg->property("value").toString(), QStringLiteral("c"));
        QTest::keyClick(view.get(), Qt::Key_Left);
        QCOMPARE(seg->property("value").toString(), QStringLiteral("b"));
    }

    // A list with a header and margins, as the events and files tabs have:
    // Tab and Shift+Tab keep the focused row inside the list's frame.
    void aListScrollsTheFocusedRowIntoView()
    {
        QVERIFY(show(R"(ListView {
                id: list
                objectName: "list"
                width: 300; height: 200
                topMargin: 8; bottomMargin: 60
                clip: true
                header: Item { height: 40; width: 1 }
                model: 30
                delegate: ItemDelegate { required property int index; objectName: "row" + index; focusPolicy: Qt.StrongFocus
                                         width: 300; height: 48; text: "Row " + index }
            }
            KeepFocusInView { flickable: list; bottomMargin: 60 })"));
        auto *list = item("list");
        item("row0")->forceActiveFocus(Qt::TabFocusReason);
        const auto inView = [&] {
            QQuickItem *row = view->activeFocusItem();
            const QRectF box = row->mapRectToItem(list, QRectF(0, 0, row->width(), row->height()));
            return box.top() >= 0 && box.bottom() + 60 <= list->height() + 0.5;
        };
        for (int i = 1; i <= 12; ++i) {
            QTest::keyClick(view.get(), Qt::Key_Tab);
            QCOMPARE(view->activeFocusItem()->objectName(), QStringLiteral("row%1").arg(i));
            QVERIFY2(inView(), qPrintable(view->activeFocusItem()->objectName()));
        }
        for (int i = 11; i >= 0; --i) {
            QTest::keyClick(view.get(), Qt::Key_Backtab);
            QCOMPARE(view->activeFocusItem()->objectName(), QStringLiteral("row%1").arg(i));
            QVERIFY2(inView(), qPrintable(view->activeFocusItem()->objectName()));
        }
    }
};

QTEST_MAIN(TestKeyboardControls)
#include "tst_keyboard_controls.moc"
