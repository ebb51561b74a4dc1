#pragma once

#include "window_filter.h"

namespace quillory::app {

// Reports every pointer press and drag in a window without taking it: the
// event goes on to whatever control is under the pointer. Watches the
// window itself, so presses on the lock screen count too.
class PointerActivity : public WindowFilter {
    Q_OBJECT
    QML_ELEMENT

public:
    using WindowFilter::WindowFilter;

signals:
    // A press, or a move while pressed (mouse, touch or tablet).
    void activity();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace quillory::app
