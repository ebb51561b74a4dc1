#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace quillory::app {

// Notification permission of the app as the platform reports it.
enum class PushPermission { Authorized, Provisional, Denied, NotDetermined };

// One push message: its flat data map and, when it carries one, its
// visible notification part.
struct PushMessage {
    QVariantMap data;
    bool hasNotification = false;
    std::optional<QString> title;
    std::optional<QString> body;
};

// The platform's push messaging service (phone builds). This desktop has no
// implementation; tests use a fake. Calls may throw on a platform failure.
class PushMessaging : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QCoro::Task<void> start() = 0;
    // How notifications show while the app is in the foreground.
    virtual QCoro::Task<void> setForegroundPresentation(bool alert, bool badge, bool sound) = 0;
    // The message that launched the app from a terminated state, if any.
    virtual QCoro::Task<std::optional<PushMessage>> launchMessage() = 0;
    virtual QCoro::Task<PushPermission> permission() = 0;
    // Asks for alerts, badges and sounds (not provisional).
    virtual QCoro::Task<PushPermission> requestPermission() = 0;
    // The device's current push token, or none.
    virtual QCoro::Task<std::optional<QString>> deviceToken() = 0;

signals:
    void foregroundMessage(const quillory::app::PushMessage &message);
    // The user tapped a message while the app ran in the background.
    void openedMessage(const quillory::app::PushMessage &message);
    void tokenRefreshed(const QString &token);
};

} // namespace quillory::app
