import QtQuick
import QtQuick.Controls.Material
import QtQuick.Dialogs
import Quillory

// The platform file dialog that the file picker opens; quick_file_picker.cpp
// sets its mode and suggestions and waits for accepted or rejected. (The
// Material import lets the picker give the window the app's colours for
// the dialog Qt Quick draws itself.)
FileDialog {
    modality: Qt.WindowModal
    // The picker asks itself before a file is replaced, so that the question
    // comes once whichever dialog the desktop shows.
    options: fileMode === FileDialog.SaveFile ? FileDialog.DontConfirmOverwrite : 0
    // Qt Quick's own dialog says "Open" in every mode: a save dialog says so.
    acceptLabel: fileMode === FileDialog.SaveFile ? I18n.tr("save") : ""
}
