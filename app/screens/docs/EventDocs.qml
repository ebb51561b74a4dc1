import QtQuick
import Quillory

// Stand-in for the documents panel until it exists: an empty area. Inputs
// as the real panel takes them; `count` reports the number of documents
// after each load (the stand-in loads nothing).
Item {
    id: root
    property var eventId: null
    property bool readOnly: false
    signal count(int n)

    implicitHeight: 200
}
