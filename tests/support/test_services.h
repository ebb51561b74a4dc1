#pragma once

#include "app_services.h"
#include "support/fake_clock.h"
#include "support/fake_secret_store.h"

#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace quillory::test {

// A fresh set of the client's services for one test, current while it lives:
// preferences in a temporary file, secrets in memory (`secrets`, shared with
// every client it makes), the fake clock (`clock`) and the fake service's
// origin (empty: the configured one). Made in init(), destroyed at cleanup; it leaves nothing behind.
//   m_services.emplace(m_service->origin());
class TestServices {
public:
    enum class Time { Fake, Real };

    // Time::Real keeps the system clock, for tests that wait on real time.
    explicit TestServices(QUrl origin = {}, Time time = Time::Fake);

    app::AppServices &root() { return m_root; }
    QString prefsPath() const { return m_dir.filePath(QStringLiteral("prefs.ini")); }

    FakeClock clock;
    std::shared_ptr<FakeSecretStore::State> secrets = std::make_shared<FakeSecretStore::State>();

private:
    QTemporaryDir m_dir;
    app::AppServices m_root;
};

} // namespace quillory::test
