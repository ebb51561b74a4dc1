#pragma once

#include "color_scheme.h"

#include <QString>

namespace quillory::app {

// Colours and icon of a session status pill. Unknown statuses read as work
// in progress.
struct StatusStyle {
    Role foreground;
    Role background;
    QString icon; // Material icon name
    bool outlinedIcon; // drawn from the outlined icon font

    static StatusStyle of(const QString &status);
};

} // namespace quillory::app
