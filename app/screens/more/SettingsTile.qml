import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// One row of a settings group: the icon in the accent colour, the title, an
// optional muted subtitle, and at its end the trailing text, a control, a
// chevron when the row is tappable, or nothing. Rows after the first draw an
// indented divider above them.
ItemDelegate {
    id: root
    property string iconName
    property string subtitle
    property string trailingText
    property bool tappable: true
    property bool divider: true
    property bool elideSubtitle: false
    default property alias trailing: trail.data

    Layout.fillWidth: true
    implicitHeight: Math.max(58, content.implicitHeight + 18)
    leftPadding: 16
    rightPadding: 12
    hoverEnabled: tappable
    focusPolicy: tappable ? Qt.StrongFocus : Qt.NoFocus
    background: Rectangle {
        color: root.tappable && (root.down || root.hovered || root.visualFocus) ? C.sunk : "transparent"
        Rectangle {
            visible: root.divider
            x: 56
            width: parent.width - 56
            height: 1
            color: C.line
        }
        // Inside the row: the group's card clips what lies outside it.
        FocusRing {
            control: root
            anchors.margins: 2
            radius: 6
        }
    }

    contentItem: RowLayout {
        id: content
        spacing: 16
        Icon {
            name: root.iconName
            size: 22
            color: C.accent
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: root.text
                font.family: Theme.fontFamily
                font.pixelSize: 15
                color: C.onSurface
                elide: Text.ElideRight
            }
            Label {
                objectName: "subtitle"
                Layout.fillWidth: true
                visible: root.subtitle !== ""
                text: root.subtitle
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: C.muted
                wrapMode: root.elideSubtitle ? Text.NoWrap : Text.Wrap
                elide: root.elideSubtitle ? Text.ElideRight : Text.ElideNone
                maximumLineCount: root.elideSubtitle ? 1 : 3
            }
        }
        Label {
            visible: root.trailingText !== ""
            text: root.trailingText
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: C.muted
        }
        Item {
            id: trail
            visible: children.length > 0
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
        }
        Icon {
            visible: root.tappable && root.trailingText === "" && trail.children.length === 0
            name: "chevron_right"
            size: 22
            color: C.muted
        }
    }
}
