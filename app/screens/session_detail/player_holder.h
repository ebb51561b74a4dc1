#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace quillory::app {

// The session page's recording player: made once for the first detail that
// names an audio address, keeping that address when a later detail names
// another, dropped when a detail names none.
class PlayerHolder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The player belongs to the session page's state.")
    // A player exists (it has an address).
    Q_PROPERTY(bool exists READ exists NOTIFY changed)
    // The absolute address it plays; empty without a player.
    Q_PROPERTY(QString address READ address NOTIFY changed)

public:
    explicit PlayerHolder(QObject *parent = nullptr);

    bool exists() const { return !m_address.isEmpty(); }
    QString address() const { return m_address; }

    // Load step 2: a detail without an address drops the player.
    void dropUnless(bool detailHasAudio);
    // Load step 5: the first address makes the player; later ones are ignored.
    void makeFor(const QString &absoluteAddress);

signals:
    void changed();

private:
    QString m_address;
};

} // namespace quillory::app
