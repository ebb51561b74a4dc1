#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QQuickItem>
#include <QString>

#include <stdexcept>

namespace quillory::app {

class Clipboard;
class FilePicker;
class I18n;

// What a share came to, for the caller to tell the user.
struct ShareResult {
    enum class Outcome {
        // The system's sheet took it over.
        Shared,
        // No sheet: the text is on the clipboard.
        Copied,
        // No sheet: the file was copied to `path`.
        Saved,
        // No sheet: `path`, the place chosen, cannot be written.
        Unwritable,
        // The user closed the sheet or the dialog without sharing.
        Cancelled,
    };
    Outcome outcome = Outcome::Shared;
    QString path;
};

// The system's share sheet. Both calls complete once the sheet is done and
// throw when sharing failed; a share the user cancelled is no failure.
// The subject is the platform's title for what is shared; `origin` is the
// item the sheet is anchored to (its window carries any dialog).
class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    virtual QCoro::Task<ShareResult> shareText(QString text, QString subject, QPointer<QQuickItem> origin) = 0;
    // `path` is a local file; `type` its media type.
    virtual QCoro::Task<ShareResult> shareFile(QString path, QString type, QString subject, QPointer<QQuickItem> origin)
        = 0;
};

// This desktop has no share sheet: a text goes to `clipboard` (Copied), a
// file is copied where `picker`'s "Save as…" dialog says (Saved; a place
// that cannot be written, Unwritable). The three outlive the sheet.
class DesktopShareSheet final : public ShareSheet {
public:
    DesktopShareSheet(Clipboard &clipboard, FilePicker &picker, I18n &i18n);

    QCoro::Task<ShareResult> shareText(QString text, QString subject, QPointer<QQuickItem> origin) override;
    QCoro::Task<ShareResult> shareFile(
        QString path, QString type, QString subject, QPointer<QQuickItem> origin) override;

private:
    Clipboard &m_clipboard;
    FilePicker &m_picker;
    I18n &m_i18n;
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
