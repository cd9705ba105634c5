#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

// Bump allocator over page blocks obtained from the system.  Nothing is freed
// one by one; the blocks go back only through ReleaseAll.
class PageArena {
public:
    struct Block {
        uint8_t* base;
        size_t size;
    };

    PageArena(size_t firstBlockPages, size_t laterBlockPages);
    ~PageArena();
    PageArena(const PageArena&) = delete;
    PageArena& operator=(const PageArena&) = delete;

    // n bytes from the current block or a new one; null when the system
    // refuses a new block.
    void* Allocate(size_t n);
    void ReleaseAll();

    const std::vector<Block>& Blocks() const { return blocks_; }
    size_t BytesLeftInBlock() const { return static_cast<size_t>(blockEnd_ - next_); }

    static constexpr size_t kPageSize = 4096;

private:
    std::vector<Block> blocks_;
    uint8_t* next_ = nullptr;
    uint8_t* blockEnd_ = nullptr;
    size_t firstBlockPages_;
    size_t laterBlockPages_;
};

// Standard-library allocator over a PageArena (for node containers whose
// nodes are dropped all at once).
template <typename T>
class PageArenaAllocator {
public:
    using value_type = T;
    explicit PageArenaAllocator(PageArena* arena) : arena_(arena) {}
    template <typename U>
    PageArenaAllocator(const PageArenaAllocator<U>& other) : arena_(other.arena_) {}

    T* allocate(size_t n) {
        const size_t bytes = (n * sizeof(T) + alignof(T) - 1) / alignof(T) * alignof(T);
        void* memory = arena_->Allocate(bytes);
        if (memory == nullptr) {
            throw std::bad_alloc();
        }
        return static_cast<T*>(memory);
    }
    void deallocate(T*, size_t) {}

    template <typename U>
    bool operator==(const PageArenaAllocator<U>& other) const {
        return arena_ == other.arena_;
    }

    PageArena* arena_;
};
