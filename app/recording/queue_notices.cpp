/*
 * Shows a translated toast with the count whenever the queue refuses chunks; a count of zero shows
 * nothing.
 */
#include "queue_notices.h"

#include "chunk_queue.h"
#include "core/i18n.h"
#include "ui/toast_queue.h"

namespace quillory::app {

void toastGivenUpChunks(ChunkQueue &queue, ToastQueue &toasts, I18n &i18n)
{
    QObject::connect(&queue, &ChunkQueue::refused, &queue, [&toasts, &i18n](const QString &, int count) {
        if (count > 0)
            toasts.show(i18n.t(QStringLiteral("rec_refused"), {{QStringLiteral("n"), count}}), true);
    });
}

} // namespace quillory::app
