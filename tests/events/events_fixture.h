#pragma once

// A fresh set of services, signed in to a fresh fake service, for one test function.

#include "api.h"
#include "app_services.h"
#include "fake_service.h"
#include "i18n.h"
#include "prefs.h"
#include "support/await_task.h"
#include "support/test_services.h"

#include <QNetworkAccessManager>
#include <QTest>

#include <memory>

namespace quillory::test {

struct EventsFixture {
    fake::FakeService service;
    TestServices services;
    QString userId;

    // `clock` (not owned, outlives the fixture) replaces the real one, for
    // tests on virtual time.
    explicit EventsFixture(app::Clock *clock = nullptr)
        : services(service.origin(), TestServices::Time::Real)
    {
        if (clock)
            services.root().setClock(clock);
        services.root().i18n().load(QStringLiteral("en"));
        userId = service.addUser(QStringLiteral("ann@example.com"), QStringLiteral("secret12"), QStringLiteral("Ann"));
        awaitTask(app::services().api().useToken(service.issueToken(userId)));
        service.clearLog();
    }
    ~EventsFixture()
    {
        services.root().setApi(nullptr); // closes the client's connections before the service stops
        service.stop();
    }
};

} // namespace quillory::test
