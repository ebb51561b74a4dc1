#include "summary_share.h"

#include "api.h"
#include "clipboard.h"
#include "i18n.h"
#include "share_sheet.h"
#include "shorthands.h"
#include "summary_export.h"
#include "toast_queue.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcExport, "quillory.export")

namespace quillory::app {
namespace {
QJsonObject sessionOf(const QJsonObject &detail)
{
    return detail.value(QLatin1String("session")).toObject();
}

void toastFailure(const std::exception &error)
{
    qCInfo(lcExport) << "export failed:" << error.what();
    toast(errText(error), true);
}

// The desktop's stand-ins for a share sheet say what they did.
void toastOutcome(const ShareResult &result)
{
    // Only Copied, Saved and Unwritable produce a toast; Shared and Cancelled leave the screen as
    // it is.
    switch (result.outcome) {
    case ShareResult::Outcome::Copied:
        toast(app::tr(QStringLiteral("share_copied")));
        break;
    case ShareResult::Outcome::Saved:
        toast(app::tr(QStringLiteral("saved")));
        break;
    case ShareResult::Outcome::Unwritable:
        toast(app::tr(QStringLiteral("err_save_write"), {{QStringLiteral("path"), result.path}}), true);
        break;
    case ShareResult::Outcome::Shared:
    case ShareResult::Outcome::Cancelled:
        break;
    }
}
} // namespace

void copySummary(Clipboard &clipboard, const QJsonObject &detail)
{
    clipboard.setText(summaryMarkdown(detail, true));
    toast(app::tr(QStringLiteral("copied")));
}

QCoro::Task<void> shareSummary(ShareSheet &sheet, QJsonObject detail, QPointer<QQuickItem> origin)
{
    try {
        // `false` leaves the transcript out of the shared text, unlike the clipboard copy.
        const QString text = summaryMarkdown(detail, false);
        const QString subject = textOf(sessionOf(detail).value(QLatin1String("title")));
        auto sharing = sheet.shareText(text, subject, origin);
        const ShareResult result = co_await std::move(sharing);
        toastOutcome(result);
    } catch (const std::exception &error) {
        toastFailure(error);
    }
}

QCoro::Task<QString> shareSummaryPdf(Api &api, ShareSheet &sheet, QJsonObject detail, QPointer<QQuickItem> page)
{
    const QJsonObject session = sessionOf(detail);
    const QString title = textOf(session.value(QLatin1String("title")));
    try {
        const QString id = textOf(session.value(QLatin1String("id")));
        auto fetching = api.sessionPdf(id);
        const QByteArray bytes = co_await std::move(fetching);
        // The page went while the download ran: nothing is written and nothing is toasted, and the
        // caller gets "".
        if (!page)
            co_return QString();
        // The file name is built from the raw title value, while the share subject keeps the title
        // unchanged. For example, title "a/b" gives the file "a b.pdf" but the subject "a/b".
        const QString path = writePrivateTempFile(pdfFileName(session.value(QLatin1String("title"))), bytes);
        const QString type = QStringLiteral("application/pdf");
        auto sharing = sheet.shareFile(path, type, title, page);
        const ShareResult result = co_await std::move(sharing);
        toastOutcome(result);
        // The path is returned after the sheet finishes whatever the outcome, so a cancelled share
        // still returns the written file.
        co_return path;
    } catch (const std::exception &error) {
        // A failure that comes after the page went is dropped without a toast.
        if (page)
            toastFailure(error);
    }
    // Reached only through the catch.
    co_return QString();
}

} // namespace quillory::app
