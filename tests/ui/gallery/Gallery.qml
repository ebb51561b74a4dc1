import QtQuick
import QtQuick.Controls
import Quillory

// Every component of the kit in light and dark, side by side (or one of
// them: `only` "light" / "dark"), for comparing screenshots.
Item {
    id: root
    property string only: ""
    property string open: "" // "confirm" or "sheet": opens that overlay too

    implicitWidth: only ? 480 : 960
    implicitHeight: 1500

    Flickable {
        anchors.fill: parent
        contentWidth: width
        contentHeight: row.implicitHeight
        boundsBehavior: Flickable.StopAtBounds

        Row {
            id: row
            GalleryColumn {
                id: lightColumn
                visible: root.only !== "dark"
                theme: "light"
                width: root.only ? root.width : root.width / 2
                padding: 24
            }
            GalleryColumn {
                id: darkColumn
                visible: root.only !== "light"
                theme: "dark"
                width: root.only ? root.width : root.width / 2
                padding: 24
            }
        }
    }

    ToastArea {
        anchors.fill: parent
    }

    Timer {
        interval: 50
        running: root.open !== ""
        onTriggered: {
            const column = root.only === "dark" ? darkColumn : lightColumn
            if (root.open === "confirm")
                Dialogs.confirm(column, I18n.tr("gal_delete"), I18n.tr("gal_confirm_title"),
                                {text: I18n.tr("gal_confirm_text")})
            else if (root.open === "sheet")
                Dialogs.pickUiLang(column)
        }
    }
}
