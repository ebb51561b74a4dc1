/*
 * Turns a file picker's result into one recording to upload. chooseRecordingFile awaits the
 * picker, then recordingFileOf scans the picked URLs in order and stops at the first whose name
 * has a recording extension. A failed pick, a cancel or an empty list returns before any name is
 * checked.
 */
#include "recording_file_chooser.h"

#include <QRegularExpression>

namespace quillory::app {

bool isRecordingFileName(const QString &name)
{
    // Built on the first call and shared by later calls. The $ anchor means "clip.MP3" matches but
    // "clip.mp3.txt" does not.
    static const QRegularExpression pattern(
        QStringLiteral("\\.(mp3|m4a|wav|aac|ogg|oga|opus|flac|webm|mp4|mov|m4v|mkv|3gp|amr|caf)$"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

RecordingFileChoice recordingFileOf(const FilePick &pick)
{
    using Outcome = RecordingFileChoice::Outcome;
    if (pick.outcome == FilePick::Outcome::Failed)
        return {Outcome::PickerFailed, {}, {}};
    if (pick.outcome == FilePick::Outcome::Cancelled || pick.urls.isEmpty())
        return {};
    for (const QUrl &url : pick.urls) {
        const QString name = url.fileName();
        if (!isRecordingFileName(name))
            continue;
        // A remote recording ends the scan with NotLocal, even when a later picked recording is
        // local.
        if (!url.isLocalFile())
            return {Outcome::NotLocal, {}, name};
        return {Outcome::File, url.toLocalFile(), name};
    }
    // Reached only when no picked name ends in a recording extension.
    return {Outcome::NoneKept, {}, {}};
}

QCoro::Task<RecordingFileChoice> chooseRecordingFile(QQuickItem *context, FilePicker &picker)
{
    auto opening = picker.openFiles(context);
    const FilePick pick = co_await std::move(opening);
    co_return recordingFileOf(pick);
}

} // namespace quillory::app
