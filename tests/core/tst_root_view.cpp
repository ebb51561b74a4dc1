// Start-up, the first screen, both sign-out paths, the lock screen's hold on
// input, the desktop column and a language switch, on the real root view
// against the fake service.
#include "api.h"
#include "app_main.h"
#include "app_services.h"
#include "applock.h"
#include "fake_service.h"
#include "i18n.h"
#include "navigation.h"
#include "prefs.h"
#include "push.h"
#include "root_view.h"
#include "support/await_task.h"
#include "support/fake_clock.h"
#include "support/fake_push_messaging.h"
#include "support/fake_secret_store.h"
#include "support/test_services.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace quillory::app;
using quillory::fake::FakeService;

namespace {
// Matches by class-name prefix because a QML-defined page's meta-object class name begins with its
// type name but can carry a generated suffix; a null item gives false.
bool isPage(QQuickItem *item, const char *name)
{
    return item && QByteArray(item->metaObject()->className()).startsWith(name);
}

// A page with a text of the tables, a button and a text field.
const QByteArray kProbePage = R"(
import QtQuick
import QtQuick.Controls
import Quillory
Page {
    property int clicks: 0
    Column {
        Label { objectName: "probeLabel"; text: I18n.tr("nav_settings") }
        Button { objectName: "probeButton"; width: 200; height: 60; text: "x"; onClicked: clicks++ }
        TextField { objectName: "probeField"; width: 200 }
    }
}
)";
} // namespace

// Each test builds the real root view on a fresh fake service and a fresh set of app services,
// drives it, and checks both the navigator's stack and the requests the fake service logged.
class TestRootView : public QObject {
    Q_OBJECT

private slots:
    // m_clock and m_secrets are taken from the new TestServices so a test can move the lock's time
    // and seed the keyring before start() reads it.
    void init()
    {
        m_service = std::make_unique<FakeService>();
        QVERIFY(m_service->isListening());
        // The lock's minutes run on its fake clock.
        m_services.emplace(m_service->origin());
        m_clock = &m_services->clock;
        m_secrets = m_services->secrets;
        m_userId
            = m_service->addUser(QStringLiteral("ann@example.com"), QStringLiteral("secret-1"), QStringLiteral("Ann"));
    }

    // Torn down in reverse order of creation: the view's pages use the services, and the services
    // point at the fake service's origin.
    void cleanup()
    {
        m_view.reset();
        m_services.reset();
        m_service.reset();
    }

    // Onboarding outranks a stored token: both fresh-install rows expect the onboarding screen
    // whatever the keyring holds.
    void firstScreen_data()
    {
        QTest::addColumn<bool>("onboarded");
        QTest::addColumn<bool>("token");
        QTest::addColumn<QByteArray>("page");
        QTest::newRow("fresh install, no token") << false << false << QByteArray("OnboardingScreen");
        QTest::newRow("fresh install, token") << false << true << QByteArray("OnboardingScreen");
        QTest::newRow("onboarded, no token") << true << false << QByteArray("LoginScreen");
        QTest::newRow("onboarded, token") << true << true << QByteArray("MainShell");
    }
    void firstScreen()
    {
        QFETCH(bool, onboarded);
        QFETCH(bool, token);
        QFETCH(QByteArray, page);
        if (onboarded)
            services().prefs().set(QStringLiteral("onboarded_v1"), true);
        // A token is issued in every row, but only the token rows put it in the keyring the app
        // reads at start.
        const QString bearer = m_service->issueToken(m_userId);
        if (token)
            m_secrets->values.insert(QStringLiteral("token"), bearer);
        start();
        QCOMPARE(navKey().depth(), 1);
        QVERIFY2(isPage(navKey().current(), page), navKey().current()->metaObject()->className());
        if (token) {
            // The user record is refreshed in the background.
            QVERIFY(m_service->waitForRequestsOnLoop("GET", QStringLiteral("/api/auth/me"), 1));
            // QTRY because the user refresh finishes after start() has already returned.
            QTRY_COMPARE(services().api().user().value(QStringLiteral("name")).toString(), QStringLiteral("Ann"));
            const auto me = m_service->requests("GET", QStringLiteral("/api/auth/me")).constFirst();
            QCOMPARE(me.header("Authorization"), "Bearer " + bearer.toUtf8());
        } else if (page == "LoginScreen") {
            // The sign-in screen loads its options, unauthenticated.
            QVERIFY(m_service->waitForRequestsOnLoop("GET", QStringLiteral("/api/auth/config"), 1));
            // With no token the sign-in screen's options call must be the only request sent, and
            // it must carry no Authorization header.
            const auto sent = m_service->requests();
            QCOMPARE(sent.size(), 1);
            QCOMPARE(sent.first().path, QByteArray("/api/auth/config"));
            QVERIFY(sent.first().header("Authorization").isEmpty());
        } else {
            // The onboarding screen sends nothing at all.
            QCOMPARE(m_service->requestCount(), 0);
        }
    }

