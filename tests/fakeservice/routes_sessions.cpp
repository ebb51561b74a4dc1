// Session routes: detail, edit, live start/finish, questions, summary, read-aloud, PDF.
#include "fake_impl.h"

namespace quillory::fake {

namespace {

// The spoken summary: the build's spoken recording where it exists.
QString ttsUrl(const QString &sessionId)
{
    // When the spoken recording is non-empty, every session shares one media path; otherwise each
    // session gets its own wav path built from its id.
    if (!spokenRecording().isEmpty())
        return QStringLiteral("/media/spoken.m4a");
    return QStringLiteral("/media/tts/") + sessionId + QStringLiteral(".wav");
}

bool isWorking(const QString &status)
{
    return status == QLatin1String("QUEUED") || status == QLatin1String("TRANSCRIBING")
        || status == QLatin1String("SUMMARIZING");
}

// One more passage of a recording that runs on another device.
void grow(SessionData &data)
{
    // Each call adds a 30 s passage after the last one and cycles through three fixed lines. With
    // 4 passages already there, the new one is idx 4, runs from 120 to 150 s, and takes lines[1],
    // since 4 % 3 is 1.
    static const QStringList lines{QStringLiteral("ขอบคุณทุกคนที่เข้าร่วมประชุมวันนี้ครับ"),
        QStringLiteral("The numbers for this month look better than expected."),
        QStringLiteral("ฝ่ายการตลาดจะส่งแผนแคมเปญใหม่ภายในสัปดาห์นี้")};
    const int n = int(data.segments.size());
    data.segments.append(
        QJsonObject{{"idx", n}, {"startSec", n * 30}, {"endSec", n * 30 + 30}, {"text", lines[n % lines.size()]}});
}

QJsonObject detail(FakeService::Impl &d, const QJsonObject &s)
{
    // operator[] creates empty data for a session seen here for the first time.
    SessionData &data = d.sessionData[s.value(QLatin1String("id")).toString()];
    // Only while the session is RECORDING and growOnRead is set does each read add a passage, so
    // repeated polls see the transcript grow.
    if (data.growOnRead && s.value(QLatin1String("status")).toString() == QLatin1String("RECORDING"))
        grow(data);
    const QJsonObject *e = d.eventById(s.value(QLatin1String("eventId")).toString());
    QJsonObject out{{"session", s}, {"segments", data.segments}, {"summary", data.summary}, {"audioUrl", data.audioUrl},
        {"audioExpiredAt", data.audioExpiredAt}};
    // access is copied from the event only when the event has one.
    if (e && e->contains(QLatin1String("access")))
        out.insert(QStringLiteral("access"), e->value(QLatin1String("access")));
    return out;
}

} // namespace

// Fills in the transcript and summary when processing ends, with a duration of at least 30 s.
// Passages that already exist, such as those from a live recording, are kept unchanged.
void FakeService::Impl::generateResult(QJsonObject &session, SessionData &data)
{
    const int duration = qMax(30, session.value(QLatin1String("durationSec")).toInt());
    if (data.segments.isEmpty()) {
        const QStringList lines{QStringLiteral("สวัสดีครับทุกคน วันนี้เรามาสรุปความคืบหน้าของงานกันครับ"),
            QStringLiteral("Let's go through the action items from last week first."),
            QStringLiteral("ทีมออกแบบส่งหน้าจอใหม่ครบแล้ว เหลือแค่ตรวจสอบกับลูกค้า"),
            QStringLiteral("เราตกลงกันว่าจะปล่อยเวอร์ชันทดลองภายในวันศุกร์นี้ครับ")};
        // Four fixed lines are spread evenly over the duration, with each end clamped to it: for
        // 100 s the step is 25, giving 0–25, 25–50, 50–75 and 75–100.
        const int step = qMax(1, duration / int(lines.size()));
        for (int i = 0; i < lines.size(); ++i) {
            data.segments.append(QJsonObject{
                {"idx", i}, {"startSec", i * step}, {"endSec", qMin(duration, (i + 1) * step)}, {"text", lines[i]}});
        }
    }
    if (data.summary.isObject()) { // a new style of an existing summary keeps its content here
        // Only the duration is written back here, with its 30 s floor; the existing summary is not
        // touched.
        session.insert(QStringLiteral("durationSec"), duration);
        return;
    }
    // Section and quote times come from the duration: for 120 s the sections sit at ts(0) and
    // ts(60) and the quote at ts(90).
    data.summary = QJsonObject{{"tldr", QStringLiteral("ทีมสรุปความคืบหน้า งานออกแบบเสร็จแล้ว และจะปล่อยเวอร์ชันทดลองวันศุกร์นี้")},
        {"points",
            QJsonArray{QStringLiteral("งานออกแบบหน้าจอใหม่เสร็จครบ"), QStringLiteral("Beta release planned for Friday")}},
        {"sections",
            QJsonArray{QJsonObject{{"t", ts(0)}, {"title", QStringLiteral("ความคืบหน้า")},
                           {"bullets", QJsonArray{QStringLiteral("ทบทวนงานจากสัปดาห์ก่อน")}}},
                QJsonObject{{"t", ts(duration / 2)}, {"title", QStringLiteral("แผนถัดไป")},
                    {"bullets", QJsonArray{QStringLiteral("ปล่อยเวอร์ชันทดลอง")}}}}},
        {"todos",
            QJsonArray{
                QJsonObject{{"text", QStringLiteral("ตรวจสอบหน้าจอกับลูกค้า")}, {"note", QString()}, {"done", false}}}},
        {"quotes",
            QJsonArray{
                QJsonObject{{"text", QStringLiteral("เราจะปล่อยเวอร์ชันทดลองภายในวันศุกร์นี้")}, {"t", ts(duration * 3 / 4)}}}},
        {"keywords", QJsonArray{QStringLiteral("beta"), QStringLiteral("ออกแบบ")}}, {"article", QString()}};
    session.insert(QStringLiteral("durationSec"), duration);
}

// Moves a working session on by one step and returns true; any other status returns false and
// changes nothing. From QUEUED it takes four steps: TRANSCRIBING at 20, then 50, then 80 turns
// into SUMMARIZING at 90, then DONE.
bool FakeService::Impl::stepSession(QJsonObject &s, SessionData &data)
{
    const QString status = s.value(QLatin1String("status")).toString();
    if (!isWorking(status))
        return false;
    if (status == QLatin1String("QUEUED")) {
        s.insert(QStringLiteral("status"), QStringLiteral("TRANSCRIBING"));
        s.insert(QStringLiteral("progress"), 20);
    } else if (status == QLatin1String("TRANSCRIBING")) {
        const int p = s.value(QLatin1String("progress")).toInt() + 30;
        // For example 20+30=50 stays in TRANSCRIBING, while 50+30=80 switches to SUMMARIZING.
        if (p >= 80) {
            s.insert(QStringLiteral("status"), QStringLiteral("SUMMARIZING"));
            s.insert(QStringLiteral("progress"), 90);
        } else {
            s.insert(QStringLiteral("progress"), p);
        }
    } else {
        s.insert(QStringLiteral("status"), QStringLiteral("DONE"));
        s.insert(QStringLiteral("progress"), 100);
        // Clearing processing stops advanceSessions from stepping this session again.
        data.processing = false;
        generateResult(s, data);
        // A live recording is the service's own audio once it is worked on.
        if (s.value(QLatin1String("source")).toString() == QLatin1String("LIVE") && data.audioUrl.isNull())
            data.audioUrl = QStringLiteral("/media/audio/") + s.value(QLatin1String("id")).toString() + ".wav";
    }
    return true;
}

void FakeService::Impl::countRead(QJsonObject &s)
{
    const QString id = s.value(QLatin1String("id")).toString();
    // Sessions with no interval, or one of zero or less, never step on reads. Otherwise every Nth
    // read steps: with N=3 the counter goes 1, 2, and the third read steps and resets it to 0.
    const int every = advanceEvery.value(id);
    if (every <= 0 || ++readsSinceStep[id] < every)
        return;
    readsSinceStep[id] = 0;
    // stepSession does nothing to a session that is not working, but the counter has still been
    // reset.
    stepSession(s, sessionData[id]);
}

void FakeService::advanceSessions()
{
    // Takes d->m for the whole walk, so the pass does not interleave with other holders of that
    // lock.
    std::lock_guard lock(d->m);
    for (QJsonObject &s : d->sessions) {
        SessionData &data = d->sessionData[s.value(QLatin1String("id")).toString()];
        // Only sessions flagged as processing advance, one step per call.
        if (data.processing)
            d->stepSession(s, data);
    }
}

void FakeService::advanceAfterReads(const QString &sessionId, int reads)
{
    std::lock_guard lock(d->m);
    // Sets the read interval and restarts the count; 0 or a negative value turns read-driven steps
    // off.
    d->advanceEvery.insert(sessionId, reads);
    d->readsSinceStep.insert(sessionId, 0);
}

void addSessionRoutes(FakeService::Impl &d)
{
    d.route("GET", "/api/sessions/:id", [](FakeService::Impl &d, Call &c) {
        QJsonObject *s = d.sessionById(c.args[0]);
        if (!s)
            return notFound();
        // The read is counted first, so a step it triggers already shows in this reply.
        d.countRead(*s);
        return ok(detail(d, *s));
    });

    d.route("PUT", "/api/sessions/:id", [](FakeService::Impl &d, Call &c) {
        QJsonObject *s = d.sessionById(c.args[0]);
        if (!s)
            return notFound();
        // title must be a string even though the other fields are optional.
        if (!c.bodyIsObject || !c.body.value(QLatin1String("title")).isString())
            return badRequest();
        // Only these four keys are copied, each only when present; apart from title, their values
        // are not type-checked.
        for (const char *k : {"title", "speaker", "language", "style"}) {
            if (c.body.contains(QLatin1String(k)))
                s->insert(QLatin1String(k), c.body.value(QLatin1String(k)));
        }
        return ok(QJsonObject{{"session", *s}});
    });

    d.route("DELETE", "/api/sessions/:id", [](FakeService::Impl &d, Call &c) {
        const int i = d.indexOf(d.sessions, c.args[0]);
        if (i < 0)
            return notFound();
        d.sessions.removeAt(i);
        // The session's stored transcript and summary data are dropped along with it.
        d.sessionData.remove(c.args[0]);
        return okEmpty();
    });

    d.route("POST", "/api/sessions/:id/start", [](FakeService::Impl &d, Call &c) {
        QJsonObject *s = d.sessionById(c.args[0]);
        if (!s)
            return notFound();
        const QString status = s->value(QLatin1String("status")).toString();
        // Starting a session that is already recording is allowed again; any status other than NEW
        // or RECORDING is a 409.
        if (status != QLatin1String("NEW") && status != QLatin1String("RECORDING"))
            return fail(409, QStringLiteral("invalid_state"));
        s->insert(QStringLiteral("status"), QStringLiteral("RECORDING"));
        // The LIVE source is what later earns the session an audio URL when processing finishes.
        s->insert(QStringLiteral("source"), QStringLiteral("LIVE"));
        return ok(QJsonObject{{"session", *s}});
    });

    d.route("POST", "/api/sessions/:id/finish", [](FakeService::Impl &d, Call &c) {
        QJsonObject *s = d.sessionById(c.args[0]);
        if (!s)
            return notFound();
        const QJsonValue dur = c.body.value(QLatin1String("durationSec"));
        // durationSec must be a non-negative whole number, so 12.5, -1, a string or a missing
        // value are all rejected. The body is checked before the state, so a bad body on a session
        // that is not recording gets 400, not 409.
        if (!dur.isDouble() || dur.toDouble() < 0 || dur.toDouble() != double(qint64(dur.toDouble())))
            return badRequest();
        if (s->value(QLatin1String("status")).toString() != QLatin1String("RECORDING"))
            return fail(409, QStringLiteral("not_recording"));
        s->insert(QStringLiteral("durationSec"), dur.toInteger());
        s->insert(QStringLiteral("status"), QStringLiteral("QUEUED"));
        s->insert(QStringLiteral("progress"), 0);
        // Flagging processing lets advanceSessions move the session on from QUEUED.
        d.sessionData[c.args[0]].processing = true;
        return okEmpty();
    });

    d.route("POST", "/api/sessions/:id/ask", [](FakeService::Impl &d, Call &c) {
        if (!d.sessionById(c.args[0]))
            return notFound();
        if (!hasTexts(c.body, {"q"}) || c.body.value(QLatin1String("q")).toString().trimmed().isEmpty())
            return badRequest();
        // operator[] may insert empty data. With no passages there is a fixed answer with an empty
        // t.
        const SessionData &data = d.sessionData[c.args[0]];
        if (data.segments.isEmpty())
            return ok(QJsonObject{{"answer", QStringLiteral("ยังไม่มีบทถอดเสียงสำหรับตอบคำถามนี้")}, {"t", QString()}});
        // Answer from the passage that shares the most words with the question.
        const QStringList words
            = c.body.value(QLatin1String("q")).toString().toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QJsonObject best = data.segments.first().toObject();
        // Starting at -1 lets the first passage win a tie at zero. Later passages replace it only
        // with a strictly higher score, so ties keep the earliest.
        int bestScore = -1;
        for (const auto &v : data.segments) {
            const QString text = v.toObject().value(QLatin1String("text")).toString().toLower();
            int score = 0;
            for (const QString &w : words)
                score += text.contains(w) ? 1 : 0;
            if (score > bestScore) {
                bestScore = score;
                best = v.toObject();
            }
        }
        return ok(
            QJsonObject{{"answer", QStringLiteral("จากการประชุม: ") + best.value(QLatin1String("text")).toString()},
                {"t", ts(best.value(QLatin1String("startSec")).toInt())}});
    });

    d.route("POST", "/api/sessions/:id/resummarize", [](FakeService::Impl &d, Call &c) {
        QJsonObject *s = d.sessionById(c.args[0]);
        if (!s)
            return notFound();
        const QJsonValue style = c.body.value(QLatin1String("style"));
        static const QStringList styles{QStringLiteral("exec"), QStringLiteral("detailed"), QStringLiteral("article")};
        // style must be present. Null keeps the current style, and a string must be one of the
        // three; anything else, such as a number, is invalid_style.
        if (style.isUndefined() || (!style.isNull() && !styles.contains(style.toString())))
            return badRequest(QStringLiteral("invalid_style"));
        if (s->value(QLatin1String("status")).toString() != QLatin1String("DONE"))
            return fail(409, QStringLiteral("not_ready"));
        if (style.isString())
            s->insert(QStringLiteral("style"), style);
        // Returning to SUMMARIZING at 90 means one step finishes it, and generateResult then finds
        // the summary already there and keeps it.
        s->insert(QStringLiteral("status"), QStringLiteral("SUMMARIZING"));
        s->insert(QStringLiteral("progress"), 90);
        d.sessionData[c.args[0]].processing = true;
        return okEmpty();
    });

    d.route("PATCH", "/api/sessions/:id/todos/:pos", [](FakeService::Impl &d, Call &c) {
        if (!d.sessionById(c.args[0]))
            return notFound();
        if (!c.body.value(QLatin1String("done")).isBool())
            return badRequest();
        SessionData &data = d.sessionData[c.args[0]];
        QJsonObject summary = data.summary.toObject();
        QJsonArray todos = summary.value(QLatin1String("todos")).toArray();
        int pos = 0;
        if (!readInt(c.args[1], 0, &pos) || pos >= todos.size())
            return notFound();
        QJsonObject todo = todos[pos].toObject();
        todo.insert(QStringLiteral("done"), c.body.value(QLatin1String("done")));
        todos[pos] = todo;
        summary.insert(QStringLiteral("todos"), todos);
        data.summary = summary;
        return okEmpty();
    });

    // Read-aloud: "preparing" after the request, "ready" from the next look on.
    d.route("POST", "/api/sessions/:id/tts", [](FakeService::Impl &d, Call &c) {
        // A summary is required. The first request moves the status from empty to preparing; later
        // POSTs report the current status unchanged.
        if (!d.sessionById(c.args[0]))
            return notFound();
        SessionData &data = d.sessionData[c.args[0]];
        if (!data.summary.isObject())
            return fail(409, QStringLiteral("tts_failed"));
        if (data.ttsStatus.isEmpty())
            data.ttsStatus = QStringLiteral("preparing");
        return ok(QJsonObject{{"status", data.ttsStatus},
            {"url",
                data.ttsStatus == QLatin1String("ready") ? QJsonValue(ttsUrl(c.args[0]))
                                                         : QJsonValue(QJsonValue::Null)}});
    });

    d.route("GET", "/api/sessions/:id/tts", [](FakeService::Impl &d, Call &c) {
        if (!d.sessionById(c.args[0]))
            return notFound();
        SessionData &data = d.sessionData[c.args[0]];
        // It is a GET that turns preparing into ready. Before any POST, the status is reported as
        // none with a null URL.
        if (data.ttsStatus == QLatin1String("preparing"))
            data.ttsStatus = QStringLiteral("ready");
        const bool ready = data.ttsStatus == QLatin1String("ready");
        return ok(QJsonObject{{"status", data.ttsStatus.isEmpty() ? QStringLiteral("none") : data.ttsStatus},
            {"url", ready ? QJsonValue(ttsUrl(c.args[0])) : QJsonValue(QJsonValue::Null)}});
    });

    d.route("GET", "/api/sessions/:id/pdf", [](FakeService::Impl &d, Call &c) {
        const QJsonObject *s = d.sessionById(c.args[0]);
        if (!s)
            return notFound();
        // A PDF is only served once the session has a summary.
        if (!d.sessionData[c.args[0]].summary.isObject())
            return fail(409, QStringLiteral("not_ready"));
        // Bytes after the end marker, as some generators leave them: the
        // client must hand the file on byte for byte.
        return Reply(200, simplePdf(s->value(QLatin1String("title")).toString()) + QByteArray("\x00\xff\r\n", 4),
            "application/pdf");
    });
}

} // namespace quillory::fake
