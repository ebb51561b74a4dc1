import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillory

// The cards of the summary tab from the short summary on, ending with the
// questions box. All are made at once (a bounded number) and shown by the
// state's card list, so the questions box is never rebuilt.
ColumnLayout {
    id: root
    property var summary
    property var playback
    property var askBox
    readonly property var cards: summary.cards

    spacing: 16

    SectionCard {
        objectName: "tldrCard"
        Layout.fillWidth: true
        icon: "short_text"
        title: I18n.tr("tldr")
        PlainSelectable {
            Layout.fillWidth: true
            text: root.summary.tldr
        }
    }

    SectionCard {
        objectName: "pointsCard"
        Layout.fillWidth: true
        visible: root.cards.indexOf("points") >= 0
        icon: "format_list_bulleted"
        title: I18n.tr("key_points")
        Bullets {
            Layout.fillWidth: true
            items: root.summary.points
        }
    }

    TodoCard {
        Layout.fillWidth: true
        summary: root.summary
    }

    SummarySectionsCard {
        objectName: "sectionsCard"
        Layout.fillWidth: true
        visible: root.cards.indexOf("sections") >= 0
        summary: root.summary
        playback: root.playback
    }

    SectionCard {
        objectName: "articleCard"
        Layout.fillWidth: true
        visible: root.cards.indexOf("article") >= 0
        icon: "article"
        title: I18n.tr("article")
        PlainSelectable {
            Layout.fillWidth: true
            text: root.summary.article
        }
    }

    QuotesCard {
        objectName: "quotesCard"
        Layout.fillWidth: true
        visible: root.cards.indexOf("quotes") >= 0
        summary: root.summary
        playback: root.playback
    }

    KeywordsCard {
        objectName: "keywordsCard"
        Layout.fillWidth: true
        visible: root.cards.indexOf("keywords") >= 0
        summary: root.summary
    }

    AskBox {
        Layout.fillWidth: true
        askBox: root.askBox
        playback: root.playback
    }
}
