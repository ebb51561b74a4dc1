#pragma once

#include "file_picker.h"

#include <QCoroTask>
#include <QString>

class QQuickItem;

namespace quillory::app {

// What became of asking the user for a recording file to upload.
struct RecordingFileChoice {
    enum class Outcome {
        Cancelled,
        PickerFailed,
        // Files were picked, none of them a recording by its name.
        NoneKept,
        // The first recording picked is no local file.
        NotLocal,
        File,
    };
    Outcome outcome = Outcome::Cancelled;
    // The local path and the file's name, for File.
    QString path;
    QString name;
};

// A name ending in the extension of an audio or video recording the
// service takes, ignoring case.
bool isRecordingFileName(const QString &name);

// The choice that `pick` makes: its first file named as a recording.
RecordingFileChoice recordingFileOf(const FilePick &pick);

// Opens `picker` for files of any type (several allowed) over the window
// of `context` and keeps the first recording. Each page words the outcome
// itself.
QCoro::Task<RecordingFileChoice> chooseRecordingFile(QQuickItem *context, FilePicker &picker);

} // namespace quillory::app
