#pragma once

#include <QMetaType>
#include <QQmlEngine>
#include <QString>

namespace quillory::app {

// One audio input as the host reports it (the `inputs` channel reply).
struct MicDevice {
    Q_GADGET
    QML_VALUE_TYPE(micDevice)
    Q_PROPERTY(qint64 id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(bool isDefault MEMBER isDefault)
    Q_PROPERTY(bool conference READ conference)

public:
    // The host's device id, sent back unchanged as `start`'s `mic`.
    qint64 id = 0;
    QString name;
    bool isDefault = false;

    // A speakerphone or room system, by its name.
    bool conference() const { return isConferenceName(name); }
    static bool isConferenceName(const QString &name);

    bool operator==(const MicDevice &) const = default;
};

} // namespace quillory::app

Q_DECLARE_METATYPE(quillory::app::MicDevice)
