#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QQuickItem>
#include <QString>

#include <stdexcept>

namespace quillory::app {

// The system's share sheet. Both calls complete once the sheet is done and
// throw when sharing failed; a share the user cancelled is no failure.
// The subject is the platform's title for what is shared; `origin` is the
// item the sheet is anchored to (its window carries any dialog).
class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    virtual QCoro::Task<void> shareText(QString text, QString subject, QPointer<QQuickItem> origin) = 0;
    // `path` is a local file; `type` its media type.
    virtual QCoro::Task<void> shareFile(QString path, QString type, QString subject, QPointer<QQuickItem> origin) = 0;
};

// This desktop has no share sheet: a text goes to the clipboard (toast
// "share_copied"), a file is copied where the file picker's "Save as…"
// dialog says (toast "saved"; a place that cannot be written, the error
// toast "err_save_write"; a cancelled dialog shows nothing).
class DesktopShareSheet final : public ShareSheet {
public:
    QCoro::Task<void> shareText(QString text, QString subject, QPointer<QQuickItem> origin) override;
    QCoro::Task<void> shareFile(QString path, QString type, QString subject, QPointer<QQuickItem> origin) override;
};

// Where "Save as…" starts: the documents folder, else the home folder.
QString saveFolder();

// The chosen place to save cannot be written.
class UnwritableTarget : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Replaces `dest` by a copy of `source` through QSaveFile, so that a failed
// copy leaves what was there. Throws UnwritableTarget when `dest` cannot be
// written, std::runtime_error when `source` cannot be read.
void copyFileSafely(const QString &source, const QString &dest);

} // namespace quillory::app
