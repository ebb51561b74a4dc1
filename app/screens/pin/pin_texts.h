#pragma once

#include <QList>
#include <QString>

namespace quillory::app {

// The pad's error line for a refused PIN: "pin_wrong" with the tries left
// while no lock-out runs, else "pin_wait" with its seconds.
QString refusedPinText(int triesLeft, int waitSec);

// The auto-lock delays the user can choose, in minutes, and their labels
// ("app_lock_auto_now" for 0).
QList<int> autoLockChoices();
QString autoLockLabel(int minutes);

} // namespace quillory::app
