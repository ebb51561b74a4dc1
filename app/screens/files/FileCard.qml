import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// One file of the library: thumbnail, name, size · date, its event (or "no
// event"), who shared it, and the share menu where the user may share.
ItemDelegate {
    id: root
    required property var doc
    required property string name
    required property FilesTabState tab
    readonly property bool hasEvent: doc.eventId !== undefined && doc.eventId !== null && doc.eventId !== ""
    // Worded again when the language changes.
    readonly property string sharedText: I18n.lang !== "" ? tab.sharedText(doc) : ""

    padding: 12
    background: Rectangle {
        radius: 14
        color: root.down ? C.sunk : C.surface
        border.width: 1
        border.color: C.line
    }
    contentItem: RowLayout {
        spacing: 12
        DocThumb {
            Layout.alignment: Qt.AlignTop
            doc: root.doc
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 3
            Label {
                Layout.fillWidth: true
                text: root.name
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: C.onSurface
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                text: I18n.lang !== "" ? DocRules.subtitle(root.doc, false) : ""
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: C.muted
                elide: Text.ElideRight
            }
            RowLayout {
                spacing: 4
                Layout.fillWidth: true
                Icon {
                    name: root.hasEvent ? "calendar_month" : "folder"
                    outlined: true
                    size: 16
                    color: root.hasEvent ? C.accent : C.muted
                }
                // A control, so a press on a sheet above never reaches it,
                // and Tab, Enter and Space do.
                AbstractButton {
                    id: eventLink
                    objectName: "eventLink"
                    Layout.fillWidth: true
                    enabled: root.hasEvent
                    focusPolicy: root.hasEvent ? Qt.StrongFocus : Qt.NoFocus
                    hoverEnabled: root.hasEvent
                    padding: 0
                    text: root.hasEvent ? root.doc.event || "" : I18n.tr("files_no_event")
                    Accessible.name: text
                    onClicked: eventLink.openEvent()
                    Keys.onReturnPressed: eventLink.openEvent()
                    Keys.onEnterPressed: eventLink.openEvent()
                    function openEvent() {
                        Events.openEvent(root, {id: root.doc.eventId, name: root.doc.event || "",
                                                eventKind: root.doc.eventKind || ""})
                    }
                    contentItem: Label {
                        text: eventLink.text
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        font.underline: eventLink.hovered
                        color: root.hasEvent ? C.accent : C.muted
                        elide: Text.ElideRight
                    }
                    background: Rectangle {
                        x: -3
                        y: -2
                        width: parent.width + 6
                        height: parent.height + 4
                        radius: 4
                        color: "transparent"
                        border.width: eventLink.visualFocus ? 2 : 0
                        border.color: C.scheme.primary
                    }
                    HoverHandler {
                        enabled: root.hasEvent
                        cursorShape: Qt.PointingHandCursor
                    }
                }
            }
            Rectangle {
                objectName: "sharedPill"
                visible: root.sharedText !== ""
                implicitWidth: pill.implicitWidth + 16
                implicitHeight: pill.implicitHeight + 6
                Layout.maximumWidth: parent.width
                radius: height / 2
                color: C.infoSoft
                RowLayout {
                    id: pill
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, parent.width - 16)
                    spacing: 4
                    Icon { name: "share"; size: 13; color: C.info }
                    Label {
                        Layout.fillWidth: true
                        text: root.sharedText
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        color: C.info
                        elide: Text.ElideRight
                    }
                }
            }
        }
        IconButton {
            objectName: "shareMenu"
            Layout.alignment: Qt.AlignTop
            visible: root.doc.canShare === true
            ToolTip.text: I18n.tr("share_file")
            ToolTip.visible: hovered
            contentItem: Icon { name: "more_vert"; size: 22; color: C.onSurface }
            onClicked: menu.open()
            AppMenu {
                id: menu
                objectName: "fileMenu"
                dim: true
                entries: [{ value: "file", text: I18n.tr("share_file"), icon: "share" }].concat(
                    root.hasEvent ? [{ value: "event", text: I18n.tr("share_event_btn"), icon: "person_add_alt" }] : [])
                onChosen: value => {
                    if (value === "file")
                        ShareEntry.showFileShareSheet(root, root.doc.id, root.name)
                    else
                        ShareEntry.showShareSheet(root, root.doc.eventId, root.doc.event || "")
                }
            }
        }
    }
}
