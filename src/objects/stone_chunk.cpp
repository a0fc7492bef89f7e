/*
 * Passes the stone debris settings to the shared chunkRecord; the static counter steps on each
 * call: stone_chunk0, then stone_chunk1.
 */
#include "objects/stone_chunk.h"

#include "objects/chunk_record.h"

namespace objects {

nlohmann::json newStoneChunk() {
    static int count = 0;
    return chunkRecord({"stone_chunk" + std::to_string(count++),
                        kStoneChunkPicture,
                        5,
                        {161, 156, 151},
                        {75, 73, 70}});
}

}  // namespace objects
