#pragma once

#include <QString>

namespace quillory::app {

// The desktop clipboard (its clipboard mode, not the X11 selection).
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void setText(const QString &text) = 0;

    // The system clipboard unless a test replaced it with setCurrent();
    // setCurrent(nullptr) restores it.
    static Clipboard &current();
    static void setCurrent(Clipboard *clipboard);
};

} // namespace quillory::app
