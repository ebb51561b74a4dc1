// Screenshot harness of a finished session's page (not a test): the summary
// tab at its top and at its questions box with an answer, and the transcript
// while the recording plays with its marked line, over the stand-in's demo
// account with a fake player.   summary-shots <out dir> <light|dark>
// (run under Xvfb)
#include "api.h"
#include "app_main.h"
#include "app_services.h"
#include "fake_service.h"
#include "i18n.h"
#include "navigation.h"
#include "prefs.h"
#include "session_detail_screen_state.h"
#include "session_pages.h"
#include "support/await_task.h"
#include "support/demo_world.h"
#include "support/fake_audio_player.h"
#include "support/find_item.h"
#include "support/screen_shots.h"
#include "theme.h"

#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

using namespace quillory;
using quillory::test::findItem;
using quillory::test::shot;

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // Output directory defaults to the current one and the theme to light.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const QString theme = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("light");
    QDir().mkpath(out);
    // State directory for the demo account, removed when main returns.
    QTemporaryDir state;
    // Collects the fake players in the order the pages make them; the last one made is used for
    // the transcript shot.
    test::FakePlayers players;

    fake::FakeService service;
    test::enterDemo(state, theme, service);
    QString id;
    // Keeps the last session with an audio URL or a title containing recorded; if none matches, id
    // stays empty.
    for (const QJsonValue &v : service.sessions()) {
        if (v.toObject().value("audioUrl").isString() || v.toObject().value("title").toString().contains("recorded"))
            id = v.toObject().value("id").toString();
    }
    // Every ask on any session gets this fixed answer, which the questions box shot shows.
    service.script("POST", "/api/sessions/*/ask",
        fake::Step::reply(
            200, R"({"answer":"The third-quarter budget was approved, with two hires in May.","t":"00:03"})"));

    QQuickView view;
    app::initAppLibrary(view.engine());
    if (!test::loadHarness(view, QStringLiteral(SUMMARY_SHOTS_QML), QSize(480, 720)))
        return 1;
    view.show();
    test::stillFrame(view);

    // Thai, then English; each pass pushes the page, takes three shots and pops back, so both
    // start from the same stack.
    for (const QString &lang : {QStringLiteral("th"), QStringLiteral("en")}) {
        app::services().i18n().load(lang);
        test::awaitTask(app::services().i18n().setLang(lang));
        const QString suffix = theme + QLatin1Char('-') + lang + QStringLiteral(".png");
        app::navKey().push(app::sessionPageUrl(), app::sessionPageArgs(id, QString()));
        test::stillFrame(view, 500);
        // No page state ends with exit code 1; shots already written stay on disk.
        auto *page = app::navKey().current()->property("pageState").value<app::SessionDetailScreenState *>();
        if (!page)
            return 1;
        shot(view, out, QStringLiteral("summary-top-") + suffix);

        page->finished()->askBox()->setQuestion(QStringLiteral("What was decided about the budget?"));
        test::awaitTask(page->finished()->askBox()->send());
        // Walks up to the nearest Flickable ancestor and scrolls it to the bottom, clamped at 0
        // when the content is shorter than the view.
        if (QQuickItem *ask = findItem(app::navKey().current(), QStringLiteral("askBox"))) {
            QQuickItem *flick = ask;
            while (flick && !flick->inherits("QQuickFlickable"))
                flick = flick->parentItem();
            if (flick)
                flick->setProperty(
                    "contentY", std::max(0.0, flick->property("contentHeight").toReal() - flick->height()));
        }
        shot(view, out, QStringLiteral("summary-ask-") + suffix);

        // value() yields nullptr when no player was made, since size 0 gives index -1.
        test::FakeAudioPlayer *player = players.made.value(players.made.size() - 1);
        // The jump comes before the fake reports loading done and a position of 5200, so the
        // transcript shows its marked line while playing.
        page->player()->jump(4);
        if (player) {
            player->finishLoading();
            player->moveTo(5200);
        }
        shot(view, out, QStringLiteral("transcript-playing-") + suffix, 1200);
        // Pops back so that the next language pushes a fresh page.
        app::navKey().pop();
        test::stillFrame(view);
    }
    return 0;
}
