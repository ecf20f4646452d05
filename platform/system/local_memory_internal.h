// Local memory's part of the layer's record (layer_record.h): the limit
// tests set on the blocks to be had. For local_memory.cpp and the record.
#pragma once

namespace local_memory {

struct State {
    int allowedAllocations = -1;  // negative: no limit
};

}  // namespace local_memory
