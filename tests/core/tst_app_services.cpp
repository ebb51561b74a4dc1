// The composition root as tests and the app use it: one current set, a
// fresh one per fixture that hides the one before, services made from the
// set's own setup (never the keyring), and nothing left behind.
#include "api.h"
#include "app_lifecycle.h"
#include "app_services.h"
#include "i18n.h"
#include "navigation.h"
#include "prefs.h"
#include "support/await_task.h"
#include "support/fake_app_lifecycle.h"
#include "support/test_services.h"
#include "toast_queue.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <optional>

using namespace quillory::app;
using quillory::test::TestServices;

class TestAppServices : public QObject {
    Q_OBJECT

private slots:
    void init() { m_services.emplace(QUrl(QStringLiteral("http://127.0.0.1:9"))); }
    void cleanup() { m_services.reset(); }

    // A TestServices made inside a scope becomes what AppServices::get, services() and navKey()
    // return; when it ends, the outer set's own objects come back at the same addresses.
    void aFixtureHidesTheSetBeforeIt()
    {
        Api *outerApi = &services().api();
        I18n *outerI18n = &services().i18n();
        Navigator *outerNav = &navKey();
        {
            TestServices inner;
            QCOMPARE(&AppServices::get(), &inner.root());
            QVERIFY(&services().api() != outerApi);
            QVERIFY(&services().i18n() != outerI18n);
            QVERIFY(&navKey() != outerNav);
            QCOMPARE(&services().clock(), &inner.clock);
        }
        QCOMPARE(&AppServices::get(), &m_services->root());
        QCOMPARE(&services().api(), outerApi);
        QCOMPARE(&services().i18n(), outerI18n);
        QCOMPARE(&navKey(), outerNav);
    }

    // restore reads the token through the set's fake secret store, whose first recorded call is
    // "read token"; after setApi(nullptr) a new client is made that stays signed out until restore
    // reads the same store again.
    void theClientUsesTheSetsOriginAndSecretStore()
    {
        m_services->secrets->values.insert(QStringLiteral("token"), QStringLiteral("t-1"));
        QCOMPARE(services().api().origin(), QUrl(QStringLiteral("http://127.0.0.1:9")));
        quillory::test::awaitTask(services().api().restore());
        QVERIFY(services().api().signedIn());
        QCOMPARE(services().api().token(), QStringLiteral("t-1"));
        QCOMPARE(m_services->secrets->calls.value(0), QStringLiteral("read token"));
        // A client dropped by a test is made again over the same store.
        services().setApi(nullptr);
        QVERIFY(!services().api().signedIn());
        quillory::test::awaitTask(services().api().restore());
        QCOMPARE(services().api().token(), QStringLiteral("t-1"));
    }

    void preferencesLiveInTheFixturesFolderOnly()
    {
        services().prefs().set(QStringLiteral("onboarded_v1"), true);
        QVERIFY(services().prefs().sync());
        const QString path = m_services->prefsPath();
        QVERIFY(QFileInfo::exists(path));
        // Destroying the set removes the preferences file and its folder; a default-built set then
        // finds the key absent.
        m_services.reset();
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!QDir(QFileInfo(path).path()).exists());
        // The next set starts empty.
        m_services.emplace();
        QVERIFY(!services().prefs().has(QStringLiteral("onboarded_v1")));
    }

    // A borrowed lifecycle or clock replaces the set's own until nullptr is passed, which brings
    // the set's own object back.
    void aBorrowedStandInGivesWayToTheOwnOne()
    {
        AppLifecycle *own = &services().lifecycle();
        quillory::test::FakeAppLifecycle fake;
        services().setLifecycle(&fake);
        QCOMPARE(&services().lifecycle(), &fake);
        services().setLifecycle(nullptr);
        QCOMPARE(&services().lifecycle(), own);

        quillory::test::FakeClock other;
        services().setClock(&other);
        QCOMPARE(&services().clock(), &other);
        services().setClock(nullptr);
        QCOMPARE(&services().clock(), &m_services->clock);
    }

    void toastsRunOnTheSetsClock()
    {
        ToastQueue &toasts = services().toasts();
        toasts.show(QStringLiteral("saved"));
        QCOMPARE(toasts.message(), QStringLiteral("saved"));
        // Advancing the set's fake clock by enter + hold + exit carries the toast back to Idle
        // with no timer left behind.
        m_services->clock.advance(ToastQueue::kEnterMs + ToastQueue::kHoldMs + ToastQueue::kExitMs);
        QCOMPARE(toasts.phase(), ToastQueue::Idle);
        QCOMPARE(m_services->clock.pendingTimers(), 0);
    }

private:
    // Held in an optional so init, cleanup and a test itself can destroy the set and build a new
    // one.
    std::optional<TestServices> m_services;
};

QTEST_MAIN(TestAppServices)
#include "tst_app_services.moc"
