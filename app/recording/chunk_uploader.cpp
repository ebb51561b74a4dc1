#include "chunk_uploader.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcDesktopAudio)

namespace quillory::app {
namespace {

// Stands in until the service client's adapter is wired: every upload fails
// like a dropped connection, so chunks stay queued and on disk.
class NoServiceUploader final : public ChunkUploader {
public:
    QCoro::Task<ChunkUploadOutcome> upload(QString, int, int, QString) override
    {
        qCWarning(lcDesktopAudio) << "no chunk uploader configured";
        co_return ChunkUploadOutcome::failure(0, QString::fromLatin1("network"));
    }
};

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
    static NoServiceUploader fallback;
    return fallback;
}

void ChunkUploader::setCurrent(ChunkUploader *uploader)
{
    currentSlot() = uploader;
}

} // namespace quillory::app
