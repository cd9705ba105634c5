/*
 * Keeps 16-bit index buffers on the device and carries the restorable ones over a device reset.
 * The factory owns every record and hands out plain pointers, which stay valid until
 * ReleaseIndexBuffer or the factory's end. Around a reset SaveAllForReset moves the indices to
 * system memory and RestoreAll, given a device, puts them back. Between the two a restorable
 * record has no device buffer, so locks and draws get null.
 */
#include "game_engine/render/IndexBuffer.h"

#include <new>

#include "core/memory/MyMem.h"
#include "core/memory/MyPool.h"
#include "game_engine/Engine3dLog.h"

#include <cstring>

#include "core/diagnostics/Log.h"

namespace engine3d {

namespace dev = platform::device;

IndexBuffer::IndexBuffer(std::unique_ptr<dev::IndexBuffer> device, uint32_t id, int32_t count,
                         void* owner, bool restorable)
    : id_(id),
      flags_(kLockGaveMemory | (restorable ? kRestorable : 0u)),
      device_(std::move(device)),
      count_(count),
      triangles_(count / 3),
      owner_(owner) {}

IndexBuffer::~IndexBuffer() = default;

void IndexBuffer::SaveForReset() {
    if ((flags_ & kRestorable) == 0 || device_ == nullptr) {
        return;
    }
    // An earlier copy still waiting for Restore is kept rather than read again.
    if (saved_ == nullptr) {
        uint8_t* data = nullptr;
        if (dev::Succeeded(device_->Lock(0, 0, &data, dev::lock::kReadOnly)) && data != nullptr) {
            saved_ = std::make_unique<uint16_t[]>(static_cast<size_t>(count_));
            std::memcpy(saved_.get(), data, static_cast<size_t>(count_) * 2);
            device_->Unlock();
        } else {
            klog::Error("IndexBuffer", "SaveForReset", "Buffer %u could not be read", id_);
        }
    }
    // The locked pointer belongs to the device buffer freed next, so it must not outlive it.
    locked_ = nullptr;
    device_.reset();
}

void IndexBuffer::Restore(dev::Device* device) {
    if ((flags_ & kRestorable) == 0 || device_ != nullptr || saved_ == nullptr ||
        device == nullptr) {
        return;
    }
    // The new buffer stays local until it is filled. A failure at any step returns with saved_
    // intact, so a later call can try again.
    std::unique_ptr<dev::IndexBuffer> buffer;
    const uint32_t bytes = static_cast<uint32_t>(count_) * 2;
    if (dev::Failed(
            device->CreateIndexBuffer(bytes, 0, dev::fmt::kIndex16, dev::Pool::kManaged, buffer)) ||
        buffer == nullptr) {
        return;
    }
    uint8_t* data = nullptr;
    if (dev::Failed(buffer->Lock(0, 0, &data, 0)) || data == nullptr) {
        return;
    }
    std::memcpy(data, saved_.get(), bytes);
    buffer->Unlock();
    saved_.reset();
    device_ = std::move(buffer);
}

uint16_t* IndexBuffer::LockRange(uint32_t offset, uint32_t flags) {
    if (device_ == nullptr) {
        return nullptr;
    }
    uint8_t* data = nullptr;
    // The lock runs from the byte offset to the buffer's end. kLockGaveMemory records whether the
    // latest attempt succeeded, and a failed one also clears locked_.
    const bool ok =
        dev::Succeeded(device_->Lock(offset, device_->GetLength() - offset, &data, flags)) &&
        data != nullptr;
    flags_ = ok ? (flags_ | kLockGaveMemory) : (flags_ & ~kLockGaveMemory);
    locked_ = ok ? reinterpret_cast<uint16_t*>(data) : nullptr;
    return locked_;
}

uint16_t* IndexBuffer::Lock() {
    return LockRange(0, 0);
}

uint16_t* IndexBuffer::LockFrom(int32_t firstIndex) {
    if (firstIndex < 0 || firstIndex > count_) {
        klog::Error("IndexBuffer", "LockFrom", "First index %d outside %d indices", firstIndex,
                    count_);
        return nullptr;
    }
    // Offsets are in bytes, two per index: first index 6 locks from byte 12.
    return LockRange(static_cast<uint32_t>(firstIndex) * 2, 0);
}

uint16_t* IndexBuffer::LockReadOnly() {
    // A lock already held is reused as it is, so after LockFrom the pointer starts at that call's
    // first index, not at index 0.
    if (locked_ == nullptr) {
        LockRange(0, dev::lock::kReadOnly);
    }
    return locked_;
}

void IndexBuffer::Unlock() {
    if (locked_ != nullptr && device_ != nullptr) {
        device_->Unlock();
    }
    locked_ = nullptr;
}

// Ends a lock the writer left open, since the device must not draw from a locked buffer. Null
// while the device buffer is released.
dev::IndexBuffer* IndexBuffer::GetForDraw() {
    if (locked_ != nullptr) {
        Unlock();
    }
    return device_.get();
}

IndexBuffer* IndexBufferFactory::CreateIndexBuffer(const uint16_t* indices, int32_t count,
                                                   void* owner, bool restorable) {
    if (device_ == nullptr || count <= 0) {
        return nullptr;
    }
    std::unique_ptr<dev::IndexBuffer> buffer;
    const uint32_t bytes = static_cast<uint32_t>(count) * 2;
    // Restorable buffers are managed and readable because SaveForReset reads them back. The others
    // are write-only in the default pool, so their contents cannot be recovered after a reset.
    const dev::HResult hr =
        restorable
            ? device_->CreateIndexBuffer(bytes, 0, dev::fmt::kIndex16, dev::Pool::kManaged, buffer)
            : device_->CreateIndexBuffer(bytes, dev::usage::kWriteOnly, dev::fmt::kIndex16,
                                         dev::Pool::kDefault, buffer);
    if (dev::Failed(hr) || buffer == nullptr) {
        Engine3dLog(
            "IndexBufferFactory::CreateIndexBuffer: Failed to create index buffer! Count: %d : "
            "%s : %d\n",
            count, "indexbuffer.cpp", __LINE__);
        return nullptr;
    }
    // Without source indices the contents are undefined until the caller locks and fills the
    // buffer.
    if (indices != nullptr) {
        uint8_t* data = nullptr;
        if (dev::Failed(buffer->Lock(0, 0, &data, 0)) || data == nullptr) {
            return nullptr;
        }
        std::memcpy(data, indices, bytes);
        buffer->Unlock();
    }
    // Records come from the memory manager's "IndexBuffer" pool when the
    // engine has one (running it dry is fatal there); else from the heap.
    MyPool* pool = MyMem::Instance() != nullptr ? MyMem::Instance()->pools.get() : nullptr;
    // The record is made only after the device steps have succeeded, so the early returns above
    // leave nothing to undo and use up no id.
    void* memory = pool != nullptr ? pool->AllocIndexBuffer() : ::operator new(sizeof(IndexBuffer));
    auto* record = new (memory) IndexBuffer(std::move(buffer), nextId_++, count, owner, restorable);
    buffers_.push_back(IndexBufferPtr(record, IndexBufferDeleter{pool}));
    return record;
}

void IndexBufferDeleter::operator()(IndexBuffer* buffer) const {
    if (buffer == nullptr) {
        return;
    }
    // The record was built by placement new, so it is destroyed by hand before its memory goes
    // back to the pool or heap that the deleter was given at creation.
    buffer->~IndexBuffer();
    if (pool != nullptr) {
        pool->FreeIndexBuffer(buffer);
    } else {
        ::operator delete(buffer);
    }
}

void IndexBufferFactory::ReleaseIndexBuffer(IndexBuffer* buffer) {
    // Erasing the list node destroys the record and its device buffer. A pointer that is not in
    // the list, null included, changes nothing.
    buffers_.remove_if([buffer](const auto& b) { return b.get() == buffer; });
}

void IndexBufferFactory::RestoreAll() {
    for (auto& buffer : buffers_) {
        buffer->Restore(device_);
    }
}

void IndexBufferFactory::SaveAllForReset() {
    for (auto& buffer : buffers_) {
        buffer->SaveForReset();
    }
}

}  // namespace engine3d
