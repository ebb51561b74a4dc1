#include "session_export.h"

namespace quillory::app {

// The summary's export lands with the summary tab.
QCoro::Task<void> copySessionText(QJsonObject)
{
    co_return;
}

QCoro::Task<void> shareSessionText(QJsonObject, QRectF)
{
    co_return;
}

QCoro::Task<void> shareSessionPdf(QJsonObject, QRectF)
{
    co_return;
}

} // namespace quillory::app
