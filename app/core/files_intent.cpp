/*
 * Holds one pending files request; set() and clear() overwrite all three fields and emit changed()
 * every time.
 */
#include "files_intent.h"

namespace quillory::app {

FilesIntent::FilesIntent(QObject *parent)
    : QObject(parent)
{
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
