#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QRectF>

namespace quillory::app {

// The session menu's export entries for a finished session's detail: the
// export text to the clipboard ("copy"), to the share sheet ("share"), and
// the service's PDF to the share sheet ("pdf"). `origin` anchors the sheet.
QCoro::Task<void> copySessionText(QJsonObject detail);
QCoro::Task<void> shareSessionText(QJsonObject detail, QRectF origin);
QCoro::Task<void> shareSessionPdf(QJsonObject detail, QRectF origin);

} // namespace quillory::app
