import QtQuick
import Quillory

// The 52-point square at the start of a document card: an image document's
// picture cropped to fill, otherwise (or when it cannot load) its kind's icon.
Rectangle {
    id: root
    required property var doc
    readonly property string thumb: DocRules.thumbnail(doc)
    readonly property string role: DocRules.iconRole(doc)
    readonly property color tint: role === "live" ? C.live : role === "info" ? C.info
                                  : role === "accent" ? C.accent : C.muted

    implicitWidth: 52
    implicitHeight: 52
    radius: 10
    clip: true
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.12)

    Image {
        id: picture
        anchors.fill: parent
        visible: status === Image.Ready
        source: root.thumb
        // Twice the box, so that a large photo is never decoded whole.
        sourceSize.width: 104
        sourceSize.height: 104
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        cache: false
    }
    Icon {
        anchors.centerIn: parent
        visible: picture.status !== Image.Ready
        name: DocRules.icon(root.doc)
        outlined: DocRules.iconOutlined(root.doc)
        size: 26
        color: root.tint
    }
}
