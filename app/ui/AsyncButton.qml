import QtQuick
import Quillory

// A button that runs an asynchronous action: while it runs the button shows
// a spinner and cannot be pressed again. `task` is a function returning a
// Promise (or a QCoro QmlTask, or nothing); null leaves the button disabled.
// `color` (optional) is the filled background or the outlined border/text.
AppButton {
    id: root
    property var task: null
    property var color: undefined
    readonly property alias running: runner.busy

    busy: runner.busy
    enabled: typeof task === "function" && !runner.busy
    customTint: color !== undefined && color !== null
    tint: color !== undefined && color !== null ? color : C.accent

    onClicked: runner.run(root.task)

    AsyncRunner {
        id: runner
    }
}
