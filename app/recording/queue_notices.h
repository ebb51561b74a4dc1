#pragma once

namespace quillory::app {

class ChunkQueue;

// Tells the user, in the window's toast area, when the queue gives up a
// session's chunks because the service no longer records that session.
void toastGivenUpChunks(ChunkQueue &queue);

} // namespace quillory::app
