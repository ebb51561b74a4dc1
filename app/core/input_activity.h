#pragma once

#include "window_filter.h"

namespace quillory::app {

// Reports every press, drag, wheel turn and key press in a window without
// taking it: the event goes on to whatever control it was meant for.
// Watches the window itself, so input on the lock screen counts too.
class InputActivity : public WindowFilter {
    Q_OBJECT
    QML_ELEMENT

public:
    using WindowFilter::WindowFilter;

signals:
    // A press, a move while pressed (mouse, touch or tablet), a wheel turn,
    // a key press or typed text from an input method.
    void activity();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace quillory::app
