#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>

namespace quillory::app {

class Api;
class Clipboard;
class ShareSheet;

// The session menu's exports of a finished session's detail. Each reports
// its outcome in a toast (failures by errText) and never throws; `page`
// going away while a request runs drops the rest silently (`page` is also
// the share sheet's anchor).

// The export with the transcript on the clipboard; toast "copied".
void copySummary(Clipboard &clipboard, const QJsonObject &detail);
// The export without the transcript through the share sheet anchored to
// the page item `origin`.
QCoro::Task<void> shareSummary(ShareSheet &sheet, QJsonObject detail, QPointer<QQuickItem> origin);
// The service's PDF of the session in the interface language, written into
// the private temporary folder and handed to the share sheet. Returns the
// path written, or "" when it failed or the page went.
QCoro::Task<QString> shareSummaryPdf(Api &api, ShareSheet &sheet, QJsonObject detail, QPointer<QQuickItem> page);

} // namespace quillory::app
