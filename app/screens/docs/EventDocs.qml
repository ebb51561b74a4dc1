import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The documents panel of one event (empty `eventId`: the documents without
// an event). Lists the documents and opens their preview; unless
// `readOnly`, uploads picked files, imports a link, deletes, and chooses who
// is told. `count(n)` follows every successful load.
Item {
    id: root
    objectName: "EventDocs"
    property string eventId
    property bool readOnly: false
    readonly property alias docsState: docsState
    signal count(int n)

    EventDocsState {
        id: docsState
        context: root
        eventId: root.eventId
        onCounted: n => root.count(n)
    }

    ListView {
        id: list
        objectName: "docList"
        anchors.fill: parent
        topMargin: 16
        bottomMargin: 24
        leftMargin: 16
        rightMargin: 16
        spacing: 10
        clip: true
        model: docsState.model
        header: DocsHeader {
            width: list.width - list.leftMargin - list.rightMargin
            docs: docsState
            readOnly: root.readOnly
        }
        delegate: DocRow {
            width: list.width - list.leftMargin - list.rightMargin
            readOnly: root.readOnly
            onClicked: NavKey.pushPage("qrc:/qt/qml/Quillory/screens/docs/DocPreviewScreen.qml", {document: doc})
            onDeleteAsked: docsState.deleteDoc(doc)
        }
        footer: Item {
            width: list.width - list.leftMargin - list.rightMargin
            height: docsState.loaded && list.count > 0 ? 0 : 220
            Spinner {
                anchors.centerIn: parent
                visible: !docsState.loaded
                size: 28
                stroke: 3
            }
            EmptyState {
                objectName: "noDocs"
                anchors.centerIn: parent
                width: Math.min(parent.width - 32, 360)
                visible: docsState.loaded && list.count === 0
                icon: "folder_open"
                title: I18n.tr("no_docs")
                text: I18n.tr("no_docs_text")
            }
        }
        ScrollBar.vertical: ScrollBar {}
    }

    PullToRefresh {
        flickable: list
        action: () => docsState.reload()
    }

    DriveWaiting {
        visible: docsState.driveWaiting
        onCancel: docsState.cancelDrive()
    }

    Component.onCompleted: docsState.reload()
}
