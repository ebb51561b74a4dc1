#pragma once

namespace quillory::app {

class ChunkQueue;
class I18n;
class ToastQueue;

// Tells the user, in the window's toast area, when the queue gives up a
// session's chunks because the service no longer records that session.
// `toasts` and `i18n` outlive the queue.
void toastGivenUpChunks(ChunkQueue &queue, ToastQueue &toasts, I18n &i18n);

} // namespace quillory::app
