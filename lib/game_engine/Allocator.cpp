/*
 * Appends each block to an owning list; a zero-byte request returns null.
 */
#include "game_engine/Allocator.h"

namespace engine3d {

void* Allocator::Allocate(size_t n) {
    blocks_.push_back(n == 0 ? nullptr : std::make_unique<uint8_t[]>(n));
    return blocks_.back().get();
}

}  // namespace engine3d
