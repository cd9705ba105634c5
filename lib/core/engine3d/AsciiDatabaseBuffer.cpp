/*
 * Holds one block of bytes and remembers in owner_ which allocator supplied it, so that the block
 * is returned there even if a memory manager appears later. Size and capacity are separate:
 * shrinking keeps the block, and growing within the capacity reuses it.
 */
#include "core/engine3d/AsciiDatabaseBuffer.h"

#include <cstring>

#include "core/memory/MyMem.h"

namespace engine3d {

AsciiDatabaseBuffer::~AsciiDatabaseBuffer() {
    Release();
}

// Overwrites owner_, so a caller still holding an older block must save its owner first.
uint8_t* AsciiDatabaseBuffer::Allocate(size_t bytes) {
    if (MyMem* memory = MyMem::Instance()) {
        owner_ = memory;
        return static_cast<uint8_t*>(
            memory->AllocZeroed(static_cast<int32_t>(bytes), memkind::AsciiDatabase));
    }
    owner_ = nullptr;
    return new uint8_t[bytes]();
}

void AsciiDatabaseBuffer::Free(uint8_t* bytes) {
    if (bytes == nullptr) {
        return;
    }
    if (owner_ != nullptr) {
        owner_->Free(bytes);
    } else {
        delete[] bytes;
    }
}

void AsciiDatabaseBuffer::Release() {
    Free(data_);
    data_ = nullptr;
    size_ = 0;
    capacity_ = 0;
    owner_ = nullptr;
}

bool AsciiDatabaseBuffer::Resize(size_t size) {
    if (size > kMaxSize) {
        return false;
    }
    if (size <= capacity_) {
        // After a shrink these bytes may hold old contents.
        if (size > size_) {
            std::memset(data_ + size_, 0, size - size_);
        }
        size_ = size;
        return true;
    }
    // Grows by half again at least, so that appending stays cheap.
    size_t capacity = capacity_ + capacity_ / 2;
    // A capacity of 100 grows to 150 for a size of 101, but straight to 400 for 400.
    if (capacity < size || capacity > kMaxSize) {
        capacity = size;
    }
    MyMem* previousOwner = owner_;
    uint8_t* previous = data_;
    uint8_t* grown = Allocate(capacity);
    if (previous != nullptr && size_ > 0) {
        std::memcpy(grown, previous, size_);
    }
    MyMem* newOwner = owner_;
    // Free goes by owner_, so the old block's owner is put back while that block is freed.
    owner_ = previousOwner;
    Free(previous);
    owner_ = newOwner;
    data_ = grown;
    size_ = size;
    capacity_ = capacity;
    return true;
}

bool AsciiDatabaseBuffer::Assign(const void* data, size_t size) {
    if (size > kMaxSize) {
        return false;
    }
    // The old block goes first, so data must not point into this buffer. Size 0 leaves no block
    // and a null Data().
    Release();
    if (!Resize(size)) {
        return false;
    }
    if (size > 0) {
        std::memcpy(data_, data, size);
    }
    return true;
}

}  // namespace engine3d
