#include "files_intent.h"

#include "app_services.h"
#include "core/qml_singleton.h"

namespace quillory::app {

FilesIntent::FilesIntent(QObject *parent)
    : QObject(parent)
{
}

FilesIntent *FilesIntent::create(QQmlEngine *, QJSEngine *)
{
    return servedSingleton(services().filesIntent());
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
