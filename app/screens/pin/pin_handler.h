#pragma once

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace quillory::app {

// What a PIN pad hands its six digits to: the lock screen or a PIN flow.
class PinHandler : public QObject {
    Q_OBJECT
    QML_ANONYMOUS

public:
    using QObject::QObject;

    // The error text to show on the pad, empty for success.
    virtual QCoro::Task<QString> complete(QString pin) = 0;
};

} // namespace quillory::app