    // A stored token the service never issued is rejected by the single /api/auth/me check; the
    // app must then drop the token, the cached user record and the lock with its PIN, and land on
    // the sign-in screen alone.
    void rejectedStoredTokenEndsOnLogin()
    {
        services().prefs().set(QStringLiteral("onboarded_v1"), true);
        services().prefs().set(QStringLiteral("user"), QStringLiteral(R"({"id":"u","name":"Old"})"));
        m_secrets->values.insert(QStringLiteral("token"), QStringLiteral("revoked-token"));
        // The PIN is set before start so the test can show the sign-out clears it as well.
        QCoro::waitFor(services().appLock().setPin(QStringLiteral("123456")));
        QVERIFY(services().prefs().has(QStringLiteral("lock_pin")));
        start();
        // A 20 s timeout instead of the QTRY default, to cover the rejected request and the
        // sign-out that follows it.
        QTRY_VERIFY_WITH_TIMEOUT(isPage(navKey().current(), "LoginScreen"), 20000);
        QCOMPARE(navKey().depth(), 1);
        QVERIFY(!services().api().signedIn());
        QVERIFY(!m_secrets->values.contains(QStringLiteral("token")));
        QVERIFY(!services().prefs().has(QStringLiteral("user")));
        QTRY_VERIFY(!services().appLock().locked());
        QVERIFY(!services().prefs().has(QStringLiteral("lock_pin")));
        // Exactly one /me request: the rejection is not retried.
        QCOMPARE(m_service->requests("GET", QStringLiteral("/api/auth/me")).size(), 1);
    }

    // With the shell fully loaded and locked, forgetting the PIN must first unregister the push
    // token with the still-valid bearer, then sign out, clear the lock and show only the sign-in
    // screen.
    void forgottenPinSignsOutInOrder()
    {
        services().prefs().set(QStringLiteral("onboarded_v1"), true);
        const QString bearer = m_service->issueToken(m_userId);
        m_secrets->values.insert(QStringLiteral("token"), bearer);
        QCoro::waitFor(services().appLock().setPin(QStringLiteral("123456")));
        quillory::test::startPhonePush(QStringLiteral("device-1"));
        start();
        QVERIFY(m_service->waitForRequestsOnLoop("GET", QStringLiteral("/api/auth/me"), 1));
        QTRY_VERIFY(!services().api().user().isEmpty());
        // The shell registers the device when it first shows.
        QVERIFY(m_service->waitForRequestsOnLoop("POST", QStringLiteral("/api/m/push/register"), 1));
        // The shell's other tabs are built after it shows, and load their
        // lists: the events come to the home, events and files tabs, the
        // tasks to the home and tasks tabs.
        const QList<QPair<QString, int>> loads{{QStringLiteral("/api/events"), 3}, {QStringLiteral("/api/m/tasks"), 2},
            {QStringLiteral("/api/docs/files"), 1}};
        // Waits until each list path has reached its count, so no late shell load lands in the log
        // after it is cleared.
        for (const auto &[path, count] : loads)
            QVERIFY(m_service->waitForRequestsOnLoop("GET", path, count));
        QVERIFY(services().appLock().locked());
        // From here the log holds only what forgot() sends.
        m_service->clearLog();

        QCoro::waitFor(services().appLock().forgot());

        // The push token was dropped while the session was still valid.
        const auto sent = m_service->requests();
        QVERIFY(!sent.isEmpty());
        // Besides, only the sign-in screen's own unauthenticated options.
        for (qsizetype index = 1; index < sent.size(); ++index) {
            QCOMPARE(sent.at(index).path, QByteArray("/api/auth/config"));
            QVERIFY(sent.at(index).header("Authorization").isEmpty());
        }
        // At most the unregister plus one options call, e.g. 1 or 2 entries.
        QVERIFY(sent.size() <= 2);
        QCOMPARE(sent.first().method, QByteArray("POST"));
        QCOMPARE(sent.first().path, QByteArray("/api/m/push/unregister"));
        QCOMPARE(sent.first().header("Authorization"), "Bearer " + bearer.toUtf8());
        QCOMPARE(sent.first().json().value(QStringLiteral("token")).toString(), QStringLiteral("device-1"));
        // Then signed out, lock cleared, and the sign-in screen alone.
        QVERIFY(!services().api().signedIn());
        QVERIFY(!m_secrets->values.contains(QStringLiteral("token")));
        QVERIFY(!services().appLock().locked());
        QVERIFY(!services().prefs().has(QStringLiteral("lock_pin")));
        QCOMPARE(navKey().depth(), 1);
        QVERIFY(isPage(navKey().current(), "LoginScreen"));
    }

