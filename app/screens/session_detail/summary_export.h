#pragma once

#include "task_record.h" // textOf

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace quillory::app {

// The segments of a detail's `segments` whose text is not empty, in order.
QJsonArray spokenSegments(const QJsonValue &segments);

// The Markdown export of a session detail ({session, segments, summary}),
// headings in the current language. Lines joined by "\n", none after the
// last; `transcript` adds the transcript block at the end.
QString summaryMarkdown(const QJsonObject &detail, bool transcript = true);

// The exported PDF's file name for a session title: the characters a file
// name cannot carry and every kind of blank made blanks, control and format
// characters dropped, trimmed, leading dots dropped, "summary" when nothing
// is left, cut to at most 200 UTF-8 bytes at a grapheme boundary, then
// ".pdf".
QString pdfFileName(const QJsonValue &title);

// Writes `bytes` as `fileName` into App's private temporary directory,
// replacing a file of that name, and returns its path. Throws
// std::runtime_error when the folder or the file cannot be written.
QString writePrivateTempFile(const QString &fileName, const QByteArray &bytes);

} // namespace quillory::app
