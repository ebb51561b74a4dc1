/*
 * Shared helpers for the fake service: JSON and redirect replies, parsers for request paths, query
 * strings, header parameters and multipart bodies, a route-pattern matcher, sorting and paging of
 * record lists, and a generated PDF. Replies are compact JSON with a status, and errors take the
 * shape {"error": code}, which Step::error repeats. Paths are split into segments before
 * percent-decoding, so matchPattern compares decoded segments in which an encoded slash stays
 * inside its segment. RecordedRequest decodes its stored raw path, query and body each time an
 * accessor is called. Each Step factory sets a kind and only the fields that kind reads.
 */
#include "fake_impl.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QUrl>

namespace quillory::fake {

static QByteArray toJson(const QJsonObject &obj)
{
    // Compact output, so reply bodies carry no whitespace or newlines.
    return QJsonDocument(obj).toJson(QJsonDocument::Compact);
}

Reply ok(const QJsonObject &obj)
{
    return Reply{200, toJson(obj)};
}

Reply okEmpty()
{
    return Reply{200, QByteArray("{\"ok\":true}")};
}

Reply fail(int status, const QString &code)
{
    // fail(409, "email_taken") gives status 409 with the body {"error":"email_taken"}.
    return Reply{status, toJson(QJsonObject{{"error", code}})};
}

Reply notFound()
{
    return fail(404, QStringLiteral("not_found"));
}

Reply badRequest(const QString &code)
{
    return fail(400, code);
}

Reply redirectTo(const QByteArray &location)
{
    // A 302 with an empty text/plain body; the target goes in a Location header.
    Reply r(302, {}, "text/plain");
    r.headers.append(qMakePair(QByteArray("Location"), location));
    return r;
}

QString nowIso(qint64 offsetSecs)
{
    // UTC with milliseconds; a negative offset gives a time in the past, so nowIso(-60) is one
    // minute ago.
    return QDateTime::currentDateTimeUtc().addSecs(offsetSecs).toString(Qt::ISODateWithMs);
}

bool hasTexts(const QJsonObject &o, std::initializer_list<const char *> keys)
{
    // True only when every listed key is present and holds a string, so a number or a null fails;
    // an empty key list gives true.
    for (const char *k : keys) {
        if (!o.value(QLatin1String(k)).isString())
            return false;
    }
    return true;
}

bool isEmail(const QString &s)
{
    static const QRegularExpression re(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    return re.match(s).hasMatch();
}

bool readInt(const QString &text, int min, int *out)
{
    bool ok = false;
    // Non-numeric text and values below min, which is inclusive, fail, and *out is left untouched
    // on failure.
    const int v = text.toInt(&ok);
    if (!ok || v < min)
        return false;
    *out = v;
    return true;
}

QString ts(int secs)
{
    // Negative input is clamped to 0. 75 gives "01:15" and 3725 gives "1:02:05"; the hours part is
    // not zero-padded.
    secs = qMax(0, secs);
    const QString mmss
        = QStringLiteral("%1:%2").arg(secs / 60 % 60, 2, 10, QLatin1Char('0')).arg(secs % 60, 2, 10, QLatin1Char('0'));
    return secs >= 3600 ? QString::number(secs / 3600) + QLatin1Char(':') + mmss : mmss;
}

void sortByKey(QList<QJsonObject> &list, const QString &key, bool asc)
{
    // stable_sort keeps the existing order for ties and among missing values.
    std::stable_sort(list.begin(), list.end(), [&](const QJsonObject &a, const QJsonObject &b) {
        const QJsonValue x = a.value(key), y = b.value(key);
        // Missing values go last whatever the direction.
        if (x.isNull() || x.isUndefined())
            return false;
        if (y.isNull() || y.isUndefined())
            return true;
        // Two numbers are compared by value; otherwise both values are compared as locale-aware
        // strings, so a number mixed with strings is ranked as text.
        const int c = x.isDouble() && y.isDouble()
            ? (x.toDouble() < y.toDouble()        ? -1
                    : x.toDouble() > y.toDouble() ? 1
                                                  : 0)
            : QString::localeAwareCompare(x.toVariant().toString(), y.toVariant().toString());
        // Ties give false in both directions, which keeps them in place under the stable sort.
        return asc ? c < 0 : c > 0;
    });
}

// A three-page PDF, one line of text on each (ASCII only: the built-in PDF
// fonts have no Thai), so that a viewer's paging shows.
QByteArray simplePdf(const QString &title)
{
    // Keeps printable ASCII except "(", ")" and "\", which would end or escape the PDF string
    // literal.
    QByteArray safe;
    for (QChar ch : title) {
        if (ch.unicode() >= 32 && ch.unicode() < 127 && ch != QLatin1Char('(') && ch != QLatin1Char(')')
            && ch != QLatin1Char('\\'))
            safe += char(ch.unicode());
    }
    constexpr int kPages = 3;
    // Objects: 1 catalog, 2 page tree, 3 font, then a page and its contents per page.
    QByteArray kids;
    // Page i is object 4+2i and its content stream is 5+2i, so three pages use objects 4, 6 and 8.
    // Each object's number is its index in objs plus one, so the append order below must match
    // these numbers.
    for (int i = 0; i < kPages; ++i)
        kids += QByteArray::number(4 + 2 * i) + " 0 R ";
    QList<QByteArray> objs{"<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [" + kids.trimmed() + "] /Count " + QByteArray::number(kPages) + " >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    for (int i = 0; i < kPages; ++i) {
        // Only the first page shows the title, cut to 60 characters; the later pages read "Page 2"
        // and "Page 3".
        const QByteArray line = i == 0 ? "Quillory: " + safe.left(60) : "Page " + QByteArray::number(i + 1);
        const QByteArray text = "BT /F1 18 Tf 72 720 Td (" + line + ") Tj ET";
        objs << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " + QByteArray::number(5 + 2 * i)
                + " 0 R /Resources << /Font << /F1 3 0 R >> >> >>";
        // /Length is the byte count of the text between "stream\n" and "\nendstream".
        objs << "<< /Length " + QByteArray::number(text.size()) + " >>\nstream\n" + text + "\nendstream";
    }
    QByteArray pdf = "%PDF-1.4\n";
    QList<int> offsets;
    for (int i = 0; i < objs.size(); ++i) {
        // Each object's starting byte offset is recorded for the cross-reference table.
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objs[i] + "\nendobj\n";
    }
    const int xref = pdf.size();
    // The table has one entry more than objs, because entry 0 is the free-list head. Each entry is
    // a 10-digit offset, a generation number and "n".
    pdf += "xref\n0 " + QByteArray::number(objs.size() + 1) + "\n0000000000 65535 f \n";
    for (int off : offsets)
        pdf += QByteArray::number(off).rightJustified(10, '0') + " 00000 n \n";
    // startxref gives the byte offset where the xref keyword begins.
    pdf += "trailer\n<< /Size " + QByteArray::number(objs.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

QJsonObject pageOf(const QList<QJsonObject> &list, int page, int pageSize)
{
    const int total = list.size();
    // Ceiling division with at least one page: 25 items at 10 per page make 3 pages, and asking
    // for page 9 is clamped to page 3, which holds items 20 to 24. An empty list gives page 1 of 1
    // with no items.
    const int totalPages = qMax(1, (total + pageSize - 1) / pageSize);
    page = qBound(1, page, totalPages);
    QJsonArray items;
    for (int i = (page - 1) * pageSize; i < qMin(total, page * pageSize); ++i)
        items.append(list[i]);
    return QJsonObject{{"items", items}, {"total", total}, {"totalPages", totalPages}, {"page", page}};
}

QStringList splitPattern(const QString &pattern)
{
    // Leading, trailing and doubled slashes are dropped: "/api//x/" gives ["api","x"].
    return pattern.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

bool matchPattern(const QStringList &pattern, const QStringList &segments, QStringList *args)
{
    // A literal segment must be equal, "*" matches any one segment without capturing it, ":name"
    // captures one non-empty segment, and a final "**" matches whatever remains, including
    // nothing. "api/events/:id" against ["api","events","ev1"] yields ["ev1"]. args is written
    // only on a match.
    QStringList captured;
    for (int i = 0; i < pattern.size(); ++i) {
        const QString &p = pattern[i];
        // "**" is special only as the last pattern segment; anywhere else it is compared as a
        // literal.
        if (p == QLatin1String("**") && i == pattern.size() - 1) {
            if (args)
                *args = captured;
            return true;
        }
        if (i >= segments.size())
            return false;
        if (p == QLatin1String("*"))
            continue;
        if (p.startsWith(QLatin1Char(':'))) {
            if (segments[i].isEmpty())
                return false;
            captured << segments[i];
            continue;
        }
        if (p != segments[i])
            return false;
    }
    // The lengths must be equal, or a pattern such as "a/:id" would also match "a/1/extra".
    if (segments.size() != pattern.size())
        return false;
    if (args)
        *args = captured;
    return true;
}

QByteArray percentDecode(const QByteArray &in, bool plusIsSpace)
{
    QByteArray s = in;
    // Plus signs are turned into spaces before decoding, so an encoded "%2B" still comes out as a
    // literal "+".
    if (plusIsSpace)
        s.replace('+', ' ');
    return QByteArray::fromPercentEncoding(s);
}

QStringList decodedSegments(const QByteArray &rawPath)
{
    QStringList out;
    // Split before decoding so that an encoded "/" stays inside its segment.
    for (const QByteArray &seg : rawPath.split('/')) {
        // Empty pieces from doubled or edge slashes are skipped, and "/a/b%2Fc" gives ["a","b/c"].
        if (!seg.isEmpty())
            out << QString::fromUtf8(percentDecode(seg, false));
    }
    return out;
}

static QByteArray headerParam(const QByteArray &headerValue, const QByteArray &name)
{
    // Finds name="value" or name=value in a header value; quotes may be escaped.
    const QByteArray lower = headerValue.toLower();
    // The parameter name is searched for in a lowercased copy, so the name must be passed in
    // lowercase; the value is read from the original bytes, so its case is kept.
    int from = 0;
    while (true) {
        int at = lower.indexOf(name + '=', from);
        if (at < 0)
            return {};
        // A match counts only at the start or after ";", a space or a tab, so a search for name=
        // skips the one inside filename= and keeps looking.
        if (at > 0 && lower[at - 1] != ';' && lower[at - 1] != ' ' && lower[at - 1] != '\t') {
            from = at + 1;
            continue;
        }
        int i = at + name.size() + 1;
        QByteArray value;
        // In a quoted value a backslash takes the next character literally, and reading stops at
        // the closing quote or at the end of input. An unquoted value runs to the next ";" and is
        // trimmed.
        if (i < headerValue.size() && headerValue[i] == '"') {
            for (++i; i < headerValue.size() && headerValue[i] != '"'; ++i) {
                if (headerValue[i] == '\\' && i + 1 < headerValue.size())
                    ++i;
                value += headerValue[i];
            }
        } else {
            for (; i < headerValue.size() && headerValue[i] != ';'; ++i)
                value += headerValue[i];
            value = value.trimmed();
        }
        return value;
    }
}

QList<MultipartPart> parseMultipart(const QByteArray &contentType, const QByteArray &body)
{
    QList<MultipartPart> parts;
    // Without a boundary parameter, no parts are returned.
    const QByteArray boundary = headerParam(contentType, "boundary");
    if (boundary.isEmpty())
        return parts;
    const QByteArray delim = "--" + boundary;
    int pos = body.indexOf(delim);
    while (pos >= 0) {
        pos += delim.size();
        // "--" right after a delimiter marks the closing delimiter.
        if (body.mid(pos, 2) == "--")
            break; // closing delimiter
        if (body.mid(pos, 2) == "\r\n")
            pos += 2;
        // A part whose headers or next delimiter cannot be found ends parsing, and the parts found
        // so far are returned.
        const int headEnd = body.indexOf("\r\n\r\n", pos);
        if (headEnd < 0)
            break;
        // The CRLF before the next delimiter belongs to the delimiter, so it is left out of
        // part.bytes.
        const int next = body.indexOf("\r\n" + delim, headEnd + 4);
        if (next < 0)
            break;
        MultipartPart part;
        part.rawHeaders = body.mid(pos, headEnd - pos);
        part.bytes = body.mid(headEnd + 4, next - headEnd - 4);
        // Header lines are split on "\n", and trimming removes the trailing "\r". Header names are
        // compared in lowercase.
        for (const QByteArray &line : part.rawHeaders.split('\n')) {
            const int colon = line.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray key = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (key == "content-disposition") {
                part.name = QString::fromUtf8(headerParam(value, "name"));
                part.fileName = QString::fromUtf8(headerParam(value, "filename"));
            } else if (key == "content-type") {
                part.contentType = value;
            }
        }
        parts << part;
        // pos moves to the start of the next delimiter, past its leading CRLF, and the loop then
        // skips the delimiter itself.
        pos = next + 2;
    }
    return parts;
}

// --- RecordedRequest ---------------------------------------------------------

bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    // Header names are compared case-insensitively. header() returns the first match and cannot
    // tell a missing header from an empty one, which hasHeader can.
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QByteArray RecordedRequest::header(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return {};
}

QString RecordedRequest::decodedPath() const
{
    // The whole path is decoded at once, so unlike decodedSegments an encoded "/" becomes a real
    // slash here.
    return QString::fromUtf8(percentDecode(path, false));
}

QList<QPair<QString, QString>> RecordedRequest::queryItems() const
{
    QList<QPair<QString, QString>> items;
    if (query.isEmpty())
        return items;
    // A pair without "=" gets an empty value. Both sides are decoded with "+" read as a space, and
    // repeated keys are kept in order.
    for (const QByteArray &pair : query.split('&')) {
        const int eq = pair.indexOf('=');
        const QByteArray k = eq < 0 ? pair : pair.left(eq);
        const QByteArray v = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        items.append({QString::fromUtf8(percentDecode(k, true)), QString::fromUtf8(percentDecode(v, true))});
    }
    return items;
}

QString RecordedRequest::queryValue(const QString &key) const
{
    // The first occurrence wins. A missing key and an empty value both give an empty string, and
    // the query is parsed again on every call.
    for (const auto &item : queryItems()) {
        if (item.first == key)
            return item.second;
    }
    return {};
}

QJsonValue RecordedRequest::jsonValue() const
{
    QJsonParseError err;
    // Wrap so that bare values (null, numbers) parse as well.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + body + "]", &err);
    // Any parse error gives Undefined, and so does a body that is not exactly one value: an empty
    // body becomes "[]" with size 0, and "1,2" has size 2.
    if (err.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return QJsonValue(QJsonValue::Undefined);
    return doc.array().first();
}

QJsonObject RecordedRequest::json() const
{
    // A body that is valid JSON but not an object gives an empty object.
    return jsonValue().toObject();
}

// --- Step ---------------------------------------------------------------------

Step Step::reply(int status, const QByteArray &body)
{
    // Fields that a kind does not use keep their default values.
    Step s;
    s.kind = Kind::Reply;
    s.status = status;
    s.body = body;
    return s;
}

Step Step::error(int status, const QString &code)
{
    // The body has the same {"error": code} shape as fail().
    return reply(status, QJsonDocument(QJsonObject{{"error", code}}).toJson(QJsonDocument::Compact));
}

Step Step::delay(int ms)
{
    Step s;
    s.kind = Kind::Delay;
    s.ms = ms;
    return s;
}

Step Step::stall()
{
    Step s;
    s.kind = Kind::Stall;
    return s;
}

Step Step::cutReply()
{
    Step s;
    s.kind = Kind::CutReply;
    return s;
}

Step Step::drop()
{
    Step s;
    s.kind = Kind::Drop;
    return s;
}

Step Step::stream(int chunkBytes, int everyMs)
{
    Step s;
    s.kind = Kind::Stream;
    s.bytes = chunkBytes;
    // bytes holds the chunk size and ms the interval; these fields are shared between kinds and
    // mean different things in each.
    s.ms = everyMs;
    return s;
}

Step Step::announce(qint64 length)
{
    Step s;
    s.kind = Kind::Announce;
    // bytes holds the announced length here, and for CutUpload and Commit it holds their counts.
    s.bytes = length;
    return s;
}

Step Step::cutUpload(qint64 afterBytes)
{
    Step s;
    s.kind = Kind::CutUpload;
    s.bytes = afterBytes;
    return s;
}

Step Step::commit(qint64 n)
{
    Step s;
    s.kind = Kind::Commit;
    s.bytes = n;
    return s;
}

} // namespace quillory::fake
