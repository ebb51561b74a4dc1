#include "share_sheet.h"

namespace quillory::app {

// Stand-in until the share sheets exist: closes at once.
QCoro::Task<void> showShareSheet(QQuickItem *, QString, QString)
{
    co_return;
}

} // namespace quillory::app
