/*
 * Gives this desktop a Biometrics that reports no hardware and refuses every authentication.
 */
#include "biometrics.h"

namespace quillory::app {
namespace {

class NoBiometrics final : public Biometrics {
public:
    QCoro::Task<bool> available() override { co_return false; }
    QCoro::Task<bool> authenticate(QString) override { co_return false; }
};

} // namespace

std::shared_ptr<Biometrics> systemBiometrics()
{
    // One shared instance serves every caller.
    static const auto none = std::make_shared<NoBiometrics>();
    return none;
}

} // namespace quillory::app
