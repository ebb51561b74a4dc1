#pragma once

#include "codec_module.h"

namespace quillory::host {

// The codec module's parts, on FFmpeg.
ChunkEncoder *createEncoder(const QString &path, int rate, QString *error);
Resampler *createResampler(int rate, int channels, QString *error);

// av_strerror as text.
QString avErrorText(int err);

} // namespace quillory::host
