#pragma once

// A fresh set of services per test: its own preference file, the fake clock,
// fake biometrics and life cycle, an app lock on them and a signed-in service
// client (no requests).
#include "api.h"
#include "app_services.h"
#include "applock.h"
#include "i18n.h"
#include "prefs.h"
#include "support/await_task.h"
#include "support/fake_app_lifecycle.h"
#include "support/fake_biometrics.h"
#include "support/fake_clock.h"
#include "support/fake_secret_store.h"
#include "support/test_services.h"

#include <QTest>
#include <QUrl>

#include <memory>

namespace quillory::test {

struct LockFixture {
    std::unique_ptr<TestServices> services;
    FakeClock *clock = nullptr;
    std::shared_ptr<FakeBiometrics> bio = std::make_shared<FakeBiometrics>();
    std::unique_ptr<FakeAppLifecycle> lifecycle = std::make_unique<FakeAppLifecycle>();
    std::shared_ptr<quillory::test::FakeSecretStore::State> secrets;

    QString prefsPath() const { return services->prefsPath(); }

    // A fresh set of services, signed in (or not).
    void setUp(bool signedIn = true)
    {
        services = std::make_unique<TestServices>(QUrl(QStringLiteral("http://127.0.0.1:9")));
        clock = &services->clock;
        secrets = services->secrets;
        app::services().i18n().load(QStringLiteral("en"));
        if (signedIn)
            secrets->values.insert(QStringLiteral("token"), QStringLiteral("token-1"));
        awaitTask(app::services().api().restore());
        freshLock();
    }

    // A new lock on the same preferences, as after a restart.
    app::AppLock &freshLock()
    {
        app::services().setAppLock(
            std::make_unique<app::AppLock>(app::services().prefs(), app::services().i18n(), *clock, bio));
        return app::services().appLock();
    }

    // Drops the services and starts the next test afresh.
    void tearDown() { *this = {}; }

    app::AppLock &lock() { return app::services().appLock(); }

    // A lock with `pin` set up, started (locked) and following the fake life cycle.
    app::AppLock &started(const QString &pin = QStringLiteral("123456"))
    {
        awaitTask(lock().setPin(pin));
        awaitTask(freshLock().init(app::services().api().signedIn(), lifecycle.get()));
        return lock();
    }

    qint64 prefInt(const char *key) const { return app::services().prefs().integer(QString::fromLatin1(key), -1); }
    bool hasPref(const char *key) const { return app::services().prefs().has(QString::fromLatin1(key)); }
};

} // namespace quillory::test
