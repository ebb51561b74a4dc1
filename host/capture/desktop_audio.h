#pragma once

namespace quillory::engine {
class BinaryMessenger;
}

namespace quillory::host {

// The desktop capture service behind the channel "quillory/desktop_audio".
class DesktopAudio {
public:
    // Registers the channel handler on `messenger`; the service lives until
    // the process ends.
    static void registerWith(engine::BinaryMessenger *messenger);
};

} // namespace quillory::host
