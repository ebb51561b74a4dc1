#pragma once

#include <memory>

#include <QString>

namespace quillory::app {

// The desktop clipboard (its clipboard mode, not the X11 selection).
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void setText(const QString &text) = 0;

    // The implementation of this desktop.
    static std::unique_ptr<Clipboard> createDefault();
};

} // namespace quillory::app
