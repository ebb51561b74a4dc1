/*
 * Picks the uploader that every caller reaches: the one given to setCurrent, else one
 * ApiChunkUploader made on first use. Passing null brings that one back.
 */
#include "chunk_uploader.h"

#include "api_chunk_uploader.h"

namespace quillory::app {
namespace {

ChunkUploader *&currentSlot()
{
    static ChunkUploader *slot = nullptr;
    return slot;
}

} // namespace

ChunkUploader &ChunkUploader::current()
{
    if (ChunkUploader *u = currentSlot())
        return *u;
    static ApiChunkUploader service;
    return service;
}

void ChunkUploader::setCurrent(ChunkUploader *uploader)
{
    currentSlot() = uploader;
}

} // namespace quillory::app
