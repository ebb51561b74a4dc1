#pragma once

#include "chunk_queue.h"

#include <QString>

namespace quillory::app {

// A chunk file whose writer did not finish it (a failed trailer, a kill, a
// power cut). The host writes fragmented MP4: every whole fragment that
// reached the disk plays; only a cut-off tail does not.
struct ChunkRepair {
    enum class Outcome {
        Whole, // nothing was cut off
        Trimmed, // cut after its last whole fragment
        NoAudio, // not one whole fragment: nothing to send
        Unreadable, // not a fragmented MP4 file (or it could not be cut)
    };
    Outcome outcome = Outcome::Unreadable;
    qint64 bytes = 0; // the file's size afterwards
};

// Cuts the file after its last whole fragment, so that it is a complete
// file again. Never throws.
ChunkRepair repairChunk(const QString &path);
// The repaired file can be sent.
inline bool sendable(const ChunkRepair &r)
{
    return r.outcome == ChunkRepair::Outcome::Whole || r.outcome == ChunkRepair::Outcome::Trimmed;
}

// Beside a chunk the host is writing lies "c<idx>.m4a.open", holding what the
// queue's record would hold (session, idx, start, user). It goes once the
// chunk is handed to the queue; left behind, it marks a chunk whose program
// died while writing it.
bool markOpen(const QueuedChunk &chunk);
void unmarkOpen(const QString &chunkPath);

// At start, before the queue looks for chunks of earlier runs: every chunk
// still marked open under `root` is repaired and gets its record, so it is
// queued in order and sent like any other. One with no audio is removed;
// one that cannot be read stays on disk, unsent. Each is logged. Returns
// how many became sendable.
int recoverInterrupted(const QString &root);

} // namespace quillory::app
