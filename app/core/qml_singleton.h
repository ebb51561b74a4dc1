#pragma once

#include <QJSEngine>

#include <type_traits>

namespace quillory::app {

// What a QML_SINGLETON's create() hands out: the one `instance` the services
// own, kept in C++ hands. Qt 6.4 builds a singleton that can be made without
// arguments itself and never calls create(), so QML would hold a second T
// that C++ never sees; such a T does not compile here.
template <class T> T *servedSingleton(T &instance)
{
    static_assert(!std::is_default_constructible_v<T>,
        "a QML singleton served by create() must need constructor arguments, or QML makes its own");
    QJSEngine::setObjectOwnership(&instance, QJSEngine::CppOwnership);
    return &instance;
}

} // namespace quillory::app
