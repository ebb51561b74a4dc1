/*
 * Drives a SigninWorld window with real key and mouse events, then checks the navigator's page
 * list or an item's scene position. Each test builds its own world on the login screen. The back
 * tests use pushReset to put the reset screen on top, wait until the window is active and the
 * stack's transition is over, and then expect only LoginScreen to remain. The banner tests record
 * the button's position before a press that fails, and compare it after the banner appears.
 */
#include "app_services.h"
#include "dialogs.h"
#include "i18n.h"
#include "login_screen.h"
#include "signin_fixture.h"

#include <QCoroTask>
#include <QSignalSpy>

using namespace quillory;
using quillory::test::screenUrl;
using quillory::test::SigninWorld;

// The desktop's back conventions on a pushed page: Escape, Alt+Left, the Back
// key and the mouse's back button do what the page's back arrow does; an
// overlay keeps Escape to itself; the sign-in banner leaves the button where
// the pointer is.
class TestDesktopKeys : public QObject {
    Q_OBJECT

    static void pushReset(SigninWorld &world)
    {
        // Pushed over the login page, giving two pages; going back should leave only LoginScreen.
        app::navKey().push(QUrl(screenUrl(QStringLiteral("auth/ForgotScreen.qml"))));
        QTRY_COMPARE(world.pages().size(), 2);
        // The window must be shown and active before key events reach it.
        QVERIFY(QTest::qWaitForWindowExposed(world.window.get()));
        world.window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(world.window.get()));
        // The stack's own transition is over: the page takes input.
        QTRY_VERIFY(!app::navKey().current()->parentItem()->property("busy").toBool());
    }

