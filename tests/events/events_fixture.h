#pragma once

// A signed-in Api against a fresh fake service, for one test function.

#include "api.h"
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
        app::Prefs::useFile(dir.filePath(QStringLiteral("prefs.ini")));
        app::Api::setInstance(
            std::make_unique<app::Api>(service.origin(), std::make_unique<quillory::test::FakeSecretStore>()));
        userId = service.addUser(QStringLiteral("ann@example.com"), QStringLiteral("secret12"), QStringLiteral("Ann"));
        awaitTask(app::Api::i().useToken(service.issueToken(userId)));
        service.clearLog();
    }
    ~EventsFixture()
    {
        app::Api::setInstance(nullptr);
        service.stop();
    }
};

} // namespace quillory::test
