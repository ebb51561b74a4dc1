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
        std::make_unique<app::Api>(service.origin(), std::make_unique<quillory::test::FakeSecretStore>()));
    awaitTask(app::services().api().useToken(service.issueToken(user)));
    return user;
}

} // namespace quillory::test
