#pragma once

// A signed-in client against a fake service holding one finished session
// with the summary of the worked example, for one test function.

#include "app_services.h"
#include "events/events_fixture.h"
#include "i18n.h"

#include <QFile>
#include <QJsonDocument>

namespace quillory::test {

inline QJsonObject summaryFixture(const QString &name)
{
    QFile file(QStringLiteral(SUMMARY_FIXTURES "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return QJsonDocument::fromJson(file.readAll()).object();
}

struct SummaryFixture : EventsFixture {
    QString eventId;
    QString sessionId;
    QJsonObject detail; // as GET /sessions/<id> would give it

    SummaryFixture()
    {
        eventId = service.addEvent({{"name", "Weekly"}}).value("id").toString();
        detail = summaryFixture(QStringLiteral("weekly_sync.json"));
        QJsonObject session = detail.value("session").toObject();
        session.remove(QStringLiteral("id"));
        session = service.addSession(eventId, session);
        sessionId = session.value("id").toString();
        service.setSessionDetail(sessionId, detail.value("segments").toArray(), detail.value("summary"));
        detail.insert(QStringLiteral("session"), session);
        service.clearLog();
    }
};

} // namespace quillory::test
