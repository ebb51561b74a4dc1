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

#include <stdexcept>

namespace quillory::app {
namespace {
constexpr int kMaxNameBytes = 200;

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
    QString name = textOf(title);
    for (QChar &ch : name) {
        if (QStringView(u"\\/:*?\"<>|\n\r").contains(ch))
            ch = QLatin1Char(' ');
    }
    name = name.trimmed();
    if (name.toUtf8().size() > kMaxNameBytes) {
        // Linux names end at 255 bytes: keep the longest run of whole
        // graphemes that fits, so a long Thai title still makes a file.
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
        qsizetype fits = 0;
        for (qsizetype at = graphemes.toNextBoundary(); at > 0; at = graphemes.toNextBoundary()) {
            if (QStringView(name).left(at).toUtf8().size() > kMaxNameBytes)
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