    // Flips whichever of en and de is current and checks the same probe item stays on top at depth
    // 2 while its label is retranslated in place rather than rebuilt.
    void languageSwitchKeepsStack()
    {
        services().prefs().set(QStringLiteral("onboarded_v1"), true);
        start();
        QQuickItem *probe = pushProbe();
        QCOMPARE(navKey().depth(), 2);
        auto *label = probe->findChild<QQuickItem *>(QStringLiteral("probeLabel"));
        QVERIFY(label);
        const QString before = label->property("text").toString();
        QCOMPARE(before, services().i18n().t(QStringLiteral("nav_settings")));

        QVERIFY(QCoro::waitFor(services().i18n().setLang(
            services().i18n().lang() == QLatin1String("en") ? QStringLiteral("de") : QStringLiteral("en"))));
        QCOMPARE(navKey().depth(), 2);
        QCOMPARE(navKey().current(), probe);
        // Relies on the two languages translating nav_settings differently.
        QVERIFY(label->property("text").toString() != before);
        QCOMPARE(label->property("text").toString(), services().i18n().t(QStringLiteral("nav_settings")));
    }

    // push() returns a task that resolves with the value passed to pop(); a page removed another
    // way resolves it with an invalid QVariant.
    void pushAwaitsPoppedResult()
    {
        services().prefs().set(QStringLiteral("onboarded_v1"), true);
        start();
        QQmlComponent component(m_view->engine());
        component.setData(kProbePage, QUrl());
        // The push task is held, not awaited, until the pop below resolves it.
        auto pushed = navKey().push(QVariant::fromValue(&component));
        QCOMPARE(navKey().depth(), 2);
        navKey().pop(QStringLiteral("saved"));
        QCOMPARE(QCoro::waitFor(std::move(pushed)).toString(), QStringLiteral("saved"));
        QCOMPARE(navKey().depth(), 1);
        // The first page is never popped.
        navKey().pop();
        QCOMPARE(navKey().depth(), 1);

        // A page that goes away without a result hands back nothing.
        auto second = navKey().push(QVariant::fromValue(&component));
        // replaceAll removes the second probe without a result.
        navKey().replaceAll(screenUrl(Screen::Login));
        QVERIFY(!QCoro::waitFor(std::move(second)).isValid());
        QCOMPARE(navKey().depth(), 1);
    }

    // Several pages leaving at once, or the whole view going away, complete
    // each awaited push exactly once and with no result.
    void awaitedPushesEndWithTheirPages_data()
    {
        QTest::addColumn<bool>("destroyView");
        QTest::newRow("replaceAll") << false;
        QTest::newRow("view destroyed") << true;
    }
    // Depth 3 is the start page plus two probes; one push is awaited inside track, the other held
    // directly, and both must resolve invalid once.
    void awaitedPushesEndWithTheirPages()
    {
        QFETCH(bool, destroyView);
        services().prefs().set(QStringLiteral("onboarded_v1"), true);
        start();
        // Goes with the view.
        auto *component = new QQmlComponent(m_view->engine(), m_view.get());
        component->setData(kProbePage, QUrl());
        int completions = 0;
        QVariantList results;
        // track writes to the locals by reference; the test waits on completions before returning,
        // so they outlive it.
        auto track = [&](QCoro::Task<QVariant> task) -> QCoro::Task<void> {
            results.append(co_await std::move(task));
            ++completions;
        };
        // The task track returns is dropped; its body keeps running through its co_await as the
        // pushed page resolves.
        track(navKey().push(QVariant::fromValue(component)));
        auto last = navKey().push(QVariant::fromValue(component));
        QCOMPARE(navKey().depth(), 3);
        if (destroyView) {
            m_view.reset();
            QVERIFY(!navKey().exists());
        } else {
            navKey().replaceAll(screenUrl(Screen::Login));
            QCOMPARE(navKey().depth(), 1);
        }
        QVERIFY(!quillory::test::awaitTask(std::move(last)).isValid());
        QTRY_COMPARE(completions, 1);
        QCOMPARE(results.size(), 1);
        QVERIFY(!results.first().isValid());
        // Nothing completes a second time later.
        QTest::qWait(50);
        QCOMPARE(completions, 1);
        if (!destroyView) {
            // The navigator still works afterwards.
            auto next = navKey().push(QVariant::fromValue(component));
            navKey().pop(QStringLiteral("done"));
            QCOMPARE(quillory::test::awaitTask(std::move(next)).toString(), QStringLiteral("done"));
        }
    }

