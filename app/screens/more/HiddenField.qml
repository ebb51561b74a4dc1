import QtQuick
import QtQuick.Controls.Material
import Quillory

// A text field whose input is hidden: password echo and the input hints of
// sensitive data (no prediction, no learning, no upper-casing).
AppTextField {
    echoMode: TextInput.Password
    passwordCharacter: "•"
    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhHiddenText | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
}
