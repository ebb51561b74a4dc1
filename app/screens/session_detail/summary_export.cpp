#include "summary_export.h"

#include "api_helpers.h"
#include "i18n.h"
#include "temp_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <QTextBoundaryFinder>

#include "shorthands.h"
#include <stdexcept>

namespace quillory::app {
namespace {
constexpr int kMaxNameBytes = 200;

// Control characters (a NUL ends a path), format characters (bidi
// overrides and isolates reorder what the user reads) and lone surrogates
// never reach a file name. The zero-width (non-)joiners and emoji tag
// characters stay: emoji and some scripts need them, and they reorder
// nothing.
bool keptInFileName(char32_t cp)
{
    switch (QChar::category(cp)) {
    case QChar::Other_Control:
    case QChar::Other_Surrogate:
        return false;
    case QChar::Other_Format:
        return cp == 0x200C || cp == 0x200D || (cp >= 0xE0020 && cp <= 0xE007F);
    default:
        return true;
    }
}

QString heading(const char *level, const char *key)
{
    return QLatin1String(level) + app::tr(QLatin1String(key));
}

QJsonArray listOf(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toArray();
}

QString textAt(const QJsonValue &object, const char *key)
{
    return textOf(object.toObject().value(QLatin1String(key)));
}

void addSummary(QStringList &lines, const QJsonObject &summary)
{
    lines << heading("## ", "tldr") << textOf(summary.value(QLatin1String("tldr"))) << QString();
    const QJsonArray points = listOf(summary, "points");
    if (!points.isEmpty()) {
        lines << heading("## ", "key_points");
        for (const QJsonValue &point : points)
            lines << QStringLiteral("- ") + textOf(point);
        lines << QString();
    }
    for (const QJsonValue &section : listOf(summary, "sections")) {
        const QString t = textAt(section, "t");
        lines << QStringLiteral("### ") + (t.isEmpty() ? QString() : QLatin1Char('[') + t + QStringLiteral("] "))
                + textAt(section, "title");
        for (const QJsonValue &bullet : listOf(section.toObject(), "bullets"))
            lines << QStringLiteral("- ") + textOf(bullet);
        lines << QString();
    }
    const QString article = textOf(summary.value(QLatin1String("article")));
    if (!article.isEmpty())
        lines << heading("## ", "article") << article << QString();
    const QJsonArray todos = listOf(summary, "todos");
    if (!todos.isEmpty()) {
        lines << heading("## ", "todos");
        for (const QJsonValue &todo : todos) {
            const bool done = todo.toObject().value(QLatin1String("done")).toBool();
            lines << QStringLiteral("- [") + (done ? QLatin1Char('x') : QLatin1Char(' ')) + QStringLiteral("] ")
                    + textAt(todo, "text");
        }
        lines << QString();
    }
    const QJsonArray quotes = listOf(summary, "quotes");
    if (!quotes.isEmpty()) {
        lines << heading("## ", "quotes");
        for (const QJsonValue &quote : quotes)
            lines << QStringLiteral("> ") + textAt(quote, "text") + QStringLiteral(" \u2014 ") + textAt(quote, "t");
        lines << QString();
    }
}
} // namespace

QJsonArray spokenSegments(const QJsonValue &segments)
{
    QJsonArray spoken;
    for (const QJsonValue &segment : segments.toArray()) {
        if (!textAt(segment, "text").isEmpty())
            spoken.append(segment);
    }
    return spoken;
}

QString summaryMarkdown(const QJsonObject &detail, bool transcript)
{
    const QJsonObject session = detail.value(QLatin1String("session")).toObject();
    QStringList lines;
    lines << QStringLiteral("# ") + textOf(session.value(QLatin1String("title")));
    const QString speaker = textOf(session.value(QLatin1String("speaker")));
    const QString duration = fmtTs(session.value(QLatin1String("durationSec")).toDouble());
    lines << (speaker.isEmpty() ? duration : QLatin1Char('*') + speaker + QStringLiteral("* \u00b7 ") + duration);
    lines << QString();
    const QJsonValue summary = detail.value(QLatin1String("summary"));
    if (summary.isObject())
        addSummary(lines, summary.toObject());
    if (transcript) {
        lines << heading("## ", "tab_transcript");
        for (const QJsonValue &segment : spokenSegments(detail.value(QLatin1String("segments")))) {
            const double start = segment.toObject().value(QLatin1String("startSec")).toDouble();
            lines << QLatin1Char('[') + fmtTs(start) + QStringLiteral("] ") + textAt(segment, "text");
        }
    }
    return lines.join(QLatin1Char('\n'));
}

QString pdfFileName(const QJsonValue &title)
{
    QString name;
    const QString given = textOf(title);
    name.reserve(given.size());
    for (qsizetype at = 0; at < given.size();) {
        const QChar ch = given.at(at);
        const bool pair = ch.isHighSurrogate() && at + 1 < given.size() && given.at(at + 1).isLowSurrogate();
        const char32_t cp = pair ? QChar::surrogateToUcs4(ch, given.at(at + 1)) : ch.unicode();
        const qsizetype length = pair ? 2 : 1;
        if (QStringView(u"\\/:*?\"<>|\n\r").contains(ch) || QChar::isSpace(cp))
            name += QLatin1Char(' ');
        else if (keptInFileName(cp))
            name += QStringView(given).mid(at, length);
        at += length;
    }
    name = name.trimmed();
    // A leading dot would hide the file (and "." or ".." name no file).
    while (name.startsWith(u'.'))
        name = name.mid(1).trimmed();
    if (name.toUtf8().size() > kMaxNameBytes) {
        // Linux names end at 255 bytes: keep the longest run of whole
        // graphemes that fits, so a long Thai title still makes a file.
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
        qsizetype fits = 0;
        qsizetype bytes = 0;
        for (qsizetype at = graphemes.toNextBoundary(); at > 0; at = graphemes.toNextBoundary()) {
            // Qt puts a boundary inside the surrogate pair of some unassigned
            // code points: a cut there would leave half a character.
            if (at < name.size() && name.at(at).isLowSurrogate() && name.at(at - 1).isHighSurrogate())
                continue;
            bytes += QStringView(name).mid(fits, at - fits).toUtf8().size();
            if (bytes > kMaxNameBytes)
                break;
            fits = at;
        }
        name = name.left(fits).trimmed();
    }
    if (name.isEmpty())
        name = QStringLiteral("summary");
    return name + QStringLiteral(".pdf");
}

QString writePrivateTempFile(const QString &fileName, const QByteArray &bytes)
{
    const QString dir = privateTempDir();
    if (dir.isEmpty())
        throw std::runtime_error("no private temporary folder");
    const QString path = QDir(dir).filePath(fileName);
    // QSaveFile writes through a link to its target: a link found under
    // that name is removed first, so the export lands in this folder only.
    if (QFileInfo(path).isSymLink() && !QFile::remove(path))
        throw std::runtime_error("cannot replace the temporary file");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error("cannot write the temporary file");
    return path;
}

} // namespace quillory::app
