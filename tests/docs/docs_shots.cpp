// Screenshot harness of the documents area (not a test): the files tab, the
// documents panel with the audience "people" and suggestions open, a share
// sheet, a PDF preview and the view-only screen, over a fake service seeded
// with the demo account, in Thai and English, light and dark.
//   docs-shots <out dir> [window height]   (run under Xvfb)
#include "api.h"
#include "app_main.h"
#include "app_services.h"
#include "fake_service.h"
#include "i18n.h"
#include "prefs.h"
#include "support/await_task.h"
#include "support/fake_secret_store.h"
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

namespace {
QJsonObject docNamed(const QJsonArray &docs, const QString &name)
{
    for (const QJsonValue &v : docs)
        if (v.toObject().value("name").toString() == name)
            return v.toObject();
    return {};
}

QQuickItem *top(QObject *root)
{
    return root->property("screen").value<QQuickItem *>();
}
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);
    QTemporaryDir prefs;
    app::services().usePrefsFile(prefs.filePath(QStringLiteral("prefs.ini")));

    fake::FakeService service;
    const QString user = fake::seedDemo(service, QStringLiteral("demo1234"));
    app::services().setApi(
        app::services().makeApi(service.origin(), std::make_unique<quillory::test::FakeSecretStore>()));
    test::awaitTask(app::services().api().useToken(service.issueToken(user)));
    const QJsonObject pdf = docNamed(service.docs(), QStringLiteral("QBR-Q4-slides.pdf"));
    const QJsonObject policy = docNamed(service.docs(), QString::fromUtf8("นโยบายการลาพักร้อน 2570.pdf"));
    const QString eventId = pdf.value("eventId").toString();
    const QString eventName = pdf.value("event").toString();

    QQuickView view;
    app::initAppLibrary(view.engine());
    app::services().i18n().load(QStringLiteral("th"));
    if (!test::loadHarness(view, QStringLiteral(DOCS_HARNESS_QML),
            QSize(480, argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 860)))
        return 1;
    view.show();
    test::stillFrame(view, 500);
    QObject *root = view.rootObject();
    auto open = [&](const QString &file, const QVariantMap &props) {
        QMetaObject::invokeMethod(root, "open", Q_ARG(QVariant, file), Q_ARG(QVariant, props));
    };

    for (const QString &mode : {QStringLiteral("light"), QStringLiteral("dark")}) {
        app::services().theme().setMode(mode);
        for (const QString &lang : {QStringLiteral("th"), QStringLiteral("en")}) {
            test::awaitTask(app::services().i18n().setLang(lang));
            test::shot(view, out, QStringLiteral("files-tab-%1-%2.png").arg(lang, mode));

            open(QStringLiteral("files/AddFilesScreen.qml"), {{"eventId", eventId}, {"targetName", eventName}});
            test::stillFrame(view);
            if (QObject *panel = top(root)->findChild<QObject *>(QStringLiteral("EventDocs"))) {
                QObject *state = panel->property("docsState").value<QObject *>();
                state->setProperty("audience", QStringLiteral("people"));
                test::stillFrame(view);
                if (auto *field = top(root)->findChild<QQuickItem *>(QStringLiteral("emailField"))) {
                    field->forceActiveFocus();
                    field->setProperty("text", QStringLiteral("d"));
                }
            }
            test::shot(view, out, QStringLiteral("docs-panel-%1-%2.png").arg(lang, mode), 1200);
            QMetaObject::invokeMethod(root, "back");

            QMetaObject::invokeMethod(root, "share", Q_ARG(QVariant, eventId), Q_ARG(QVariant, eventName));
            test::shot(view, out, QStringLiteral("share-sheet-%1-%2.png").arg(lang, mode));
            test::closePopups(view);

            open(QStringLiteral("docs/DocPreviewScreen.qml"), {{"document", pdf.toVariantMap()}});
            test::shot(view, out, QStringLiteral("pdf-preview-%1-%2.png").arg(lang, mode), 2000);
            QMetaObject::invokeMethod(root, "back");
            open(QStringLiteral("docs/DocPreviewScreen.qml"), {{"document", policy.toVariantMap()}});
            test::shot(view, out, QStringLiteral("view-only-%1-%2.png").arg(lang, mode), 1500);
            QMetaObject::invokeMethod(root, "back");
            test::stillFrame(view);
        }
    }
    app::services().setApi(nullptr);
    return 0;
}
