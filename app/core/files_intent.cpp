#include "files_intent.h"

namespace quillory::app {

FilesIntent::FilesIntent(QObject *parent)
    : QObject(parent)
{
}

FilesIntent &FilesIntent::instance()
{
    // Never destroyed: QML engines and screens may outlive any owner we'd pick.
    static auto *intent = new FilesIntent;
    return *intent;
}

FilesIntent *FilesIntent::create(QQmlEngine *, QJSEngine *)
{
    auto *intent = &instance();
    QJSEngine::setObjectOwnership(intent, QJSEngine::CppOwnership);
    return intent;
}

void FilesIntent::set(const QString &q, const QString &scope)
{
    m_pending = true;
    m_q = q;
    m_scope = scope;
    emit changed();
}

void FilesIntent::clear()
{
    m_pending = false;
    m_q.clear();
    m_scope.clear();
    emit changed();
}

} // namespace quillory::app
