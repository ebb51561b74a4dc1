/*
 * Wraps a platform file picker. Opening passes straight through, while saving loops over the
 * platform's save dialog until the answer is final. When the platform reports that the chosen file
 * already exists, it asks over the page whether to replace it. Yes returns the path as chosen; no
 * reopens the dialog at that file's folder and name.
 */
#include "asking_file_picker.h"

#include "dialogs.h"
#include "i18n.h"

#include <QFileInfo>
#include <QPointer>
#include <QQuickItem>

namespace quillory::app {

AskingFilePicker::AskingFilePicker(std::unique_ptr<FilePicker> platform, I18n &i18n)
    : m_platform(std::move(platform))
    , m_i18n(i18n)
{
}

QCoro::Task<FilePick> AskingFilePicker::openFiles(QQuickItem *context)
{
    auto picking = m_platform->openFiles(context);
    co_return co_await std::move(picking);
}

QCoro::Task<SaveTarget> AskingFilePicker::saveAs(QQuickItem *context, SaveRequest request)
{
    // The page may be destroyed while either dialog is open, so each await is followed by a check
    // that gives up with a default SaveTarget.
    const QPointer<QQuickItem> page(context);
    for (;;) {
        auto asking = m_platform->saveAs(page.data(), request);
        SaveTarget target = co_await std::move(asking);
        // Any outcome other than Exists is returned just as the platform gave it.
        if (target.outcome != SaveTarget::Outcome::Exists)
            co_return target;
        if (!page)
            co_return SaveTarget{};
        const QFileInfo info(target.path);
        const QString label = m_i18n.t(QStringLiteral("file_replace"));
        const QString title
            = m_i18n.t(QStringLiteral("file_replace_title"), {{QStringLiteral("name"), info.fileName()}});
        const QString text = m_i18n.t(QStringLiteral("file_replace_text"));
        const bool replace = co_await confirmDialog(page.data(), label, title, text, true);
        if (!page)
            co_return SaveTarget{};
        if (replace)
            co_return SaveTarget{SaveTarget::Outcome::Chosen, target.path};
        // Kept: back to the dialog, where the user left it.
        request.folder = info.absolutePath();
        // The loop then reopens the platform dialog with these as its starting folder and name.
        request.fileName = info.fileName();
    }
}

} // namespace quillory::app
