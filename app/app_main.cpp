#include "app_main.h"

#include "core/i18n.h"

#include <QQmlEngine>
#include <QQuickView>
#include <QUrl>

namespace quillory::app {

void initAppLibrary(QQmlEngine *engine)
{
    if (engine && !engine->importPathList().contains(QStringLiteral("qrc:/qt/qml")))
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
}

void appMain(QQuickView *view, QQmlEngine *engine, engine::BinaryMessenger *messenger)
{
    Q_UNUSED(messenger);
    initAppLibrary(engine);
    I18n::instance().load(QStringLiteral("th"));
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Quillory/RootView.qml")));
}

} // namespace quillory::app
