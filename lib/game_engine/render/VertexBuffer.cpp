/*
 * Keeps numbered vertices in system memory and gives them device memory on demand. A dynamic
 * buffer owns its device buffer; any other borrows a page-rounded block that the manager moves
 * between a used map and a free map. Lock makes a missing device copy, and releasing a borrowed
 * one puts its block back for another buffer of that format. Both kinds count towards one byte
 * total, which AcquireBlock weighs against a budget that grows when nothing idle can be freed.
 */
#include "game_engine/render/VertexBuffer.h"

#include <cstring>

#include "core/diagnostics/CrashFilter.h"
#include "core/diagnostics/ExecutionTrace.h"
#include "core/diagnostics/Log.h"
#include "core/memory/MyMem.h"
#include "game_engine/render/RenderSeams.h"

namespace engine3d {

namespace dev = platform::device;

namespace {
struct FormatRow {
    int format;
    uint32_t stride;
    uint32_t fvf;
};
// Strides must equal the sizes of the drawable structs in VertexKinds.h, since pools copy those
// structs straight into the system copy. Formats 5 and 14 have no row, so their stride is 0.
constexpr FormatRow kFormats[] = {
    {1, 24, 0x142}, {2, 32, 0x112}, {3, 20, 0x102}, {4, 12, 0x2}, {6, 40, 0x212},
};
const FormatRow* FindFormat(int format) {
    for (const FormatRow& row : kFormats) {
        if (row.format == format) {
            return &row;
        }
    }
    return nullptr;
}
// Rounds up to a multiple of 4096: 1 gives 4096, 4097 gives 8192, and 0 stays 0, which callers
// treat as nothing to allocate.
uint32_t RoundToPage(uint32_t bytes) {
    return (bytes + 4095u) & ~4095u;
}
}  // namespace

uint32_t VertexFormatStride(int format) {
    const FormatRow* row = FindFormat(format);
    return row != nullptr ? row->stride : 0;
}

uint32_t VertexFormatFvf(int format) {
    const FormatRow* row = FindFormat(format);
    return row != nullptr ? row->fvf : 0;
}

// The system copy starts zero-filled at stride times count bytes, and is empty for a format
// without a row. No device memory is taken here.
VertexBuffer::VertexBuffer(VertexBufferManager& manager, int32_t id, int format, uint32_t count)
    : manager_(manager),
      id_(id),
      count_(count),
      used_(count),
      stride_(VertexFormatStride(format)),
      system_(static_cast<size_t>(VertexFormatStride(format)) * count),
      fvf_(VertexFormatFvf(format)),
      format_(format) {
    handle_.Install(this, HandleTag::VertexBuffer);
}

// The device copy has to go while the liveness bits still read alive, because ReleaseDeviceBuffer
// raises a fatal error for a borrowed block on a dead record.
VertexBuffer::~VertexBuffer() {
    handle_.Release();
    ReleaseDeviceBuffer();
    flags_ = static_cast<uint16_t>((flags_ & ~kLivenessMask) | kDestroyed);
}

// Call only while device_ is null: a second call on an owned buffer would add its size to the byte
// total again. The owned path leaves the new buffer unfilled; the borrowed path copies the system
// vertices in.
bool VertexBuffer::MakeDeviceBuffer() {
    dev::Device* device = manager_.device_;
    if (device == nullptr) {
        return false;
    }
    if ((flags_ & kOwnBuffer) != 0) {
        const uint32_t size = RoundToPage(stride_ * count_);
        std::unique_ptr<dev::VertexBuffer> buffer;
        if (size == 0 ||
            dev::Failed(device->CreateVertexBuffer(size,
                                                   dev::usage::kWriteOnly | dev::usage::kDynamic,
                                                   fvf_, dev::Pool::kDefault, buffer)) ||
            buffer == nullptr) {
            return false;
        }
        own_ = std::move(buffer);
        device_ = own_.get();
        manager_.deviceBytes_ += static_cast<int32_t>(size);
        return true;
    }
    VertexBlock* block = nullptr;
    if (!manager_.AcquireBlock(format_, count_, block)) {
        return false;
    }
    flags_ |= kHoldsBlock;
    block->user = this;
    block_ = block;
    device_ = block->buffer.get();
    uint8_t* data = nullptr;
    if (dev::Failed(device_->Lock(0, 0, &data, 0))) {
        // Cleared first so that the ReleaseDeviceBuffer call below, which reaches this same buffer
        // through block->user, returns at once and the block is given back just once.
        device_ = nullptr;
        if (!IsAlive()) {
            RaiseFatalError("REF109302");
        }
        ExecutionTrace::Point(0xE010);
        if (block->user != nullptr) {
            VertexBuffer* user = block->user;
            block->user = nullptr;
            user->ReleaseDeviceBuffer();
            manager_.ReturnBlock(block);
        }
        block_ = nullptr;
        flags_ &= static_cast<uint16_t>(~kHoldsBlock);
        return false;
    }
    if (data == nullptr) {
        device_->Unlock();
        RaiseFatalErrorFormatted("REF109303 Instance=0x%p DXVB=0x%p mVC=%u mVU=%u mVS=%u",
                                 static_cast<void*>(this), static_cast<void*>(device_), count_,
                                 used_, stride_);
    }
    // used_ never exceeds count_, and the block holds at least count_ vertices, so the copy fits
    // both sides.
    std::memcpy(data, system_.data(), static_cast<size_t>(stride_) * used_);
    device_->Unlock();
    return true;
}

void VertexBuffer::ReleaseDeviceBuffer() {
    ExecutionTrace::Point(0xE000, this);
    if (device_ == nullptr) {
        return;
    }
    if ((flags_ & kOwnBuffer) != 0) {
        // Recomputes the size added in MakeDeviceBuffer; the two match because stride and count
        // stay fixed after construction.
        manager_.deviceBytes_ -= static_cast<int32_t>(RoundToPage(stride_ * count_));
        own_.reset();
        device_ = nullptr;
        return;
    }
    device_ = nullptr;
    if (!IsAlive()) {
        RaiseFatalErrorFormatted("REF109300 Instance=0x%p Flags=0x%x", static_cast<void*>(this),
                                 static_cast<unsigned>(flags_));
    }
    if ((flags_ & kHoldsBlock) != 0) {
        ExecutionTrace::Point(0xE010);
        // The byte total is left alone here, as the block still exists and merely changes maps.
        if (block_ != nullptr && block_->user != nullptr) {
            block_->user = nullptr;
            manager_.ReturnBlock(block_);
        }
        block_ = nullptr;
        flags_ &= static_cast<uint16_t>(~kHoldsBlock);
    }
}

// Null means no device copy could be made, the start lies beyond count_, or the device refused the
// lock.
uint8_t* VertexBuffer::Lock(uint32_t firstVertex) {
    if (device_ == nullptr && !MakeDeviceBuffer()) {
        return nullptr;
    }
    if (firstVertex > count_) {
        klog::Error("VertexBuffer", "Lock", "First vertex %u beyond %u vertices", firstVertex,
                    count_);
        return nullptr;
    }
    // The lock runs to the end of the device buffer, not of the vertices: with stride 24, vertex
    // 10 and a 4096-byte buffer it covers 3856 bytes from offset 240.
    const uint32_t offset = firstVertex * stride_;
    uint8_t* data = nullptr;
    if (dev::Failed(
            device_->Lock(offset, device_->GetLength() - offset, &data, dev::lock::kNoOverwrite))) {
        return nullptr;
    }
    return data;
}

void VertexBuffer::Unlock() {
    if (device_ != nullptr) {
        device_->Unlock();
    }
}

// Members die in reverse order of declaration, so without the explicit clear both block maps would
// be gone when the buffers' destructors call ReturnBlock.
VertexBufferManager::~VertexBufferManager() {
    // Buffers give their blocks back before the blocks go.
    buffers_.clear();
}

// For example, 500 vertices of format 3 need 10000 bytes and round to 12288.
uint32_t VertexBufferManager::RoundedSize(int format, uint32_t count) {
    return RoundToPage(VertexFormatStride(format) * count);
}

// Ids start at 1 and count up per manager. The manager owns the record; the returned pointer is
// valid until ReleaseVertexBuffer or the manager's end.
VertexBuffer* VertexBufferManager::CreateVertexBuffer(int format, uint32_t count) {
    const int32_t id = ++nextId_;
    MyMem* memory = MyMem::Instance();
    VertexBuffer* raw = memory != nullptr ? memory->New<VertexBuffer>(memkind::Vertexbuffer, *this,
                                                                      id, format, count)
                                          : new VertexBuffer(*this, id, format, count);
    buffers_.emplace(id, std::unique_ptr<VertexBuffer, RecordDeleter>(raw, RecordDeleter{memory}));
    return raw;
}

// The deleter carries the allocator chosen at creation, so a record is freed the way it was made.
void VertexBufferManager::RecordDeleter::operator()(VertexBuffer* buffer) const {
    if (memory != nullptr) {
        memory->Delete(buffer);
    } else {
        delete buffer;
    }
}

VertexBuffer* VertexBufferManager::CreateDynamicVertexBuffer(int format, uint32_t count) {
    VertexBuffer* buffer = CreateVertexBuffer(format, count);
    // Must precede MakeDeviceBuffer, which would otherwise borrow a cache block. If that call
    // fails the buffer is still returned, and a later Lock or RestoreAll tries again.
    buffer->flags_ |= VertexBuffer::kOwnBuffer;
    if (!buffer->MakeDeviceBuffer()) {
        klog::Error("VertexBufferManager", "CreateDynamicVertexBuffer",
                    "No device buffer for %u vertices of format %d", count, format);
    }
    return buffer;
}

// The id is read from the record before the lookup, so the pointer must be null or still live.
// Comparing pointers rejects a buffer of another manager that happens to have the same id.
void VertexBufferManager::ReleaseVertexBuffer(VertexBuffer* buffer) {
    if (buffer == nullptr) {
        return;
    }
    auto it = buffers_.find(buffer->GetId());
    if (it == buffers_.end() || it->second.get() != buffer) {
        return;
    }
    // Destruction gives the block back to the free map before the record goes.
    buffers_.erase(it);
}

// Drops the device memory but keeps the records and their system copies. Releasing the buffers
// first moves their blocks into the free map, where the second loop can uncount them before they
// are destroyed.
void VertexBufferManager::ReleaseAll() {
    ExecutionTrace::Point(0xE020);
    for (auto& [id, buffer] : buffers_) {
        ExecutionTrace::Point(0xE021, buffer.get());
        buffer->ReleaseDeviceBuffer();
    }
    for (auto& [key, block] : free_) {
        deviceBytes_ -= static_cast<int32_t>(block->size);
    }
    free_.clear();
    blocksMade_ = 0;
}

// Remakes owned buffers only, and without their contents. Buffers that borrow get a block and
// their vertices again when MakeDeviceBuffer next runs for them.
void VertexBufferManager::RestoreAll() {
    for (auto& [id, buffer] : buffers_) {
        if ((buffer->flags_ & VertexBuffer::kOwnBuffer) == 0) {
            continue;
        }
        buffer->lastUsedFrame_ = frame_;
        if (buffer->device_ == nullptr && !buffer->MakeDeviceBuffer()) {
            klog::Error("VertexBufferManager", "RestoreAll", "Buffer %d not restored", id);
        }
    }
}

// Searches by pointer because several blocks can share a key. Moving the map node leaves the
// VertexBlock at its address, and a block not in the used map is ignored.
void VertexBufferManager::ReturnBlock(VertexBlock* block) {
    for (auto it = used_.begin(); it != used_.end(); ++it) {
        if (it->second.get() == block) {
            auto node = used_.extract(it);
            free_.insert(std::move(node));
            return;
        }
    }
}

// Hands out a block already listed as used but with no user; the caller must set it, since
// FreeOldBlocks passes over blocks without one.
bool VertexBufferManager::AcquireBlock(int format, uint32_t count, VertexBlock*& block) {
    const uint32_t size = RoundedSize(format, count);
    if (size == 0 || device_ == nullptr) {
        return false;
    }
    for (int round = 0; round < kMaxAcquireRounds; ++round) {
        // Finds the smallest free block that is big enough, then accepts it only if the surplus is
        // under a quarter of the block. A request for 16384 takes a 20480 block (4096 < 5120), but
        // one for 12288 refuses a 16384 block (4096 is not below 4096).
        auto it = free_.lower_bound({format, size});
        if (it != free_.end() && it->first.first == format &&
            it->first.second - size < it->first.second / 4) {
            block = it->second.get();
            used_.insert(free_.extract(it));
            return true;
        }
        if (static_cast<uint32_t>(deviceBytes_) < budget_) {
            // Past half the budget, reuse is tried before creation. Blocks up to a quarter larger
            // than the request always pass the fit test above, so the next round can take one.
            if (static_cast<uint32_t>(deviceBytes_) > budget_ / 2 &&
                FreeOldBlocks(format, size, size + size / 4, 3)) {
                continue;
            }
            const bool managed = options_ != nullptr && options_->UseManagedVertexBuffers();
            std::unique_ptr<dev::VertexBuffer> buffer;
            if (dev::Succeeded(device_->CreateVertexBuffer(
                    size, dev::usage::kWriteOnly, VertexFormatFvf(format),
                    managed ? dev::Pool::kManaged : dev::Pool::kDefault, buffer)) &&
                buffer != nullptr) {
                deviceBytes_ += static_cast<int32_t>(size);
                ++blocksMade_;
                auto made = std::make_unique<VertexBlock>();
                made->format = format;
                made->size = size;
                made->buffer = std::move(buffer);
                block = made.get();
                used_.emplace(Key{format, size}, std::move(made));
                return true;
            }
        }
        // Reached when over budget or when creation failed. Freed blocks keep counting towards the
        // total, so if none of them fits, later rounds run out of idle ones and raise the budget
        // instead.
        if (!FreeOldBlocks(format, size, UINT32_MAX, 3)) {
            budget_ += 2 * size;
        }
    }
    klog::Error("VertexBufferManager", "AcquireBlock",
                "No block of %u bytes for format %d after %d rounds; the draw is skipped", size,
                format, kMaxAcquireRounds);
    return false;
}

// Returns whether anything was released. Keys compare by format first, so the walk stays within
// one format.
bool VertexBufferManager::FreeOldBlocks(int format, uint32_t minSize, uint32_t maxSize,
                                        int maxCount) {
    std::vector<VertexBuffer*> collected;
    for (auto it = used_.lower_bound({format, minSize});
         it != used_.end() && it->first <= Key{format, maxSize} &&
         static_cast<int>(collected.size()) < maxCount;
         ++it) {
        VertexBuffer* user = it->second->user;
        // At frame 12 a buffer last used in frame 7 is idle. The last-used frame starts at 0, so a
        // buffer nobody marks counts as idle from frame 5.
        if (user != nullptr && frame_ - user->lastUsedFrame_ >= kIdleFrames) {
            collected.push_back(user);
        }
    }
    // Released only after the walk, because each release takes a node out of used_ and would
    // invalidate its iterator.
    for (auto it = collected.rbegin(); it != collected.rend(); ++it) {
        (*it)->ReleaseDeviceBuffer();
    }
    return !collected.empty();
}

// Counts towards the byte total but not towards blocksMade_; a failed creation adds nothing.
void VertexBufferManager::AddFreeBlock(int format, uint32_t size) {
    if (device_ == nullptr) {
        return;
    }
    auto block = std::make_unique<VertexBlock>();
    block->format = format;
    block->size = size;
    if (dev::Failed(device_->CreateVertexBuffer(size, dev::usage::kWriteOnly,
                                                VertexFormatFvf(format), dev::Pool::kDefault,
                                                block->buffer))) {
        return;
    }
    deviceBytes_ += static_cast<int32_t>(size);
    free_.emplace(Key{format, size}, std::move(block));
}

VertexBuffer* VertexBufferManager::Find(int32_t id) const {
    auto it = buffers_.find(id);
    return it == buffers_.end() ? nullptr : it->second.get();
}

}  // namespace engine3d
