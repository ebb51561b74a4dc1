import QtQuick
import QtQuick.Dialogs

// The platform file dialog that the file picker opens; quick_file_picker.cpp
// sets its mode and suggestions and waits for accepted or rejected.
FileDialog {
    modality: Qt.WindowModal
    // The picker asks itself before a file is replaced, so that the question
    // comes once whichever dialog the desktop shows.
    options: fileMode === FileDialog.SaveFile ? FileDialog.DontConfirmOverwrite : 0
}
