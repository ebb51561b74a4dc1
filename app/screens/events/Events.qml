pragma Singleton
import QtQuick
import Quillory

// The events area's entry points for every screen: the event form, the
// kind and date pickers, the session form and opening an event page. Each
// returns a Promise of the sheet's or page's result (null when dismissed).
QtObject {
    id: root

    // The transcript search screen, once that screen family exists.
    readonly property var searchScreen: {
        const url = Qt.resolvedUrl("../search/SearchScreen.qml")
        const c = Qt.createComponent(url, Component.PreferSynchronous)
        const ok = c.status === Component.Ready
        c.destroy()
        return ok ? url : null
    }

    // Wraps a QCoro QmlTask (or any thenable, or a plain value) in a Promise.
    function promise(task) {
        return new Promise(resolve => {
            if (task && typeof task.then === "function")
                task.then(value => resolve(value))
            else
                resolve(task)
        })
    }

    // Sheets live over the whole window, whatever page asked for them.
    function windowRoot(context) {
        let item = context
        while (item && item.parent)
            item = item.parent
        return item
    }

    function openSheet(context, file, props) {
        return new Promise(resolve => {
            const component = Qt.createComponent(Qt.resolvedUrl(file))
            if (component.status !== Component.Ready) {
                console.warn("events: cannot open", file, component.errorString())
                resolve(null)
                return
            }
            const p = props || {}
            p.parent = windowRoot(context)
            p.dark = UiRules.isDark(context)
            const sheet = component.createObject(p.parent, p)
            sheet.finished.connect(result => resolve(result === undefined ? null : result))
            sheet.open()
        })
    }

    // Creates (no `event`) or edits an event; resolves with the saved record.
    // options: {event, heard, prefill}, each optional.
    function showEventForm(context, options) {
        const o = options || {}
        return openSheet(context, "EventFormSheet.qml",
                         {event: o.event || null, heard: o.heard || "", prefill: o.prefill || null})
    }

    // Resolves with the chosen kind text, or null.
    function showEventKindPicker(context, kind) {
        return openSheet(context, "EventKindPicker.qml", {current: kind || "EVENT"})
    }

    // `day`: "yyyy-MM-dd" to start on. Resolves with {year, month (1-12), day}.
    function showEventDatePicker(context, day) {
        return openSheet(context, "EventDatePicker.qml", {startDay: day})
    }

    // options: {create: bool, session: record}. Resolves with
    // {title, speaker, language, style}, or null when closed.
    function showSessionForm(context, options) {
        const o = options || {}
        return openSheet(context, "SessionFormSheet.qml", {create: !!o.create, session: o.session || null})
    }

    // Pushes the event page for any map carrying an event's id, name and
    // kind (or eventKind); resolves when that page closes.
    function openEvent(context, map) {
        const args = EventRules.eventPageArgs(map || {})
        return promise(NavKey.pushPage(Qt.resolvedUrl("../event_detail/EventDetailScreen.qml"),
                                       {eventId: args.id, name: args.name, single: args.single}))
    }
}
