// Demo account of the local stand-in service.
#include "fake_service.h"

#include <QDateTime>

namespace quillory::fake {

QString seedDemo(FakeService &svc, const QString &password)
{
    const QJsonObject org{{"id", "org_demo"}, {"name", QStringLiteral("บริษัท ควิลลอรี่ จำกัด")},
                          {"role", "OWNER"}};
    const QString uid = svc.addUser(QStringLiteral("demo@quillory.local"), password,
                                    QStringLiteral("สมชาย ใจดี"), QStringLiteral("OWNER"), org);
    svc.setDesktopUser(uid);
    const QString today = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    const QJsonObject ev = svc.addEvent({{"name", QStringLiteral("ประชุมทีมผลิตภัณฑ์ประจำสัปดาห์")},
                                         {"kind", "MEETING"}, {"date", today},
                                         {"venue", QStringLiteral("ห้องประชุม 3A")}, {"tag", "product"}});
    svc.addSession(ev.value("id").toString(), {{"title", QStringLiteral("ประชุมทีมผลิตภัณฑ์")},
                                               {"status", "QUEUED"}, {"durationSec", 1820}});
    return uid;
}

}  // namespace quillory::fake
