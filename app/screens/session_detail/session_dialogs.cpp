/*
 * Implements the dialog interface with the kit's popups, each opened over the window of the stored
 * context item and awaited, so the caller gets a plain answer. confirm and pick pass their
 * arguments straight through. editSession opens the session form sheet in edit mode and waits for
 * its finished signal. chooseRecording runs the recording-file chooser with the services' file
 * picker and turns its outcome into a ChosenRecording.
 */
#include "session_dialogs.h"

#include "app_services.h"
#include "dialogs.h"
#include "recording_file_chooser.h"

#include <QUrl>

namespace quillory::app {

QCoro::Task<bool> KitSessionDialogs::confirm(QString confirmLabel, QString title, QString text)
{
    // The final true asks for the danger style that the interface promises for confirm.
    auto asking = confirmDialog(m_context.data(), confirmLabel, title, text, true);
    const bool yes = co_await std::move(asking);
    co_return yes;
}

QCoro::Task<std::optional<QVariant>> KitSessionDialogs::pick(QVariantList options, QString title, QVariant current)
{
    auto picking = showSheetPicker(m_context.data(), options, title, current);
    std::optional<QVariant> chosen = co_await std::move(picking);
    co_return chosen;
}

QCoro::Task<std::optional<QVariantMap>> KitSessionDialogs::editSession(QVariantMap session)
{
    auto sheet
        = runPopup(m_context.data(), QUrl(QStringLiteral("qrc:/qt/qml/Quillory/screens/events/SessionFormSheet.qml")),
            {{QStringLiteral("create"), false}, {QStringLiteral("session"), session}}, SIGNAL(finished(QVariant)));
    const QVariant answer = co_await std::move(sheet);
    // An invalid, null or empty answer counts as cancelled, so a form that closes with no fields
    // gives none instead of an empty edit.
    if (!answer.isValid() || answer.isNull() || answer.toMap().isEmpty())
        co_return std::nullopt;
    co_return answer.toMap();
}

QCoro::Task<ChosenRecording> KitSessionDialogs::chooseRecording()
{
    auto choosing = chooseRecordingFile(m_context.data(), services().filePicker());
    const RecordingFileChoice choice = co_await std::move(choosing);
    ChosenRecording out;
    // A cancelled or failing picker and a file that is not local end silently.
    out.noneFits = choice.outcome == RecordingFileChoice::Outcome::NoneKept;
    // Only a File outcome fills path and name. Any other outcome leaves path empty, which reads as
    // nothing to upload.
    if (choice.outcome == RecordingFileChoice::Outcome::File) {
        out.path = choice.path;
        out.name = choice.name;
    }
    co_return out;
}

} // namespace quillory::app