    // The lock's inactivity delay here is 60 s: almost is 59 000 ms, so a second 59 000 ms after a
    // press is still open, while hover plus 1 000 ms reaches 60 000 ms since that press and locks.
    void pressesReachLockAndControl()
    {
        services().prefs().set(QStringLiteral("onboarded_v1"), true);
        start();
        QCoro::waitFor(services().appLock().setPin(QStringLiteral("123456")));
        QQuickItem *probe = pushProbe();
        auto *button = probe->findChild<QQuickItem *>(QStringLiteral("probeButton"));
        // 60 000 − 1 000 = 59 000 ms.
        const qint64 almost = 60 * 1000 - 1000;
        m_clock->advance(almost);
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, centreOf(button));
        QTRY_COMPARE(probe->property("clicks").toInt(), 1);
        // The press restarted the inactivity delay.
        m_clock->advance(almost);
        QVERIFY(!services().appLock().locked());

        // Hovering does not.
        QTest::mouseMove(m_view.get(), QPoint(5, 5));
        m_clock->advance(1000);
        QVERIFY(services().appLock().locked());
        QVERIFY(QCoro::waitFor(services().appLock().unlockWithPin(QStringLiteral("123456"))));

        // A drag does.
        QTest::mousePress(m_view.get(), Qt::LeftButton, {}, QPoint(5, 5));
        m_clock->advance(almost);
        // A move with no button changing but the left one held, i.e. a drag step; sendEvent
        // delivers it at once.
        QMouseEvent drag(QEvent::MouseMove, QPointF(30, 30), QPointF(30, 30), m_view->mapToGlobal(QPointF(30, 30)),
            Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QGuiApplication::sendEvent(m_view.get(), &drag);
        // 118 000 ms after the press but only 59 000 ms after the drag step, so the drag reset the
        // delay.
        m_clock->advance(almost);
        QVERIFY(!services().appLock().locked());
        QTest::mouseRelease(m_view.get(), Qt::LeftButton, {}, QPoint(30, 30));
    }

    // Once locked, the content is disabled and loses focus, clicks and keys never reach the probe,
    // and the PIN pad takes the keys until the right PIN is typed.
    void lockScreenTakesAllInput()
    {
        services().prefs().set(QStringLiteral("onboarded_v1"), true);
        start();
        QCoro::waitFor(services().appLock().setPin(QStringLiteral("123456")));
        QQuickItem *probe = pushProbe();
        auto *button = probe->findChild<QQuickItem *>(QStringLiteral("probeButton"));
        auto *field = probe->findChild<QQuickItem *>(QStringLiteral("probeField"));
        field->forceActiveFocus();
        QVERIFY(field->hasActiveFocus());

        // The inactivity timer locks the app.
        m_clock->advance(60 * 1000);
        QVERIFY(services().appLock().locked());
        // The root item's child named content wraps the pages the lock disables.
        auto *content = m_view->rootObject()->findChild<QQuickItem *>(QStringLiteral("content"));
        QVERIFY(!content->isEnabled());
        QVERIFY(!field->hasActiveFocus());

        QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, centreOf(button));
        typeText(QStringLiteral("abc"));
        QCOMPARE(probe->property("clicks").toInt(), 0);
        QCOMPARE(field->property("text").toString(), QString());

