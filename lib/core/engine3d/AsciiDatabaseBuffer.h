#pragma once
#include <cstddef>
#include <cstdint>

class MyMem;

namespace engine3d {

// A growable byte buffer of the engine's ascii databases, taken from the
// engine memory manager in its "AsciiDatabase" category (or from the heap
// while the engine has made no memory manager).  New bytes are zero.
class AsciiDatabaseBuffer {
public:
    // Larger buffers are refused (the manager counts sizes in 32 bits).
    static constexpr size_t kMaxSize = 0x7FFFFFF0u;

    AsciiDatabaseBuffer() = default;
    ~AsciiDatabaseBuffer();
    AsciiDatabaseBuffer(const AsciiDatabaseBuffer&) = delete;
    AsciiDatabaseBuffer& operator=(const AsciiDatabaseBuffer&) = delete;

    // Sets the size, keeping the first bytes; false (nothing changed) past kMaxSize.
    bool Resize(size_t size);
    // Replaces the contents with a copy of size bytes.
    bool Assign(const void* data, size_t size);
    void Release();

    uint8_t* Data() { return data_; }
    const uint8_t* Data() const { return data_; }
    size_t Size() const { return size_; }
    // True when the bytes came from the engine memory manager.
    bool IsFromEngineMemory() const { return owner_ != nullptr; }

private:
    uint8_t* Allocate(size_t bytes);
    void Free(uint8_t* bytes);

    uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
    MyMem* owner_ = nullptr;
};

}  // namespace engine3d
