#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine3d {

// Blocks handed out while a mesh system loads, freed all together with the
// list.  The size given at creation is only a hint.
class Allocator {
public:
    explicit Allocator(size_t sizeHint = 0) : sizeHint_(sizeHint) {}
    Allocator(const Allocator&) = delete;
    Allocator& operator=(const Allocator&) = delete;

    // A new zero-filled block of n bytes (0 bytes still appends an entry).
    void* Allocate(size_t n);
    // Loading is over: nothing more is handed out.
    void Seal() { sealed_ = true; }
    bool IsSealed() const { return sealed_; }
    size_t GetBlockCount() const { return blocks_.size(); }
    size_t GetSizeHint() const { return sizeHint_; }

private:
    size_t sizeHint_;
    bool sealed_ = false;
    std::vector<std::unique_ptr<uint8_t[]>> blocks_;
};

}  // namespace engine3d
