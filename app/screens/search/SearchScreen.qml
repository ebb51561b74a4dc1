import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// Transcript search: the user types, the passages that match appear, and a
// passage opens its session page at the second where it begins.
Page {
    id: root
    objectName: "SearchScreen"
    readonly property alias searchState: screenState

    background: Rectangle { color: C.scheme.pageBackground }

    SearchScreenState {
        id: screenState
    }

    header: Item {
        implicitHeight: 64
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 12
            spacing: 0
            IconButton {
                objectName: "back"
                contentItem: Icon { name: "arrow_back"; size: 24; color: C.onSurface }
                onClicked: NavKey.pop()
            }
            TextField {
                id: field
                objectName: "searchField"
                Layout.fillWidth: true
                focus: true
                placeholderText: I18n.tr("search_ph")
                placeholderTextColor: C.muted
                color: C.onSurface
                selectionColor: C.accentSoft
                Material.accent: C.scheme.primary // the text cursor
                selectedTextColor: C.onSurface
                font.family: Theme.fontFamily
                font.pixelSize: 16
                inputMethodHints: Qt.ImhNoPredictiveText
                EnterKey.type: Qt.EnterKeySearch
                leftPadding: 40
                rightPadding: screenState.loading ? 44 : 12
                topPadding: 10
                bottomPadding: 10
                verticalAlignment: TextInput.AlignVCenter
                background: Rectangle {
                    implicitHeight: 44
                    radius: 22
                    color: C.surface
                    border.width: field.activeFocus ? 2 : 1
                    border.color: field.activeFocus ? C.accent : C.line
                    Icon {
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        name: "search"
                        size: 20
                        color: C.muted
                    }
                    Spinner {
                        anchors.right: parent.right
                        anchors.rightMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        visible: screenState.loading
                        size: 16
                        stroke: 2
                    }
                }
                onTextEdited: screenState.edited(text)
                Component.onCompleted: forceActiveFocus()
            }
        }
    }

    ListView {
        id: list
        objectName: "searchResults"
        anchors.fill: parent
        visible: screenState.hasResults && !screenState.noHits
        topMargin: 16
        bottomMargin: 16
        leftMargin: 16
        rightMargin: 16
        spacing: 8
        clip: true
        model: screenState.model
        delegate: SearchHitCard {
            width: list.width - list.leftMargin - list.rightMargin
            onClicked: screenState.open(index)
        }
        ScrollBar.vertical: ScrollBar {}
    }

    EmptyState {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        visible: screenState.noHits
        icon: "search_off"
        title: I18n.tr("search_none")
    }

    Shortcut {
        sequence: StandardKey.Cancel
        onActivated: NavKey.pop()
    }

    KeepFocusInView {
        flickable: list
    }
}
