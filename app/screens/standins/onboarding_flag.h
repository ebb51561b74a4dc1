#pragma once

#include <QObject>
#include <QQmlEngine>

namespace quillory::app {

// Stand-in of onboarding until the settings area brings the real screen.
// The preference `onboarded_v1`: onboarding was finished once.
bool isOnboarded();
void markOnboarded();

class OnboardingScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;
    // Marks onboarding done and replaces the stack with the main shell when
    // signed in, else the sign-in screen.
    Q_INVOKABLE void finish();
};

} // namespace quillory::app
