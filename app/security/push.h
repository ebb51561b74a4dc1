#pragma once

#include "push_messaging.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

#include <memory>
#include <optional>

namespace quillory::app {

class Api;
class Clock;
class FilesIntent;
class I18n;
class Navigator;
class ToastQueue;

// Push messaging of a phone build: registers the device token with the
// service, shows foreground messages as toasts and opens what a tapped
// message points to. Until init() has succeeded every operation returns at
// once, so on this desktop (no messaging service, init never called)
// nothing here sends a request.
class Push : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr int kLaunchDelayMs = 600;

    // What Push talks to besides the platform's service; all outlive it.
    struct Deps {
        Api &api; // registers the device in the user's language (`i18n`)
        I18n &i18n;
        Clock &clock;
        FilesIntent &filesIntent; // opens a shared file's folder
        ToastQueue &toasts; // foreground messages
    };
    // `messaging`: the platform's service; nullptr on this desktop. No
    // default: QML would build a Push of its own instead of calling create().
    Push(std::unique_ptr<PushMessaging> messaging, Deps deps, QObject *parent = nullptr);
    ~Push() override;

    // The QML singleton: the services' push.
    static Push *create(QQmlEngine *, QJSEngine *);

    bool ready() const { return m_ready; }
    std::optional<QString> token() const { return m_token; }

    // Starts the messaging service; never fails outward.
    QCoro::Task<void> init(Navigator *navigatorKey);
    // Sends the device token to the service (`register` is a C++ keyword).
    QCoro::Task<void> registerDevice();
    // Drops the device token at the service while still signed in; every
    // error is ignored.
    QCoro::Task<void> unregister();
    // None until ready.
    QCoro::Task<std::optional<PushPermission>> status();
    // Asks for notification permission; false until ready.
    QCoro::Task<bool> request();

    // QML: the main shell asks for registration when it first shows.
    Q_INVOKABLE void registerLater();

private:
    QCoro::Task<void> send(QString deviceToken);
    void onForeground(const PushMessage &message);
    void open(const PushMessage &message);
    void afterNextFrame(std::function<void()> fn);

    std::unique_ptr<PushMessaging> m_messaging;
    Deps m_deps;
    bool m_ready = false;
    QPointer<Navigator> m_navigator;
    QMetaObject::Connection m_refreshSub;
    std::optional<QString> m_token;
};

} // namespace quillory::app
