/*
 * Passes the wood debris settings to the shared chunkRecord; the static counter steps on each
 * call: wood_chunk0, then wood_chunk1.
 */
#include "objects/wood_chunk.h"

#include "objects/chunk_record.h"

namespace objects {

nlohmann::json newWoodChunk() {
    static int count = 0;
    return chunkRecord({"wood_chunk" + std::to_string(count++),
                        kWoodChunkPicture,
                        4,
                        {121, 91, 65},
                        {69, 54, 37}});
}

}  // namespace objects
