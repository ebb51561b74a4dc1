// Onboarding in the real root view: skip and the last page's button end it
// alike, nothing is left below the next screen, and on a phone build the
// permission screen ends it whatever the answer.
#include "app_services.h"
#include "platform_info.h"
#include "security/root_fixture.h"
#include "support/fake_push_messaging.h"

#include <QGuiApplication>

using namespace quillory::app;
using quillory::test::awaitTask;
using quillory::test::RootFixture;

class TestOnboarding : public QObject {
    Q_OBJECT

private slots:
    // Each test gets a freshly set-up root fixture.
    void init() { m_fx.setUp(); }
    void cleanup()
    {
        m_fx.tearDown();
        // The platform is reset so a phone override from one test does not leak into the next.
        resetPlatformOverride();
    }

    void endsAlike_data()
    {
        QTest::addColumn<bool>("skip");
        QTest::addColumn<bool>("token");
        QTest::addColumn<QByteArray>("page");
        // Skip and finish must reach the same screen: LoginScreen without a token, MainShell with
        // one.
        QTest::newRow("skip, signed out") << true << false << QByteArray("LoginScreen");
        QTest::newRow("start, signed out") << false << false << QByteArray("LoginScreen");
        QTest::newRow("skip, signed in") << true << true << QByteArray("MainShell");
        QTest::newRow("start, signed in") << false << true << QByteArray("MainShell");
    }
    void endsAlike()
    {
        QFETCH(bool, skip);
        QFETCH(bool, token);
        QFETCH(QByteArray, page);
        if (token)
            m_fx.signIn();
        QVERIFY(m_fx.start());
        QQuickItem *onb = navKey().current();
        QVERIFY(m_fx.isPage(onb, "OnboardingScreen"));
        auto *state = onb->property("screenState").value<QObject *>();
        QQuickItem *next = m_fx.find("next");
        QCOMPARE(next->property("text").toString(), services().i18n().t(QStringLiteral("onb_next")));
        if (skip) {
            m_fx.click(m_fx.find("skip"));
        } else {
            // Two clicks move from page 0 to page 2, the last one, where the button reads
            // onb_start; the next click ends onboarding.
            for (int page = 1; page <= 2; ++page) {
                m_fx.click(next);
                QTRY_COMPARE(state->property("index").toInt(), page);
            }
            QCOMPARE(next->property("text").toString(), services().i18n().t(QStringLiteral("onb_start")));
            m_fx.click(next);
        }
        QTRY_VERIFY(m_fx.isPage(navKey().current(), page));
        // The next screen replaces onboarding rather than stacking on it, and the onboarded flag
        // is saved.
        QCOMPARE(navKey().depth(), 1);
        QVERIFY(services().prefs().boolean(QStringLiteral("onboarded_v1")));
    }

    void swipeByMouseDrag()
    {
        QVERIFY(m_fx.start());
        auto *state = navKey().current()->property("screenState").value<QObject *>();
        QQuickItem *slides = m_fx.find("slides");
        // The press starts 150 px right of the slides' centre and moves left in 10 px steps, 300
        // px in all, which must be enough to turn one page.
        const QPoint from = m_fx.centreOf(slides) + QPoint(150, 0);
        QTest::mousePress(m_fx.view.get(), Qt::LeftButton, {}, from);
        for (int dx = 10; dx <= 300; dx += 10)
            QTest::mouseMove(m_fx.view.get(), from - QPoint(dx, 0), 5);
        QTest::mouseRelease(m_fx.view.get(), Qt::LeftButton, {}, from - QPoint(300, 0), 5);
        QTRY_COMPARE(state->property("index").toInt(), 1);
    }

