import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The read-aloud button: a spinner and "tts_preparing" while the service
// prepares the audio, then pause or listen.
AppButton {
    id: root
    property var readAloud
    readonly property bool preparing: readAloud.state === "preparing"

    objectName: "listenButton"
    outlined: true
    enabled: !preparing
    busy: preparing
    iconName: preparing ? "" : (readAloud.playing ? "pause" : "headphones")
    text: I18n.tr(preparing ? "tts_preparing" : (readAloud.playing ? "pause" : "listen_summary"))
    onClicked: root.readAloud.press()
}
