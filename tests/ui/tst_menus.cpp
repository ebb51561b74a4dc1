// The popup menus of the session page and the file cards, opened with the
// mouse in a real window: the theme's surface behind rows that read on it,
// in light and dark, and the danger row in the danger colour with its icon.
#include "app_main.h"
#include "app_services.h"
#include "color_roles.h"
#include "i18n.h"
#include "menu_probe.h"
#include "theme.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QtTest>

using namespace quillory::app;
using namespace quillory::test;

namespace {
// The harness puts a SessionMenuButton with three entries above a FileCard whose doc can be
// shared, inside a ThemeScope the size of the view; only the last session entry is marked danger
// and given an icon, and each data row below picks a button and popup from this tree by
// objectName.
const QByteArray kHarness = R"(
import QtQuick
import QtQuick.Controls
import Quillory
ThemeScope {
    width: 480; height: 600
    FilesTabState { id: filesState }
    Column {
        width: parent.width
        SessionMenuButton {
            objectName: "sessionButton"
            anchors.right: parent.right
            entries: [
                { value: "edit", text: "Edit session" },
                { value: "copy", text: "Copy" },
                { value: "delete", text: "Delete", icon: "delete_outline", danger: true }
            ]
        }
        FileCard {
            width: parent.width
            doc: ({ id: "d1", name: "notes.pdf", canShare: true, eventId: "e1", event: "Weekly" })
            name: "notes.pdf"
            tab: filesState
        }
    }
}
)";
} // namespace

// init gives each test function a fresh view; the test loads the harness into it and opens one
// menu by clicking, and cleanup drops the view and sets the theme back to light so the next row
// starts from the same mode.
class TestMenus : public QObject {
    Q_OBJECT
    std::unique_ptr<QQuickView> view;

    // Returns nullptr when the button is not found, when no popup has that objectName, or when the
    // popup never reports opened within qWaitFor's wait; the caller turns nullptr into a failed
    // QVERIFY.
    QObject *openMenu(const char *button, const char *menuName)
    {
        QQuickItem *b = MenuProbe::named(view->rootObject(), QString::fromLatin1(button));
        if (!b)
            return nullptr;
        // The click lands at the button's centre, mapped into scene coordinates, which are the
        // view's own pixel coordinates.
        QTest::mouseClick(
            view.get(), Qt::LeftButton, {}, b->mapToScene(QPointF(b->width() / 2, b->height() / 2)).toPoint());
        // The popup is looked up after the click, by objectName anywhere under the root, because
        // it is a separate object from the button that opens it.
        QObject *menu = view->rootObject()->findChild<QObject *>(QString::fromLatin1(menuName));
        if (!menu || !QTest::qWaitFor([menu] { return menu->property("opened").toBool(); }))
            return nullptr;
        return menu;
    }

private slots:
    void init()
    {
        QVERIFY(services().i18n().load(QStringLiteral("en")));
        view = std::make_unique<QQuickView>();
        // The view's engine is set up before any QML is created, so the harness can import
        // Quillory.
        initAppLibrary(view->engine());
        view->resize(480, 600);
    }
    void cleanup()
    {
        view.reset();
        // The theme mode belongs to the shared services, not to the view, so dropping the view
        // does not reset it and this line must.
        services().theme().setMode(QStringLiteral("light"));
    }

    void drawnInTheTheme_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QByteArray>("menu");
        QTest::addColumn<QStringList>("rows");
        // Each menu appears once per mode, giving four rows: session and file card in light, then
        // both again in dark.
        for (const char *mode : {"light", "dark"}) {
            QTest::addRow("session, %s", mode)
                << QString::fromLatin1(mode) << QByteArray("sessionButton") << QByteArray("sessionMenuPopup")
                << QStringList{"menu_edit", "menu_copy", "menu_delete"};
            // The file card's menu opens from its shareMenu button and must show exactly two rows,
            // against the session menu's three.
            QTest::addRow("file card, %s", mode) << QString::fromLatin1(mode) << QByteArray("shareMenu")
                                                 << QByteArray("fileMenu") << QStringList{"menu_file", "menu_event"};
        }
    }
    void drawnInTheTheme()
    {
        QFETCH(QString, mode);
        QFETCH(QByteArray, button);
        QFETCH(QByteArray, menu);
        QFETCH(QStringList, rows);
        // The mode is set before the component is created, so the harness is built in that mode
        // from the start.
        services().theme().setMode(mode);
        QQmlComponent component(view->engine());
        component.setData(kHarness, QUrl(QStringLiteral("qrc:/menus_harness.qml")));
        QScopedPointer<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        // root.take() hands the created object over to the view; with an empty URL the view uses
        // the given component and object instead of loading a source.
        view->setContent(QUrl(), &component, root.take());
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));

        QObject *open = openMenu(button.constData(), menu.constData());
        QVERIFY(open);
        const bool dark = mode == QLatin1String("dark");
        // This surface colour is the reference for the popup's background and for every row's
        // contrast check below.
        const QColor surface = C::surface(services().theme(), view->rootObject());
        QCOMPARE(C::dark(services().theme(), view->rootObject()), dark);
        const MenuProbe probe = MenuProbe::of(view.get(), open);
        QVERIFY(probe.area.width() > 0 && probe.area.height() > 0);
        // The popup must lie wholly inside the window, so a menu pushed partly past an edge fails
        // even though it is drawn.
        QVERIFY(QRectF(0, 0, view->width(), view->height()).contains(probe.area));
        QVERIFY2(nearColour(probe.background, surface),
            qPrintable(probe.background.name() + QStringLiteral(" != ") + surface.name()));

        QStringList names;
        for (const MenuRow &row : probe.rows) {
            names << row.name;
            QVERIFY2(!row.text.isEmpty(), qPrintable(row.name));
            // 4.5:1 is the WCAG minimum contrast for normal text; every row's text colour must
            // reach it against the surface.
            QVERIFY2(contrast(row.textColour, surface) >= 4.5,
                qPrintable(QStringLiteral("%1: %2 on %3").arg(row.name, row.textColour.name(), surface.name())));
            // Only the delete row must use the live colour for both text and icon and must show
            // its icon; every other row must use the scheme's onSurface.
            if (row.name == QLatin1String("menu_delete")) {
                QCOMPARE(row.textColour, C::live(services().theme(), view->rootObject()));
                QVERIFY(row.iconShown);
                QCOMPARE(row.iconColour, C::live(services().theme(), view->rootObject()));
            } else {
                QCOMPARE(row.textColour,
                    C::scheme(services().theme(), view->rootObject())->property("onSurface").value<QColor>());
            }
        }
        // Comparing the collected names with the expected list checks which rows appear and also
        // their order.
        QCOMPARE(names, rows);
        QTest::keyClick(view.get(), Qt::Key_Escape);
        // QTRY_VERIFY polls until visible turns false, so a popup that takes a moment to close
        // still passes.
        QTRY_VERIFY(!open->property("visible").toBool());
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestMenus test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_menus.moc"