private slots:
    void initTestCase() { app::services().i18n().load(QStringLiteral("en")); }

    void backLeavesThePage_data()
    {
        // A key of 0 marks the row that uses the mouse's back button instead of a key.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("inField");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << false;
        QTest::newRow("Escape in a text field") << int(Qt::Key_Escape) << 0 << true;
        QTest::newRow("Alt+Left") << int(Qt::Key_Left) << int(Qt::AltModifier) << false;
        QTest::newRow("Alt+Left in a text field") << int(Qt::Key_Left) << int(Qt::AltModifier) << true;
        QTest::newRow("Back key") << int(Qt::Key_Back) << 0 << false;
        QTest::newRow("mouse back button") << 0 << 0 << false;
    }
    void backLeavesThePage()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, inField);
        SigninWorld world;
        pushReset(world);
        QQuickItem *page = world.top();
        if (inField) {
            QQuickItem *field = nullptr;
            // The last visible text input found gets the focus, so the key first reaches a focused
            // field.
            for (QQuickItem *item : page->findChildren<QQuickItem *>())
                if (item->inherits("QQuickTextInput") && item->isVisible())
                    field = item;
            QVERIFY(field);
            field->forceActiveFocus();
            QTRY_VERIFY(field->hasActiveFocus());
        }
        if (key)
            QTest::keyClick(world.window.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        else
            QTest::mouseClick(world.window.get(), Qt::BackButton, {}, QPoint(240, 500));
        QTRY_COMPARE(world.pageNames(), QStringList{QStringLiteral("LoginScreen")});
    }

    void aPageWithoutBackArrowStays()
    {
        SigninWorld world;
        QQmlComponent component(&world.engine);
        component.setData("import QtQuick\nItem { objectName: 'Plain' }", QUrl());
        app::navKey().push(QVariant::fromValue(&component));
        QTRY_COMPARE(world.pages().size(), 2);
        world.window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(world.window.get()));
        // The plain item has no back arrow, so back() returns false. Escape must then leave both
        // pages in place.
        QVERIFY(!app::navKey().back());
        QTest::keyClick(world.window.get(), Qt::Key_Escape);
        // Lets any queued handling of the key run before the count is checked.
        QCoreApplication::processEvents();
        QCOMPARE(world.pages().size(), 2);
    }

    void anOverlayKeepsEscape()
    {
        SigninWorld world;
        pushReset(world);
        // A picker with one option. Escape must close it with no value and leave the reset page
        // under it.
        auto picked = app::showSheetPicker(
            world.top(), {QVariant(QVariantList{1, QStringLiteral("One")})}, QStringLiteral("Pick"), std::nullopt);
        QObject *sheet = nullptr;
        QTRY_VERIFY((sheet = world.window->contentItem()->findChild<QObject *>(QStringLiteral("sheetPicker")))
            && sheet->property("opened").toBool());
        QTest::keyClick(world.window.get(), Qt::Key_Escape);
        QVERIFY(!QCoro::waitFor(std::move(picked)).has_value());
        QCOMPARE(world.pages().size(), 2); // the page under it stays
    }

    // A failed sign-in shows its banner above the button without moving it.
    void bannerLeavesTheButtonInPlace_data()
    {
        QTest::addColumn<int>("height");
        // Both heights are tried; the window is resized before it is exposed.
        QTest::newRow("892 high") << 892;
        QTest::newRow("728 high") << 728;
    }
    void bannerLeavesTheButtonInPlace()
    {
        QFETCH(int, height);
        SigninWorld world;
        world.window->resize(480, height);
        QVERIFY(QTest::qWaitForWindowExposed(world.window.get()));
        QQuickItem *page = world.top();
        // The links come with the service's answer; wait for it first.
        auto *login = world.stateOf<app::LoginScreenState>(page);
        QVERIFY(login);
        // showForgot turns true once the service's answer has come.
        QTRY_VERIFY(login->showForgot());
        auto *button = page->findChild<QQuickItem *>(QStringLiteral("signIn"));
        auto *banner = page->findChild<QQuickItem *>(QStringLiteral("errorBanner"));
        QVERIFY(button && banner);
        QTRY_VERIFY(button->height() > 0);
        const QPointF before = button->mapToScene(QPointF(0, 0));
        QSignalSpy bannerShown(banner, SIGNAL(visibleChanged()));
        // The fake has no user in this world, so the press ends in a refusal and the banner
        // appears.
        QTest::mouseClick(world.window.get(), Qt::LeftButton, {}, button->mapToScene(QPointF(20, 20)).toPoint());
        QVERIFY(bannerShown.wait());
        QVERIFY(banner->isVisible());
        // Never by the banner's height: a few pixels of the text's rounding
        // (the centring follows the banner's wrapped height) are allowed.
        QTRY_VERIFY(banner->height() > 0);
        // The tolerance is a quarter of the banner's height. For a 48-pixel banner, the button may
        // move by up to 12 pixels.
        QTRY_VERIFY2(qAbs(button->mapToScene(QPointF(0, 0)).y() - before.y()) <= banner->height() / 4,
            qPrintable(
                QStringLiteral("moved from %1 to %2").arg(before.y()).arg(button->mapToScene(QPointF(0, 0)).y())));
    }

    void registrationBannerLeavesTheButtonInPlace()
    {
        // Starts directly on the registration screen, which is then the only page.
        SigninWorld world(screenUrl(QStringLiteral("auth/RegisterScreen.qml")));
        QVERIFY(QTest::qWaitForWindowExposed(world.window.get()));
        QQuickItem *page = world.top();
        auto *banner = page->findChild<QQuickItem *>(QStringLiteral("errorBanner"));
        QQuickItem *button = nullptr;
        // The send button is found as the last visible item with the mail icon and a `task`
        // property.
        for (QQuickItem *item : page->findChildren<QQuickItem *>())
            if (item->property("iconName").toString() == QLatin1String("mail") && item->isVisible()
                && item->property("task").isValid())
                button = item;
        QVERIFY(button && banner);
        QTRY_VERIFY(button->height() > 0);
        const QPointF before = button->mapToScene(QPointF(0, 0));
        // Nothing typed: the input check answers at once.
        QTest::mouseClick(world.window.get(), Qt::LeftButton, {}, button->mapToScene(QPointF(20, 20)).toPoint());
        QTRY_VERIFY(banner->isVisible());
        // An exact match is required here, unlike the tolerance used on the sign-in screen.
        QCOMPARE(button->mapToScene(QPointF(0, 0)), before);
    }
};

QTEST_MAIN(TestDesktopKeys)
#include "tst_desktop_keys.moc"
