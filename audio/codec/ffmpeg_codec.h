#pragma once

#include "codec_module.h"

namespace quillory::audio {

// The codec module's parts, on FFmpeg.
ChunkEncoder *createEncoder(const QString &path, int rate, QString *error, int *errnum);
Resampler *createResampler(int rate, int channels, QString *error);

// av_strerror as text.
QString avErrorText(int err);
// The errno behind an FFmpeg error code (EIO for FFmpeg's own), 0 for none.
int systemError(int err);

} // namespace quillory::audio
