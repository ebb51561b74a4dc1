import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// One row of the app-lock sheet: an icon, a title, an optional muted
// subtitle and, on the right, a chevron or the caller's control.
ItemDelegate {
    id: root
    focusPolicy: Qt.StrongFocus // Tab reaches the row
    property string iconName
    property string subtitle
    property color tint: C.onSurface
    property bool chevron: true
    default property alias trailing: trail.data

    Layout.fillWidth: true
    implicitHeight: Math.max(56, content.implicitHeight + 16)
    leftPadding: 20
    rightPadding: 16

    contentItem: RowLayout {
        id: content
        spacing: 16
        Icon {
            name: root.iconName
            size: 24
            color: root.tint === C.onSurface ? C.muted : root.tint
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: root.text
                font.family: Theme.fontFamily
                font.pixelSize: 16
                color: root.tint
                opacity: root.enabled ? 1 : 0.6
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                visible: root.subtitle !== ""
                text: root.subtitle
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: C.muted
                wrapMode: Text.Wrap
            }
        }
        Item {
            id: trail
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
        }
        Icon {
            visible: root.chevron
            name: "chevron_right"
            size: 22
            color: C.muted
        }
    }
}
