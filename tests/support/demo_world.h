#pragma once

// The picture harnesses' world: the app's state and preferences in a private
// folder, the chosen theme, and the stand-in's demo account signed in.

#include "api.h"
#include "app_services.h"
#include "fake_service.h"
#include "prefs.h"
#include "support/await_task.h"
#include "support/fake_secret_store.h"
#include "theme.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

namespace quillory::test {

// Returns the demo user's id.
inline QString enterDemo(const QTemporaryDir &state, const QString &theme, fake::FakeService &service)
{
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    app::services().usePrefsFile(state.filePath(QStringLiteral("prefs.ini")));
    app::services().theme().setMode(theme);
    const QString user = fake::seedDemo(service, QStringLiteral("demo1234"));
    app::services().setApi(
        app::services().makeApi(service.origin(), std::make_unique<quillory::test::FakeSecretStore>()));
    awaitTask(app::services().api().useToken(service.issueToken(user)));
    return user;
}

// The id of the seeded event called `name`; a fatal error when there is none.
inline QString eventIdNamed(const fake::FakeService &service, const QString &name)
{
    for (const QJsonValue &e : service.events())
        if (e.toObject().value(QStringLiteral("name")).toString() == name)
            return e.toObject().value(QStringLiteral("id")).toString();
    qFatal("no event %s", qPrintable(name));
}

} // namespace quillory::test
