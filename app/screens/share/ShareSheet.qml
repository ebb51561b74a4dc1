import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The share sheet of an event or a file: who has access, adding people by
// typed addresses (with suggestions) and removing them. Emits closedWith
// once when it closes, then destroys itself.
Popup {
    id: root
    objectName: "shareSheet"
    property string path
    property string title
    property string hint
    property bool dark: false
    readonly property string themeName: dark ? "dark" : "light"
    readonly property alias sheetState: sheetState
    readonly property alias suggester: suggester
    signal closedWith(var value)

    // The button and Enter in the field share one runner: one request at a time.
    function add() {
        adder.run(() => sheetState.addPeople(entry.text).then(added => {
            if (added)
                entry.text = ""
        }))
    }
    AsyncRunner {
        id: adder
    }
    AsyncRunner {
        id: remover
    }

    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: parent ? Math.min(parent.width, 640) : 400
    height: Math.min(implicitHeight, parent ? parent.height * 0.85 : 600)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    padding: 20
    topPadding: 12
    Material.theme: dark ? Material.Dark : Material.Light

    Overlay.modal: ModalScrim { popup: root; color: Qt.rgba(0, 0, 0, 0.4) }

    enter: Transition {
        NumberAnimation { property: "y"; from: root.parent ? root.parent.height : 0; duration: 220; easing.type: Easing.OutCubic }
    }

    ShareSheetState {
        id: sheetState
        context: root.contentItem
        path: root.path
    }
    EmailSuggester {
        id: suggester
    }

    background: Item {
        C.theme: root.themeName
        PopupGuard {}
        Rectangle { anchors.fill: parent; radius: 18; color: C.surface }
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 18
            color: C.surface
        }
    }

    contentItem: ColumnLayout {
        C.theme: root.themeName
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            Label {
                Layout.fillWidth: true
                text: root.title
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 20
                font.bold: true
                color: C.onSurface
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            IconButton {
                objectName: "closeSheet"
                ToolTip.text: I18n.tr("close")
                ToolTip.visible: hovered
                contentItem: Icon { name: "close"; size: 22; color: C.onSurface }
                onClicked: root.close()
            }
        }
        Label {
            Layout.fillWidth: true
            text: root.hint
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: C.muted
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            EmailField {
                id: entry
                objectName: "shareEntry"
                Layout.fillWidth: true
                suggester: suggester
                EnterKey.type: Qt.EnterKeyDone
                onAccepted: root.add()
            }
            AppButton {
                objectName: "shareAdd"
                iconName: "person_add"
                text: I18n.tr("share_add")
                busy: adder.busy
                enabled: !adder.busy
                onClicked: root.add()
            }
        }
        SuggestionBox {
            Layout.fillWidth: true
            rows: suggester.rows
            current: entry.highlighted
            onPicked: index => entry.pick(index)
        }
        Label {
            Layout.fillWidth: true
            Layout.topMargin: 6
            text: I18n.lang !== "" ? sheetState.heading : ""
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: C.onSurface
        }
        Spinner {
            Layout.alignment: Qt.AlignHCenter
            visible: !sheetState.loaded
        }
        Label {
            visible: sheetState.loaded && sheetState.members.length === 0
            text: I18n.tr("share_none")
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: C.muted
        }
        ListView {
            id: people
            objectName: "shareMembers"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: contentHeight
            Layout.minimumHeight: Math.min(contentHeight, 120)
            clip: true
            model: sheetState.members
            delegate: ShareMemberRow {
                width: people.width
                onRemoveAsked: remover.run(() => sheetState.removeMember(modelData))
            }
        }
    }

    OutcomeLatch {
        popup: root
        busy: adder.busy || remover.busy
        onSettled: {
            root.closedWith(null)
            root.destroy()
        }
    }
}
