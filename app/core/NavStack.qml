import QtQuick
import QtQuick.Controls.Material
import Quillory

// The root view's StackView, driven by NavKey (the C++ navigator).
StackView {
    id: root
    focus: true

    // A page shown with nothing focused leaves the keys with the stack, so
    // the back keys below still reach it.
    onCurrentItemChanged: Qt.callLater(() => {
        const w = root.Window.window
        if (w && (!w.activeFocusItem || w.activeFocusItem === w.contentItem))
            root.forceActiveFocus()
    })

    function pushPage(page, props) {
        return root.push(page, props)
    }
    function popPage() {
        return root.pop()
    }
    // pop(null) leaves only the first page.
    function popToFirstPage() {
        return root.pop(null)
    }
    // replace(null, ...) swaps out every page at once.
    function replaceAllPages(page, props) {
        return root.replace(null, page, props)
    }

    // replace(target, ...) swaps out the target and every page above it.
    function replaceFromPage(target, page, props) {
        return root.replace(target, page, props)
    }

    // Escape, Alt+Left and the mouse's back button leave a pushed page as its
    // back arrow does. Keys reach here when the page's own items leave them;
    // overlays and the lock screen sit outside the stack and keep theirs.
    Keys.onPressed: event => {
        const back = event.key === Qt.Key_Escape || event.key === Qt.Key_Back
                     || (event.key === Qt.Key_Left && (event.modifiers & Qt.AltModifier))
        if (back && NavKey.back())
            event.accepted = true
    }
    // Above the pages, whose controls would take the press: it accepts the
    // back button alone, so every other press passes on. Overlays lie above
    // the stack and take theirs first.
    MouseArea {
        anchors.fill: parent
        z: 1000
        acceptedButtons: Qt.BackButton
        onClicked: NavKey.back()
    }

    // The navigator takes the stack with its first page, so that nothing is
    // pushed beneath the first screen while it is being chosen.
    onDepthChanged: if (depth > 0) NavKey.attach(root)
    Component.onCompleted: if (depth > 0) NavKey.attach(root)
}
