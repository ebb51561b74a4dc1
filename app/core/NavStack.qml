import QtQuick
import QtQuick.Controls
import Quillory

// The root view's StackView, driven by NavKey (the C++ navigator).
StackView {
    id: root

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

    // The platform's back key; a page may hold it (see Navigator::back).
    Keys.onBackPressed: event => {
        event.accepted = true
        NavKey.back()
    }

    Component.onCompleted: NavKey.attach(root)
}
