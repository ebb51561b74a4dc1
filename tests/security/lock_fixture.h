#pragma once

// A fresh app lock per test: its own preference file, the fake clock, fake
// biometrics and life cycle, and a signed-in service client (no requests).
#include "api.h"
#include "applock.h"
#include "i18n.h"
#include "prefs.h"
#include "support/await_task.h"
#include "support/fake_app_lifecycle.h"
#include "support/fake_biometrics.h"
#include "support/fake_clock.h"
#include "support/fake_secret_store.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace quillory::test {

struct LockFixture {
    std::unique_ptr<QTemporaryDir> dir = std::make_unique<QTemporaryDir>();
    std::unique_ptr<FakeClock> clock = std::make_unique<FakeClock>();
    std::shared_ptr<FakeBiometrics> bio = std::make_shared<FakeBiometrics>();
    std::unique_ptr<FakeAppLifecycle> lifecycle = std::make_unique<FakeAppLifecycle>();
    std::shared_ptr<quillory::test::FakeSecretStore::State> secrets
        = std::make_shared<quillory::test::FakeSecretStore::State>();

    QString prefsPath() const { return dir->filePath(QStringLiteral("prefs.ini")); }

    // Points the preferences at this test's file and signs in (or not).
    void setUp(bool signedIn = true)
    {
        app::Prefs::useFile(prefsPath());
        app::I18n::instance().reset();
        app::I18n::instance().load(QStringLiteral("en"));
        if (signedIn)
            secrets->values.insert(QStringLiteral("token"), QStringLiteral("token-1"));
        app::Api::setInstance(std::make_unique<app::Api>(
            QUrl(QStringLiteral("http://127.0.0.1:9")), std::make_unique<quillory::test::FakeSecretStore>(secrets)));
        awaitTask(app::Api::i().restore());
        freshLock();
    }

    // A new lock on the same preferences, as after a restart.
    app::AppLock &freshLock()
    {
        app::AppLock::setInstance(std::make_unique<app::AppLock>(clock.get(), bio));
        return app::AppLock::i();
    }

    void tearDown()
    {
        app::AppLock::setInstance(nullptr);
        app::Api::setInstance(nullptr);
    }

    app::AppLock &lock() { return app::AppLock::i(); }

    // A lock with `pin` set up, started (locked) and following the fake life cycle.
    app::AppLock &started(const QString &pin = QStringLiteral("123456"))
    {
        awaitTask(lock().setPin(pin));
        awaitTask(freshLock().init(lifecycle.get()));
        return lock();
    }

    qint64 prefInt(const char *key) const { return app::Prefs::i().integer(QString::fromLatin1(key), -1); }
    bool hasPref(const char *key) const { return app::Prefs::i().has(QString::fromLatin1(key)); }
};

} // namespace quillory::test
