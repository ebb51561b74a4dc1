// Screenshot harness of search and notifications (not a test): the home
// tab's bell, search results and the notification page with a row being
// swiped, over a fake service seeded with the demo account.
//   notif-shots <out dir> <light|dark>   (run under Xvfb; QUILLORY_THEME picks the theme)
#include "api.h"
#include "app_main.h"
#include "app_services.h"
#include "fake_service.h"
#include "i18n.h"
#include "navigation.h"
#include "prefs.h"
#include "support/await_task.h"
#include "support/demo_world.h"
#include "support/screen_shots.h"

#include <QDir>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

using namespace quillory;

namespace {
QQuickItem *find(QQuickItem *root, const QString &name)
{
    return root->findChild<QQuickItem *>(name);
}

// Finds the first visible item whose class starts with `type` below `item`.
QQuickItem *firstOf(QQuickItem *item, const char *type)
{
    if (QByteArray(item->metaObject()->className()).startsWith(type) && item->isVisible())
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = firstOf(child, type))
            return found;
    }
    return nullptr;
}
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const QString theme = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("light");
    QDir().mkpath(out);
    QTemporaryDir state;
    fake::FakeService service;
    test::enterDemo(state, theme, service);

    QQuickView view;
    app::initAppLibrary(view.engine());
    app::services().i18n().load(QStringLiteral("th"));
    if (!test::loadHarness(view, QStringLiteral(SHOTS_HARNESS_QML), QSize(480, 760)))
        return 1;
    view.show();
    test::stillFrame(view, 500);

    const QMap<QString, QString> queries{{"th", QStringLiteral("ลูกค้า")}, {"en", QStringLiteral("upload")}};
    for (const QString &lang : {QStringLiteral("th"), QStringLiteral("en")}) {
        test::awaitTask(app::services().i18n().setLang(lang));
        const QString suffix = theme + QLatin1Char('-') + lang + QStringLiteral(".png");
        test::shot(view, out, QStringLiteral("home-bell-") + suffix);

        QMetaObject::invokeMethod(view.rootObject(), "openSearch");
        test::stillFrame(view);
        // Typed as an input method commits text (Thai included).
        if (QQuickItem *field = find(view.contentItem(), QStringLiteral("searchField"))) {
            QInputMethodEvent typed;
            typed.setCommitString(queries.value(lang));
            QCoreApplication::sendEvent(field, &typed);
        }
        test::stillFrame(view, 500);
        test::shot(view, out, QStringLiteral("search-results-") + suffix);
        app::navKey().pop();
        test::stillFrame(view);

        QQuickItem *bell = find(view.contentItem(), QStringLiteral("NotificationBell"));
        QMetaObject::invokeMethod(bell, "clicked");
        test::stillFrame(view, 500);
        // A row half swiped, held while the picture is taken.
        if (QQuickItem *row = firstOf(view.contentItem(), "NotificationRow")) {
            const QPoint start = row->mapToScene(QPointF(row->width() * 0.8, row->height() / 2)).toPoint();
            QTest::mousePress(&view, Qt::LeftButton, {}, start);
            for (int dx = 10; dx <= 150; dx += 10)
                QTest::mouseMove(&view, start - QPoint(dx, 0), 10);
            test::shot(view, out, QStringLiteral("notifications-") + suffix);
            QTest::mouseMove(&view, start - QPoint(5, 0), 10);
            QTest::mouseRelease(&view, Qt::LeftButton, {}, start - QPoint(5, 0));
        }
        app::navKey().pop();
        test::stillFrame(view);
    }
    return 0;
}
