/*
 * Keeps the recording player's address: the first non-empty address sets it, a detail without
 * audio clears it, and each real change emits changed.
 */
#include "player_holder.h"

namespace quillory::app {

PlayerHolder::PlayerHolder(QObject *parent)
    : QObject(parent)
{
}

void PlayerHolder::dropUnless(bool detailHasAudio)
{
    if (detailHasAudio || m_address.isEmpty())
        return;
    m_address.clear();
    emit changed();
}

void PlayerHolder::makeFor(const QString &absoluteAddress)
{
    // An existing address wins over any later one, and an empty address never makes a player.
    if (!m_address.isEmpty() || absoluteAddress.isEmpty())
        return;
    m_address = absoluteAddress;
    emit changed();
}

} // namespace quillory::app
