#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "platform/device/Device.h"

class MyPool;

namespace engine3d {

// 16-bit indices on the device.  Restorable buffers keep a copy across a
// device reset; the others are remade by their owner.
class IndexBuffer {
public:
    static constexpr uint32_t kLockGaveMemory = 0x1, kRestorable = 0x2;

    IndexBuffer(std::unique_ptr<platform::device::IndexBuffer> device, uint32_t id, int32_t count,
                void* owner, bool restorable);
    ~IndexBuffer();

    void SaveForReset();
    void Restore(platform::device::Device* device);
    uint16_t* Lock();
    uint16_t* LockFrom(int32_t firstIndex);
    uint16_t* LockReadOnly();
    void Unlock();
    // Unlocked device buffer for a draw.
    platform::device::IndexBuffer* GetForDraw();

    uint32_t GetId() const { return id_; }
    uint32_t GetFlags() const { return flags_; }
    int32_t GetIndexCount() const { return count_; }
    int32_t GetTriangleCount() const { return triangles_; }
    // A shared buffer refilled per draw: the triangles its next draw takes.
    void SetTriangleCount(int32_t triangles) { triangles_ = triangles; }
    void* GetOwner() const { return owner_; }
    bool HasSavedCopy() const { return saved_ != nullptr; }
    platform::device::IndexBuffer* GetDeviceBuffer() const { return device_.get(); }

private:
    uint16_t* LockRange(uint32_t offset, uint32_t flags);

    uint32_t id_;
    uint32_t flags_ = 0;
    // Held across a device reset; count_ indices.
    std::unique_ptr<uint16_t[]> saved_;
    std::unique_ptr<platform::device::IndexBuffer> device_;
    uint16_t* locked_ = nullptr;
    int32_t count_;
    int32_t triangles_;
    void* owner_;
};

// The records fit the memory manager's 48-byte "IndexBuffer" pool elements.
static_assert(sizeof(IndexBuffer) <= 48);

// Gives a record back to the pool it came from (the heap without one).
struct IndexBufferDeleter {
    MyPool* pool = nullptr;
    void operator()(IndexBuffer* buffer) const;
};
using IndexBufferPtr = std::unique_ptr<IndexBuffer, IndexBufferDeleter>;

class IndexBufferFactory {
public:
    void SetDevice(platform::device::Device* device) { device_ = device; }
    IndexBuffer* CreateIndexBuffer(const uint16_t* indices, int32_t count, void* owner,
                                   bool restorable);
    void ReleaseIndexBuffer(IndexBuffer* buffer);
    void RestoreAll();
    // Every buffer's SaveForReset (the facade's device-loss step).
    void SaveAllForReset();
    size_t Count() const { return buffers_.size(); }

private:
    platform::device::Device* device_ = nullptr;
    std::list<IndexBufferPtr> buffers_;
    uint32_t nextId_ = 0;
};

}  // namespace engine3d
