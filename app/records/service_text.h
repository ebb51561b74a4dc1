#pragma once

#include <QJsonValue>
#include <QString>

namespace quillory::app {

// Texts from the service or from other users, made safe to show next to
// others: their writing direction must not reorder what the user reads.

// True for U+202A..U+202E (embeddings, overrides, pop) and U+2066..U+2069
// (isolates): they reorder the text around them ("fdp.exe" read as
// "exe.pdf").
bool isBidiControl(char32_t cp);
bool hasBidiControl(const QString &text);
// The text without those characters.
QString withoutBidiControls(const QString &text);
// The same for every text (not the keys) inside a JSON value.
QJsonValue withoutBidiControls(const QJsonValue &value);
// The text without bidi controls, wrapped in FIRST STRONG ISOLATE ...
// POP DIRECTIONAL ISOLATE when it holds right-to-left letters or Arabic
// digits, so that its direction cannot leak into what follows; a text
// without such characters is returned unchanged.
QString isolated(const QString &text);

} // namespace quillory::app