    // Each key with the slide shown after it; -1: onboarding has ended.
    void keyboard_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QList<int>>("slides");
        QTest::newRow("arrows move between the slides")
            << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left} << QList<int>{1, 2, 2, 1};
        // Right on the last slide stays on 2; Enter goes forward like Right and ends onboarding on
        // the last slide.
        QTest::newRow("Enter on the last slide starts")
            << QList<int>{Qt::Key_Return, Qt::Key_Enter, Qt::Key_Return} << QList<int>{1, 2, -1};
        QTest::newRow("Escape skips") << QList<int>{Qt::Key_Escape} << QList<int>{-1};
        // Tab moves focus to the skip button without changing the slide, so the slide is still 0;
        // Return then presses it.
        QTest::newRow("Enter on the focused skip button")
            << QList<int>{Qt::Key_Tab, Qt::Key_Return} << QList<int>{0, -1};
    }
    void keyboard()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QList<int>, slides);
        QVERIFY(m_fx.start());
        QQuickItem *onb = m_fx.settledTop();
        // Key clicks go to the window, so the onboarding screen must hold active focus first.
        QTRY_VERIFY(onb->hasActiveFocus());
        auto *state = onb->property("screenState").value<QObject *>();
        QQuickItem *view = m_fx.find("slides");
        for (qsizetype k = 0; k < keys.size(); ++k) {
            QTest::keyClick(m_fx.view.get(), Qt::Key(keys.at(k)));
            // Once onboarding has ended there is no slide index to check.
            if (slides.at(k) < 0)
                break;
            QTRY_COMPARE(state->property("index").toInt(), slides.at(k));
            // The slide has come to rest before the next key.
            QTRY_COMPARE(view->property("contentItem").value<QQuickItem *>()->property("contentX").toReal(),
                slides.at(k) * view->width());
        }
        // If no key ended onboarding, it must still be shown and the flag unset.
        if (slides.last() >= 0) {
            QVERIFY(!services().prefs().boolean(QStringLiteral("onboarded_v1")));
            QVERIFY(m_fx.isPage(navKey().current(), "OnboardingScreen"));
            return;
        }
        QTRY_VERIFY(m_fx.isPage(navKey().current(), "LoginScreen"));
        QCOMPARE(navKey().depth(), 1);
        QVERIFY(services().prefs().boolean(QStringLiteral("onboarded_v1")));
    }

    void phonePermission_data()
    {
        QTest::addColumn<bool>("granted");
        QTest::addColumn<bool>("later");
        QTest::newRow("granted") << true << false;
        QTest::newRow("refused") << false << false;
        QTest::newRow("later") << false << true;
    }
    void phonePermission()
    {
        QFETCH(bool, granted);
        QFETCH(bool, later);
        // Only mobile is set, so the phone-only permission step runs.
        setPlatformOverride({.apple = false, .mobile = true, .desktop = false});
        m_fx.signIn();
        QVERIFY(m_fx.start());
        // The fake push service starts undecided and answers a permission request with Authorized
        // or Denied according to the row.
        auto *messaging = quillory::test::startPhonePush(QStringLiteral("device-1"), PushPermission::NotDetermined,
            granted ? PushPermission::Authorized : PushPermission::Denied);
        m_fx.click(m_fx.find("skip"));
        // Skipping leads to the permission screen, which replaces onboarding; the flag is saved
        // only when that screen is left.
        QTRY_VERIFY(m_fx.isPage(navKey().current(), "NotificationPermissionScreen"));
        QCOMPARE(navKey().depth(), 1);
        QVERIFY(!services().prefs().boolean(QStringLiteral("onboarded_v1")));
        m_fx.settledTop();
        m_fx.click(m_fx.find(later ? "later" : "enable"));
        QTRY_VERIFY(m_fx.isPage(navKey().current(), "MainShell"));
        QCOMPARE(navKey().depth(), 1);
        QVERIFY(services().prefs().boolean(QStringLiteral("onboarded_v1")));
        // Later asks for no permission; Enable asks once whatever the answer, and only a granted
        // permission registers the device with the server.
        QCOMPARE(messaging->requests, later ? 0 : 1);
        if (granted)
            QVERIFY(m_fx.service->waitForRequestsOnLoop("POST", QStringLiteral("/api/m/push/register"), 1));
    }

    void fromSettingsOnlyCloses()
    {
        // Already onboarded and signed in, so start lands on MainShell and the permission screen
        // is pushed on top of it.
        services().prefs().set(QStringLiteral("onboarded_v1"), true);
        m_fx.signIn();
        QVERIFY(m_fx.start());
        auto *messaging = quillory::test::startPhonePush(QStringLiteral("device-1"), PushPermission::NotDetermined);
        auto shown = navKey().push(
            QUrl(QStringLiteral("qrc:/qt/qml/Quillory/screens/onboarding/NotificationPermissionScreen.qml")),
            {{QStringLiteral("fromSettings"), true}});
        m_fx.settledTop();
        QCOMPARE(navKey().depth(), 2);
        m_fx.click(m_fx.find("enable"));
        // Opened from settings, Enable pops the screen back to MainShell instead of replacing the
        // stack.
        QTRY_COMPARE(navKey().depth(), 1);
        QVERIFY(m_fx.isPage(navKey().current(), "MainShell"));
        QCOMPARE(messaging->requests, 1);
        awaitTask(std::move(shown));
    }

private:
    RootFixture m_fx;
};

int main(int argc, char **argv)
{
    // The application object is created and initAppLibrary called before the test object, so it is
    // written out instead of using QTEST_MAIN.
    QGuiApplication app(argc, argv);
    initAppLibrary();
    TestOnboarding test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_onboarding.moc"
