// Session routes: detail, edit, live start/finish, questions, summary, read-aloud, PDF.
#include "fake_impl.h"

namespace quillory::fake {

namespace {

bool isWorking(const QString &status)
{
    return status == QLatin1String("QUEUED") || status == QLatin1String("TRANSCRIBING")
        || status == QLatin1String("SUMMARIZING");
}

QString ts(int secs)
{
    return QStringLiteral("%1:%2").arg(secs / 60, 2, 10, QLatin1Char('0')).arg(secs % 60, 2, 10, QLatin1Char('0'));
}

QJsonObject detail(FakeService::Impl &d, const QJsonObject &s)
{
    const SessionData &data = d.sessionData[s.value(QLatin1String("id")).toString()];
    const QJsonObject *e = d.eventById(s.value(QLatin1String("eventId")).toString());
    QJsonObject out{{"session", s},
                    {"segments", data.segments},
                    {"summary", data.summary},
                    {"audioUrl", data.audioUrl},
                    {"audioExpiredAt", QJsonValue::Null}};
    if (e && e->contains(QLatin1String("access")))
        out.insert(QStringLiteral("access"), e->value(QLatin1String("access")));
    return out;
}

}  // namespace

void FakeService::Impl::generateResult(QJsonObject &session, SessionData &data)
{
    const int duration = qMax(30, session.value(QLatin1String("durationSec")).toInt());
    if (data.segments.isEmpty()) {
        const QStringList lines{
            QStringLiteral("สวัสดีครับทุกคน วันนี้เรามาสรุปความคืบหน้าของงานกันครับ"),
            QStringLiteral("Let's go through the action items from last week first."),
            QStringLiteral("ทีมออกแบบส่งหน้าจอใหม่ครบแล้ว เหลือแค่ตรวจสอบกับลูกค้า"),
            QStringLiteral("เราตกลงกันว่าจะปล่อยเวอร์ชันทดลองภายในวันศุกร์นี้ครับ")};
        const int step = qMax(1, duration / int(lines.size()));
        for (int i = 0; i < lines.size(); ++i) {
            data.segments.append(QJsonObject{{"idx", i}, {"startSec", i * step},
                                             {"endSec", qMin(duration, (i + 1) * step)},
                                             {"text", lines[i]}});
        }
    }
    data.summary = QJsonObject{
        {"tldr", QStringLiteral("ทีมสรุปความคืบหน้า งานออกแบบเสร็จแล้ว และจะปล่อยเวอร์ชันทดลองวันศุกร์นี้")},
        {"points", QJsonArray{QStringLiteral("งานออกแบบหน้าจอใหม่เสร็จครบ"),
                              QStringLiteral("Beta release planned for Friday")}},
        {"sections", QJsonArray{QJsonObject{{"t", ts(0)}, {"title", QStringLiteral("ความคืบหน้า")},
                                            {"bullets", QJsonArray{QStringLiteral("ทบทวนงานจากสัปดาห์ก่อน")}}},
                                QJsonObject{{"t", ts(duration / 2)}, {"title", QStringLiteral("แผนถัดไป")},
                                            {"bullets", QJsonArray{QStringLiteral("ปล่อยเวอร์ชันทดลอง")}}}}},
        {"todos", QJsonArray{QJsonObject{{"text", QStringLiteral("ตรวจสอบหน้าจอกับลูกค้า")},
                                         {"note", QString()}, {"done", false}}}},
        {"quotes", QJsonArray{QJsonObject{{"text", QStringLiteral("เราจะปล่อยเวอร์ชันทดลองภายในวันศุกร์นี้")},
                                          {"t", ts(duration * 3 / 4)}}}},
        {"keywords", QJsonArray{QStringLiteral("beta"), QStringLiteral("ออกแบบ")}},
        {"article", QString()}};
    session.insert(QStringLiteral("durationSec"), duration);
}

void FakeService::advanceSessions()
{
    std::lock_guard lock(d->m);
    for (QJsonObject &s : d->sessions) {
        const QString status = s.value(QLatin1String("status")).toString();
        if (!isWorking(status))
            continue;
        SessionData &data = d->sessionData[s.value(QLatin1String("id")).toString()];
        ++data.ticks;
        if (status == QLatin1String("QUEUED")) {
            s.insert(QStringLiteral("status"), QStringLiteral("TRANSCRIBING"));
            s.insert(QStringLiteral("progress"), 20);
        } else if (status == QLatin1String("TRANSCRIBING")) {
            const int p = s.value(QLatin1String("progress")).toInt() + 30;
            if (p >= 80) {
                s.insert(QStringLiteral("status"), QStringLiteral("SUMMARIZING"));
                s.insert(QStringLiteral("progress"), 90);
            } else {
                s.insert(QStringLiteral("progress"), p);
            }
        } else {
            s.insert(QStringLiteral("status"), QStringLiteral("DONE"));
            s.insert(QStringLiteral("progress"), 100);
            d->generateResult(s, data);
        }
    }
}

void addSessionRoutes(FakeService::Impl &d)
{
    d.route("GET", "/api/sessions/:id", [](FakeService::Impl &d, Call &c) {
        const QJsonObject *s = d.sessionById(c.args[0]);
        return s ? ok(detail(d, *s)) : notFound();
    });

    d.route("PUT", "/api/sessions/:id", [](FakeService::Impl &d, Call &c) {
        QJsonObject *s = d.sessionById(c.args[0]);
        if (!s)
            return notFound();
        if (!c.bodyIsObject || !c.body.value(QLatin1String("title")).isString())
            return badRequest();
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
        d.sessionData.remove(c.args[0]);
        return okEmpty();
    });

    d.route("POST", "/api/sessions/:id/start", [](FakeService::Impl &d, Call &c) {
        QJsonObject *s = d.sessionById(c.args[0]);
        if (!s)
            return notFound();
        const QString status = s->value(QLatin1String("status")).toString();
        if (status != QLatin1String("NEW") && status != QLatin1String("RECORDING"))
            return fail(409, QStringLiteral("invalid_state"));
        s->insert(QStringLiteral("status"), QStringLiteral("RECORDING"));
        s->insert(QStringLiteral("source"), QStringLiteral("LIVE"));
        return ok(QJsonObject{{"session", *s}});
    });

    d.route("POST", "/api/sessions/:id/finish", [](FakeService::Impl &d, Call &c) {
        QJsonObject *s = d.sessionById(c.args[0]);
        if (!s)
            return notFound();
        const QJsonValue dur = c.body.value(QLatin1String("durationSec"));
        if (!dur.isDouble() || dur.toDouble() < 0 || dur.toDouble() != double(qint64(dur.toDouble())))
            return badRequest();
        if (s->value(QLatin1String("status")).toString() != QLatin1String("RECORDING"))
            return fail(409, QStringLiteral("not_recording"));
        s->insert(QStringLiteral("durationSec"), dur.toInteger());
        s->insert(QStringLiteral("status"), QStringLiteral("QUEUED"));
        s->insert(QStringLiteral("progress"), 0);
        d.sessionData[c.args[0]].ticks = 0;
        return okEmpty();
    });
}

}  // namespace quillory::fake
