#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

class QQuickItem;

namespace quillory::app {

// The answer of FilePicker::openFiles.
struct FilePick {
    enum class Outcome { Picked, Cancelled, Failed };
    Outcome outcome = Outcome::Cancelled;
    // As the dialog hands them back: a URL need not be a local file.
    QList<QUrl> urls;
};

// What "Save as…" suggests.
struct SaveRequest {
    // The dialog's title; empty: the platform's own.
    QString title;
    // A local folder to start in; empty: the dialog's default.
    QString folder;
    QString fileName;
    // Name filters such as "PDF (*.pdf)"; empty: every file.
    QStringList nameFilters;
};

// The answer of FilePicker::saveAs.
struct SaveTarget {
    // Exists: the chosen file is there already; whoever shows the dialog
    // asks before replacing it (the dialog itself never asks).
    enum class Outcome { Chosen, Cancelled, Failed, Exists };
    Outcome outcome = Outcome::Cancelled;
    // The local path to write, when chosen or existing.
    QString path;
};

// The platform's file dialogs, modal over the window of `context` (an item
// of the calling page). Neither call throws and both complete exactly once,
// when the dialog closes; the caller checks that its page still exists.
class FilePicker {
public:
    virtual ~FilePicker() = default;

    // One or more existing files of any type.
    virtual QCoro::Task<FilePick> openFiles(QQuickItem *context) = 0;
    // A location to write to; an existing file is reported as such, for the
    // caller to ask about. A location that is not a local file is a failure.
    virtual QCoro::Task<SaveTarget> saveAs(QQuickItem *context, SaveRequest request) = 0;
};

} // namespace quillory::app
