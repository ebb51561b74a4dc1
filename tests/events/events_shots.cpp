// Screenshot harness of the events area (not a test): the events tab over a
// fake service seeded with the demo account, in Thai and English, with the
// event form, the kind picker, the date picker and the session form open.
//   events-shots <out dir>   (run under Xvfb)
#include "api.h"
#include "app_main.h"
#include "fake_service.h"
#include "i18n.h"
#include "prefs.h"
#include "secrets_fake.h"
#include "support/await_task.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

using namespace quillory;

namespace {
void settle(int ms)
{
    QTest::qWait(ms);
}

void shot(QQuickView &view, const QString &dir, const QString &name)
{
    settle(700);
    view.grabWindow().save(QDir(dir).filePath(name));
    qInfo("saved %s", qPrintable(name));
}

void call(QQuickView &view, const char *function, const QVariant &arg)
{
    QMetaObject::invokeMethod(view.rootObject(), function, Q_ARG(QVariant, arg));
}
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);
    QTemporaryDir prefs;
    app::Prefs::useFile(prefs.filePath(QStringLiteral("prefs.ini")));

    fake::FakeService service;
    const QString user = fake::seedDemo(service, QStringLiteral("demo1234"));
    app::Api::setInstance(std::make_unique<app::Api>(service.origin(), std::make_unique<app::FakeSecretStore>()));
    test::awaitTask(app::Api::i().useToken(service.issueToken(user)));

    QQuickView view;
    app::initAppLibrary(view.engine());
    const QStringList langs{QStringLiteral("th"), QStringLiteral("en")};
    test::awaitTask(app::I18n::instance().setLang(langs.first()));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(480, 860);
    view.setSource(QUrl::fromLocalFile(QStringLiteral(EVENTS_HARNESS_QML)));
    if (view.status() != QQuickView::Ready) {
        qCritical() << view.errors();
        return 1;
    }
    view.show();
    settle(1500);

    for (const QString &lang : langs) {
        test::awaitTask(app::I18n::instance().setLang(lang));
        settle(500);
        shot(view, out, QStringLiteral("events-list-%1.png").arg(lang));
        call(view, "setSegment", QStringLiteral("history"));
        shot(view, out, QStringLiteral("events-history-%1.png").arg(lang));
        call(view, "setSegment", QStringLiteral("upcoming"));
        call(view, "openForm",
             QVariantMap{{"heard", QStringLiteral("สัมภาษณ์คุณอรุณี ฝ่ายการตลาด วันที่ 15 มีนาคม ที่ห้องประชุม 2")},
                         {"prefill", QVariantMap{{"kind", "INTERVIEW"}, {"name", QStringLiteral("สัมภาษณ์คุณอรุณี")},
                                                 {"date", "2025-03-15"}, {"venue", QStringLiteral("ห้องประชุม 2")}}}});
        shot(view, out, QStringLiteral("event-form-%1.png").arg(lang));
        call(view, "openKindPicker", QStringLiteral("INTERVIEW"));
        shot(view, out, QStringLiteral("kind-picker-%1.png").arg(lang));
        QTest::keyClick(&view, Qt::Key_Escape);
        settle(400);
        call(view, "openDatePicker", QStringLiteral("2025-03-15"));
        shot(view, out, QStringLiteral("date-picker-%1.png").arg(lang));
        QTest::keyClick(&view, Qt::Key_Escape);
        settle(400);
        QTest::keyClick(&view, Qt::Key_Escape);
        settle(400);
        call(view, "openSessionForm", QVariantMap{{"create", true}});
        shot(view, out, QStringLiteral("session-form-%1.png").arg(lang));
        QTest::keyClick(&view, Qt::Key_Escape);
        settle(400);
    }
    app::Api::setInstance(nullptr);
    return 0;
}
