#pragma once

// The platform's push messaging as a phone would have it, driven by tests,
// and a helper that makes the services' push a started phone-build instance.

#include "app_services.h"
#include "navigation.h"
#include "push.h"
#include "push_messaging.h"

#include <QCoroTask>
#include <QtTest/QTest>

#include <QCoro/QCoroTask>

#include <optional>
#include <stdexcept>

namespace quillory::test {

class FakePushMessaging : public app::PushMessaging {
public:
    std::optional<QString> token;
    app::PushPermission current = app::PushPermission::NotDetermined;
    // What the system prompt answers.
    app::PushPermission answer = app::PushPermission::Denied;
    std::optional<app::PushMessage> launch;
    bool failStart = false;
    int requests = 0;
    int tokenReads = 0;
    bool presentation = false;

    QCoro::Task<void> start() override
    {
        if (failStart)
            throw std::runtime_error("messaging service unavailable");
        co_return;
    }
    QCoro::Task<void> setForegroundPresentation(bool alert, bool badge, bool sound) override
    {
        presentation = alert && badge && sound;
        co_return;
    }
    QCoro::Task<std::optional<app::PushMessage>> launchMessage() override { co_return launch; }
    QCoro::Task<app::PushPermission> permission() override { co_return current; }
    QCoro::Task<app::PushPermission> requestPermission() override
    {
        ++requests;
        current = answer;
        co_return answer;
    }
    QCoro::Task<std::optional<QString>> deviceToken() override
    {
        ++tokenReads;
        co_return token;
    }

    void refresh(const QString &fresh)
    {
        token = fresh;
        emit tokenRefreshed(fresh);
    }
};

// What the services' own push is made with.
inline app::Push::Deps pushDeps()
{
    app::AppServices &s = app::services();
    return {s.api(), s.i18n(), s.currentClock(), s.filesIntent(), s.toasts()};
}

// Replaces the services' push with a phone-build instance over a fresh fake and
// starts it on the app's navigator; returns the fake (owned by Push).
inline FakePushMessaging *startPhonePush(std::optional<QString> deviceToken,
    app::PushPermission current = app::PushPermission::Authorized,
    app::PushPermission answer = app::PushPermission::Denied)
{
    auto messaging = std::make_unique<FakePushMessaging>();
    FakePushMessaging *fake = messaging.get();
    fake->token = std::move(deviceToken);
    fake->current = current;
    fake->answer = answer;
    app::services().setPush(std::make_unique<app::Push>(std::move(messaging), pushDeps()));
    QCoro::waitFor(app::services().push().init(&app::navKey()));
    return fake;
}

} // namespace quillory::test
