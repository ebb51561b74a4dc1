// The codec module's entry point.
#include "ffmpeg_codec.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {
const quillory::audio::CodecModule module{
    quillory::audio::codecModuleVersion, &quillory::audio::createEncoder, &quillory::audio::createResampler};
} // namespace

extern "C" __attribute__((visibility("default"))) const quillory::audio::CodecModule *quillory_codec_module()
{
    // The encoder reports its statistics at every chunk's end; keep only trouble.
    av_log_set_level(AV_LOG_WARNING);
    return &module;
}
