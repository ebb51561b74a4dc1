/*
 * Forwards every AacWriter call to a ChunkEncoder that the codec module creates, loading the
 * module on first use; creation failures come back through error and errnum.
 */
#include "aac_writer.h"

#include <cerrno>

namespace quillory::audio {

AacWriter::AacWriter(std::unique_ptr<ChunkEncoder> encoder)
    : m_encoder(std::move(encoder))
{
}

AacWriter::~AacWriter()
{
    // Closes the file if the owner never called finish(); an earlier finish() makes this a no-op.
    finish();
}

std::unique_ptr<AacWriter> AacWriter::create(const QString &path, QString *error, int rate, int *errnum)
{
    const CodecModule *module = codecModule(error);
    if (!module) {
        if (errnum)
            *errnum = EIO;
        return nullptr;
    }
    std::unique_ptr<ChunkEncoder> encoder(module->createEncoder(path, rate, error, errnum));
    if (!encoder)
        return nullptr;
    return std::unique_ptr<AacWriter>(new AacWriter(std::move(encoder)));
}

bool AacWriter::write(const float *samples, std::size_t count)
{
    return m_encoder->write(samples, count);
}

bool AacWriter::finish()
{
    return m_encoder->finish();
}

} // namespace quillory::audio
