#include "share_sheet.h"

#include "app_services.h"
#include "clipboard.h"
#include "file_picker.h"
#include "i18n.h"
#include "shorthands.h"
#include "toast_queue.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <stdexcept>

namespace quillory::app {

QCoro::Task<void> DesktopShareSheet::shareText(QString text, QString, QPointer<QQuickItem>)
{
    services().clipboard().setText(text);
    toast(app::tr(QStringLiteral("share_copied")));
    co_return;
}

QCoro::Task<void> DesktopShareSheet::shareFile(QString path, QString type, QString, QPointer<QQuickItem> origin)
{
    SaveRequest request;
    request.title = app::tr(QStringLiteral("save_as_title"));
    request.folder = saveFolder();
    request.fileName = QFileInfo(path).fileName();
    if (type == QLatin1String("application/pdf"))
        request.nameFilters = QStringList{QStringLiteral("PDF (*.pdf)")};
    auto asking = services().filePicker().saveAs(origin.data(), request);
    const SaveTarget target = co_await std::move(asking);
    if (target.outcome == SaveTarget::Outcome::Cancelled)
        co_return;
    if (target.outcome == SaveTarget::Outcome::Failed)
        throw std::runtime_error("the save dialog failed");
    // A place that cannot be written (a typed path to a folder that is not
    // there or not the user's) is said as such, naming it.
    try {
        copyFileSafely(path, target.path);
    } catch (const UnwritableTarget &) {
        toast(app::tr(QStringLiteral("err_save_write"), {{QStringLiteral("path"), target.path}}), true);
        co_return;
    }
    toast(app::tr(QStringLiteral("saved")));
}

QString saveFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
}

void copyFileSafely(const QString &source, const QString &dest)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the file to save");
    QSaveFile out(dest);
    if (!out.open(QIODevice::WriteOnly))
        throw UnwritableTarget("cannot write the chosen file");
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0)
            throw std::runtime_error("cannot read the file to save");
        if (n == 0)
            break;
        if (out.write(buffer, n) != n)
            throw UnwritableTarget("cannot write the chosen file");
    }
    if (!out.commit())
        throw UnwritableTarget("cannot write the chosen file");
}

} // namespace quillory::app

namespace quillory::app {
} // namespace quillory::app
