#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>

namespace quillory::app {

// The platform's biometric check (fingerprint, face). Neither call throws:
// any failure of the platform reads as "unavailable" or "not authenticated".
class Biometrics {
public:
    virtual ~Biometrics() = default;

    // The device has biometrics and they can be checked now.
    virtual QCoro::Task<bool> available() = 0;
    // Shows the system prompt with `reason`: biometrics only (no passcode
    // fallback), no system error dialogs, not kept across app switches.
    // True only for a successful authentication.
    virtual QCoro::Task<bool> authenticate(QString reason) = 0;
};

// This desktop has no biometric service: unavailable, never authenticates.
std::shared_ptr<Biometrics> systemBiometrics();

} // namespace quillory::app
