// Screenshot harness (not a test): a finished session opened from a search
// hit at 01:20 and then played, a service web page in the app's own view,
// and an office document where the web view may not run, in Thai and
// English, light and dark, against the fake service's demo data.
//   player-shots <out dir>   (run under Xvfb)
#include "api.h"
#include "app_main.h"
#include "app_services.h"
#include "fake_service.h"
#include "i18n.h"
#include "navigation.h"
#include "prefs.h"
#include "recording_playback.h"
#include "screen_urls.h"
#include "session_detail_screen_state.h"
#include "session_pages.h"
#include "settings_rules.h"
#include "shorthands.h"
#include "support/demo_world.h"
#include "support/screen_shots.h"
#include "theme.h"

#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

using namespace quillory;

// Writes screenshots of three screens, in Thai and English and in light and dark themes, against a
// fake service filled with demo data. The screens are a finished session opened at 80 s and then
// played, a service web page, and an office document preview. main builds the service data first
// and then loads a navigation harness into a 480×736 view. For each theme and language it pushes
// each screen, waits for it to be ready, saves a PNG and pops back to the first page. Exit code 1
// means the harness failed to load.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // The output directory comes from the first argument, or the current directory if none is
    // given, and is created if missing.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);
    // Demo state lives in a temporary directory removed on exit, and the fake service starts in
    // the light theme.
    QTemporaryDir state;
    fake::FakeService service;
    test::enterDemo(state, QStringLiteral("light"), service);
    const QString event
        = service.addEvent({{"name", QStringLiteral("ประชุมงบประมาณ")}, {"kind", "MEETING"}}).value("id").toString();
    // A finished live session of 240 s is attached to the new event, and its id is used for every
    // page below.
    const QString id = service
                           .addSession(event,
                               {{"title", QStringLiteral("Budget review · ทบทวนงบประมาณ")}, {"status", "DONE"},
                                   {"source", "LIVE"}, {"durationSec", 240}})
                           .value("id")
                           .toString();
    QJsonArray segments;
    const QStringList lines{QStringLiteral("สวัสดีครับ วันนี้เราจะทบทวนงบประมาณไตรมาสหน้า"),
        QStringLiteral("First the open points from last week."), QStringLiteral("ค่าใช้จ่ายด้านการตลาดสูงกว่าแผนเล็กน้อย"),
        QStringLiteral("Now the budget for next year, line by line."), QStringLiteral("เราตกลงจะลดค่าเดินทางลงร้อยละสิบ"),
        QStringLiteral("Anna sends the figures by Friday."), QStringLiteral("ขอบคุณทุกคนครับ")};
    // Segment i spans i·40 to i·40+40 s, so the seven lines start at 0, 40, 80, … 240 and startSec
    // 80 opens at the third line.
    for (int i = 0; i < lines.size(); ++i)
        segments.append(QJsonObject{{"idx", i}, {"startSec", i * 40}, {"endSec", i * 40 + 40}, {"text", lines[i]}});
    const QJsonObject summary{
        {"tldr", QStringLiteral("ทบทวนงบประมาณ")}, {"sections", QJsonArray{}}, {"todos", QJsonArray{}}};
    // The audio URL is built from the session id so the player has media to load.
    service.setSessionDetail(id, segments, summary, "/media/audio/" + id + ".wav");
    // The generic MIME type gives the preview an office file to show, where the web view may not
    // run.
    const QJsonObject office = service.addDoc({{"name", "budget.docx"}, {"mime", "application/octet-stream"}});

    QQuickView view;
    app::initAppLibrary(view.engine());
    if (!test::loadHarness(view, QStringLiteral(NAV_HARNESS_QML), QSize(480, 736)))
        return 1;
    view.show();
    (void)QTest::qWaitFor([] { return app::navKey().depth() == 1; });

    // Two themes times two languages give four passes of five screenshots each.
    for (const QString &mode : {QStringLiteral("light"), QStringLiteral("dark")}) {
        app::services().theme().setMode(mode);
        for (const QString &lang : {QStringLiteral("th"), QStringLiteral("en")}) {
            app::services().i18n().load(lang);
            QVariantMap args = app::sessionPageArgs(id, QStringLiteral("Budget review"));
            args.insert(QStringLiteral("startSec"), 80);
            app::navKey().push(app::sessionPageUrl(), args);
            app::SessionDetailScreenState *page = nullptr;
            (void)QTest::qWaitFor([&] {
                QQuickItem *top = app::navKey().current();
                page = top ? top->property("pageState").value<app::SessionDetailScreenState *>() : nullptr;
                return page && page->player()->exists();
            });
            test::shot(view, out, QStringLiteral("player-from-search-%1-%2.png").arg(lang, mode), 800);
            // Playback is skipped if the page never appeared, but the "played" shot is still
            // taken.
            if (page) {
                page->player()->jump(160);
                (void)QTest::qWaitFor([&] { return page->player()->second() >= 162; }, 8000);
                page->player()->pause();
            }
            test::shot(view, out, QStringLiteral("player-played-%1-%2.png").arg(lang, mode), 300);
            // Returns to the first page so each screen is pushed onto the same stack depth.
            app::navKey().popToFirst();

            // The web page gets the service's privacy page for the current language, with a
            // translated title to use if none is loaded.
            app::navKey().push(app::screenUrl(app::Screen::WebPage),
                {{"url", app::servicePageUrl(service.origin(), lang, QStringLiteral("privacy"))},
                    {"fallbackTitle", app::tr(QStringLiteral("privacy_policy"))}});
            test::shot(view, out, QStringLiteral("web-page-%1-%2.png").arg(lang, mode), 800);
            app::navKey().popToFirst();

            app::navKey().push(QUrl(QStringLiteral("qrc:/qt/qml/Quillory/screens/docs/DocPreviewScreen.qml")),
                {{"document", office.toVariantMap()}});
            test::shot(view, out, QStringLiteral("office-preview-%1-%2.png").arg(lang, mode), 500);
            app::navKey().popToFirst();
        }
    }
    // Detaches the API from the shared services before the fake service and the other locals are
    // destroyed.
    app::services().setApi(nullptr);
    return 0;
}
