#pragma once

#include "platform/biometrics.h"

#include <QCoroSignal>
#include <QObject>
#include <QStringList>

namespace quillory::test {

// Biometrics that answer as told. With `hold` set, a prompt stays open
// until release() (tests of what happens while it is on screen).
class FakeBiometrics final : public QObject, public app::Biometrics {
    Q_OBJECT

public:
    bool present = true;
    bool answer = true;
    bool hold = false;
    QStringList reasons;

    QCoro::Task<bool> available() override { co_return present; }
    QCoro::Task<bool> authenticate(QString reason) override
    {
        reasons << reason;
        if (hold)
            co_await qCoro(this, &FakeBiometrics::released);
        co_return present &&answer;
    }
    void release() { emit released(); }

signals:
    void released();
};

} // namespace quillory::test