        // The lock screen has the keys: the right PIN opens it again.
        auto *pin = m_view->rootObject()->findChild<QQuickItem *>(QStringLiteral("pinPad"));
        QVERIFY(pin);
        QTRY_VERIFY(pin->hasActiveFocus());
        typeText(QStringLiteral("123456"));
        QTRY_VERIFY(!services().appLock().locked());
        QVERIFY(content->isEnabled());
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, centreOf(button));
        QTRY_COMPARE(probe->property("clicks").toInt(), 1);
    }

    // No start(), so there is no navigator: signing out must still clear the PIN, and a push
    // resolves at once with an invalid result.
    void withoutNavigatorOnlyStateIsCleared()
    {
        QVERIFY(!navKey().exists());
        QCoro::waitFor(services().appLock().setPin(QStringLiteral("123456")));
        signOutToLogin();
        QTRY_VERIFY(!services().appLock().hasPin());
        QVERIFY(!navKey().exists());
        QVERIFY(!QCoro::waitFor(navKey().push(screenUrl(Screen::Login))).isValid());
    }

    // Wide windows get a 720-wide centred column; a 480 window keeps its full width.
    void desktopColumn_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("columnWidth");
        QTest::newRow("wide window") << 1200 << 720;
        QTest::newRow("normal window") << 480 << 480;
    }
    void desktopColumn()
    {
        QFETCH(int, windowWidth);
        QFETCH(int, columnWidth);
        services().prefs().set(QStringLiteral("onboarded_v1"), true);
        start();
        // Explicit bounds so either requested width is within the window's allowed range.
        m_view->setMinimumSize(QSize(100, 100));
        m_view->setMaximumSize(QSize(4000, 4000));
        m_view->resize(windowWidth, 892);
        auto *stack = m_view->rootObject()->findChild<QQuickItem *>(QStringLiteral("navigator"));
        QTRY_COMPARE(int(stack->width()), columnWidth);
        // E.g. (1200 − 720) / 2 = 240 for the wide window, 0 for the normal one.
        QCOMPARE(int(stack->x()), (windowWidth - columnWidth) / 2);
        QCOMPARE(int(stack->height()), 892);
    }

private:
    // The view is shown and exposed so the mouse and key events the tests send reach it; the QML
    // errors are printed if loading fails.
    void start()
    {
        m_view = std::make_unique<QQuickView>();
        // Set up for this view's engine as well as the one-time call in main.
        initAppLibrary(m_view->engine());
        m_view->resize(480, 892);
        QCoro::waitFor(startUp(m_view.get(), m_view->engine()));
        QVERIFY2(m_view->status() == QQuickView::Ready, qPrintable(QDebug::toString(m_view->errors())));
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        QVERIFY(navKey().exists());
    }

    // Pushes the probe page without awaiting its result and returns the page once its push
    // transition has settled.
    QQuickItem *pushProbe()
    {
        auto *component = new QQmlComponent(m_view->engine(), m_view.get());
        component->setData(kProbePage, QUrl());
        if (component->isError())
            qWarning() << component->errors();
        // The push runs inside a dropped coroutine, since its result is never needed here.
        [](QQmlComponent *c) -> QCoro::Task<void> { co_await navKey().push(QVariant::fromValue(c)); }(component);
        QQuickItem *page = navKey().current();
        // Let the push transition settle so the page is where it will stay.
        QTest::qWaitFor([page] { return page && page->x() == 0 && page->opacity() == 1; }, 10000);
        return page;
    }

    // Each character goes through toLatin1, which suits the ASCII letters and digits the tests
    // type.
    void typeText(const QString &text)
    {
        for (QChar c : text)
            QTest::keyClick(m_view.get(), c.toLatin1());
    }

    QPoint centreOf(QQuickItem *item)
    {
        // Scene coordinates, which for a QQuickView are the window coordinates QTest's mouse calls
        // take.
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    std::unique_ptr<FakeService> m_service;
    std::optional<quillory::test::TestServices> m_services;
    // Points into m_services; becomes dangling once cleanup resets it.
    quillory::test::FakeClock *m_clock = nullptr;
    // State shared with the services' fake keyring, so tests can seed or inspect the stored token.
    std::shared_ptr<quillory::test::FakeSecretStore::State> m_secrets;
    std::unique_ptr<QQuickView> m_view;
    // Id of the user Ann, used to issue bearer tokens for her.
    QString m_userId;
};

int main(int argc, char **argv)
{
    // A GUI application is required before any QQuickView exists.
    QGuiApplication app(argc, argv);
    initAppLibrary();
    TestRootView test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_root_view.moc"
