#include "queue_notices.h"

#include "chunk_queue.h"
#include "core/i18n.h"
#include "shorthands.h"
#include "ui/toast_queue.h"

namespace quillory::app {

void toastGivenUpChunks(ChunkQueue &queue)
{
    QObject::connect(&queue, &ChunkQueue::refused, &queue, [](const QString &, int count) {
        if (count > 0)
            toast(app::tr(QStringLiteral("rec_refused"), {{QStringLiteral("n"), count}}), true);
    });
}

} // namespace quillory::app
