#pragma once

// A signed-in Api against a fresh fake service, for one test function.

#include "api.h"
#include "app_services.h"
#include "fake_service.h"
#include "prefs.h"
#include "support/await_task.h"
#include "support/fake_secret_store.h"

#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace quillory::test {

struct EventsFixture {
    fake::FakeService service;
    QTemporaryDir dir;
    QString userId;

    EventsFixture()
    {
        app::services().usePrefsFile(dir.filePath(QStringLiteral("prefs.ini")));
        app::services().setApi(
            std::make_unique<app::Api>(service.origin(), std::make_unique<quillory::test::FakeSecretStore>()));
        userId = service.addUser(QStringLiteral("ann@example.com"), QStringLiteral("secret12"), QStringLiteral("Ann"));
        awaitTask(app::services().api().useToken(service.issueToken(userId)));
        service.clearLog();
    }
    ~EventsFixture()
    {
        app::services().setApi(nullptr);
        service.stop();
    }
};

} // namespace quillory::test
