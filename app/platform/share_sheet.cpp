/*
 * Shares on a desktop without a share sheet: text goes to the clipboard and a file is copied to a
 * place chosen through the FilePicker's save dialog. shareFile builds a SaveRequest that starts in
 * saveFolder() with the source's file name, awaits the picker and copies with copyFileSafely,
 * which writes through QSaveFile so the destination changes only on commit. A destination that
 * cannot be written becomes an Unwritable result; other failures propagate as exceptions.
 */
#include "share_sheet.h"

#include "clipboard.h"
#include "file_picker.h"
#include "i18n.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <stdexcept>

namespace quillory::app {

DesktopShareSheet::DesktopShareSheet(Clipboard &clipboard, FilePicker &picker, I18n &i18n)
    : m_clipboard(clipboard)
    , m_picker(picker)
    , m_i18n(i18n)
{
}

QCoro::Task<ShareResult> DesktopShareSheet::shareText(QString text, QString, QPointer<QQuickItem>)
{
    // Subject and origin play no part; the result is Copied with no path.
    m_clipboard.setText(text);
    co_return ShareResult{ShareResult::Outcome::Copied, {}};
}

QCoro::Task<ShareResult> DesktopShareSheet::shareFile(QString path, QString type, QString, QPointer<QQuickItem> origin)
{
    SaveRequest request;
    request.title = m_i18n.t(QStringLiteral("save_as_title"));
    request.folder = saveFolder();
    request.fileName = QFileInfo(path).fileName();
    // Only PDF gets a name filter; other types leave the dialog's default.
    if (type == QLatin1String("application/pdf"))
        request.nameFilters = QStringList{QStringLiteral("PDF (*.pdf)")};
    auto asking = m_picker.saveAs(origin.data(), request);
    const SaveTarget target = co_await std::move(asking);
    // Any outcome other than Cancelled or Chosen, Failed and Exists alike, ends in the exception
    // below.
    if (target.outcome == SaveTarget::Outcome::Cancelled)
        co_return ShareResult{ShareResult::Outcome::Cancelled, {}};
    // Exists: a picker that never asked; nobody agreed to replace the file.
    if (target.outcome != SaveTarget::Outcome::Chosen)
        throw std::runtime_error("the save dialog failed");
    // A place that cannot be written (a typed path to a folder that is not
    // there or not the user's) is said as such, naming it.
    try {
        copyFileSafely(path, target.path);
    } catch (const UnwritableTarget &) {
        co_return ShareResult{ShareResult::Outcome::Unwritable, target.path};
    }
    co_return ShareResult{ShareResult::Outcome::Saved, target.path};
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
    // Copies in 64 KiB blocks on the stack; a read error or short write throws before commit, so
    // dest keeps its old content.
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
    // Only a successful commit replaces dest with the written copy.
    if (!out.commit())
        throw UnwritableTarget("cannot write the chosen file");
}

} // namespace quillory::app
