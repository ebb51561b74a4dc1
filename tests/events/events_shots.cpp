// Screenshot harness of the events area (not a test): the events tab over a
// fake service seeded with the demo account, in Thai and English, with the
// event form, the kind picker, the date picker and the session form open.
//   events-shots <out dir> [window height]   (run under Xvfb; QUILLORY_THEME=dark for dark)
#include "api.h"
#include "app_main.h"
#include "app_services.h"
#include "fake_service.h"
#include "i18n.h"
#include "prefs.h"
#include "support/await_task.h"
#include "support/fake_secret_store.h"
#include "support/screen_shots.h"

#include <QDate>
#include <QDir>
#include <QGuiApplication>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

using namespace quillory;

namespace {
// Calls a QML function by name on the harness root item with one QVariant argument. The bool
// result of invokeMethod is ignored, so a call to a function that does not exist passes silently.
void call(QQuickView &view, const char *function, const QVariant &arg)
{
    QMetaObject::invokeMethod(view.rootObject(), function, Q_ARG(QVariant, arg));
}
// A few more events around today, so every kind of card shows.
void seedMore(fake::FakeService &service)
{
    // Days are taken relative to the real current date, so the cards fall on both sides of today
    // whenever the harness runs. Offsets 2, 9 and 40 are upcoming. The -3 one with endedAt goes to
    // history. The null-dated one counts as upcoming.
    const QDate today = QDate::currentDate();
    // Builds a UTC stamp at 05:00 on the offset day, for example "2025-03-17T05:00:00.000Z" for +2
    // from 15 March. That is the noon-in-Bangkok form that noonUtcIso produces.
    auto at = [&](int days) { return today.addDays(days).toString(Qt::ISODate) + QStringLiteral("T05:00:00.000Z"); };
    service.addEvent({{"name", QStringLiteral("สัมภาษณ์ผู้สมัครตำแหน่ง UX")}, {"kind", "INTERVIEW"}, {"date", at(2)},
        {"venue", QStringLiteral("ห้องประชุม 2")}, {"sessionCount", 0}});
    service.addEvent({{"name", QStringLiteral("งานสัมมนา AI for Business 2025")}, {"kind", "EVENT"}, {"date", at(9)},
        {"venue", QStringLiteral("ไบเทค บางนา")}, {"tag", QStringLiteral("สัมมนา")}, {"sessionCount", 3}});
    // The viewer access and sharedBy fields give this card its shared chip.
    service.addEvent({{"name", QStringLiteral("คอร์สภาษาญี่ปุ่น N4")}, {"kind", "STUDY"}, {"date", at(40)},
        {"sessionCount", 5}, {"access", "viewer"}, {"sharedBy", QStringLiteral("คุณมาลี")}});
    // The summary and endedAt give this card both the summary chip and the ended flag.
    service.addEvent({{"name", QStringLiteral("คุยกับลูกค้า ABC เรื่องสัญญา")}, {"kind", "CONVERSATION"}, {"date", at(-3)},
        {"sessionCount", 2}, {"summary", QJsonObject{{"overview", "ok"}}}, {"endedAt", at(-3)}});
    service.addEvent(
        {{"name", QStringLiteral("บันทึกส่วนตัว")}, {"kind", "PERSONAL"}, {"date", QJsonValue::Null}, {"sessionCount", 1}});
}
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // The output directory defaults to the current one. mkpath creates nested directories and is a
    // no-op when they already exist.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);
    // Prefs are written to a temporary directory, which is removed when `prefs` goes out of scope
    // at the end of main.
    QTemporaryDir prefs;
    app::services().usePrefsFile(prefs.filePath(QStringLiteral("prefs.ini")));

    fake::FakeService service;
    const QString user = fake::seedDemo(service, QStringLiteral("demo1234"));
    seedMore(service);
    app::services().setApi(
        app::services().makeApi(service.origin(), std::make_unique<quillory::test::FakeSecretStore>()));
    // Blocks until the token is in use, so the view is loaded only after sign-in.
    test::awaitTask(app::services().api().useToken(service.issueToken(user)));

    QQuickView view;
    app::initAppLibrary(view.engine());
    const QStringList langs{QStringLiteral("th"), QStringLiteral("en")};
    // Thai is loaded before the view exists; the loop switches languages later with setLang.
    app::services().i18n().load(langs.first());
    // The width is fixed at 480. The height comes from argv[2] or defaults to 860; a non-numeric
    // argument becomes 0 through toInt.
    if (!test::loadHarness(view, QStringLiteral(EVENTS_HARNESS_QML),
            QSize(480, argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 860)))
        return 1;
    view.show();
    test::stillFrame(view, 500);

    for (const QString &lang : langs) {
        test::awaitTask(app::services().i18n().setLang(lang));
        test::shot(view, out, QStringLiteral("events-list-%1.png").arg(lang));
        // The segment is switched back to upcoming so the popups that follow open over the
        // upcoming list.
        call(view, "setSegment", QStringLiteral("history"));
        test::shot(view, out, QStringLiteral("events-history-%1.png").arg(lang));
        call(view, "setSegment", QStringLiteral("upcoming"));
        // The prefill map uses the same keys as the prefill rows in the form tests (kind, name,
        // date, venue). The heard text goes in alongside it.
        call(view, "openForm",
            QVariantMap{{"heard", QStringLiteral("สัมภาษณ์คุณอรุณี ฝ่ายการตลาด วันที่ 15 มีนาคม ที่ห้องประชุม 2")},
                {"prefill",
                    QVariantMap{{"kind", "INTERVIEW"}, {"name", QStringLiteral("สัมภาษณ์คุณอรุณี")}, {"date", "2025-03-15"},
                        {"venue", QStringLiteral("ห้องประชุม 2")}}}});
        test::shot(view, out, QStringLiteral("event-form-%1.png").arg(lang));
        call(view, "openKindPicker", QStringLiteral("INTERVIEW"));
        test::shot(view, out, QStringLiteral("kind-picker-%1.png").arg(lang));
        test::closePopups(view);
        // An empty map opens a blank create form, and the date picker is then opened over it.
        call(view, "openForm", QVariantMap{});
        test::stillFrame(view);
        // The picker opens on a fixed day rather than today.
        call(view, "openDatePicker", QStringLiteral("2025-03-15"));
        test::shot(view, out, QStringLiteral("date-picker-%1.png").arg(lang));
        test::closePopups(view);
        call(view, "openSessionForm", QVariantMap{{"create", true}});
        test::shot(view, out, QStringLiteral("session-form-%1.png").arg(lang));
        test::closePopups(view);
    }
    seedMore(service);
    // The API is dropped before `service` is destroyed at the end of main, the same order the test
    // fixture uses.
    app::services().setApi(nullptr);
    return 0;
}
