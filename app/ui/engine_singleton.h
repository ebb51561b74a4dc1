#pragma once

#include <QQmlEngine>

namespace quillory::app {

// The QML singleton `name` of the app's module in the engine that `object`
// belongs to (made on first use, through its create()); nullptr when
// `object` belongs to no engine or the singleton is gone.
template <class T> T *engineSingleton(const QObject *object, const char *name)
{
    QQmlEngine *engine = object ? qmlEngine(object) : nullptr;
    if (!engine)
        return nullptr;
    const int type = qmlTypeId("Quillory", 1, 0, name);
    return type < 0 ? nullptr : engine->singletonInstance<T *>(type);
}

} // namespace quillory::app
