#pragma once

#include "window_filter.h"

namespace quillory::app {

// Enter and Return press the focused button, as Space does: Qt Quick's
// buttons take Space only, and a desktop user expects both. The key goes to
// the focused item and its parents first; only when none of them takes it
// does the button click. Checkable buttons (switches, check boxes) keep to
// Space, so Enter never flips one by surprise.
class ReturnClicks : public WindowFilter {
    Q_OBJECT
    QML_ELEMENT

public:
    using WindowFilter::WindowFilter;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace quillory::app
