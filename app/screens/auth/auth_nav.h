#pragma once

#include "screen_urls.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace quillory::app {
class Navigator;
}

// The moves between the sign-in screens, all through the given (root) navigator.
namespace quillory::app::authnav {

// Replaces the whole stack with the main shell: no back step leads to a
// sign-in screen.
void goHome(Navigator &nav);
// Pushes the waiting-for-approval screen above the current one.
void pushPending(Navigator &nav, const QString &org, bool orgPending);
// Replaces the current screen with the waiting-for-approval screen.
void replaceWithPending(Navigator &nav, const QString &org, bool orgPending);
// Pushes a sign-in screen (registration, password reset) above the current one.
void push(Navigator &nav, Screen screen);
// Pops back to the first screen (the sign-in screen).
void backToLogin(Navigator &nav);

} // namespace quillory::app::authnav

namespace quillory::app {

// The QML face of the moves the views start themselves.
class AuthNav : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE void backToLogin();
};

} // namespace quillory::app
