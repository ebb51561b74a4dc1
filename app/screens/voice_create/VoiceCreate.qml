pragma Singleton
import QtQuick

// Stand-in for the voice sheet until it is built: always answers with the
// manual choice, so a new event starts with an empty form.
QtObject {
    function showVoiceCreate(context) {
        return Promise.resolve({manual: true})
    }
}
