#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "game_engine/EngineHandle.h"
#include "platform/device/Device.h"

class MyMem;

namespace engine3d {

class RenderOptions;
class VertexBufferManager;

// Stride and device vertex format of an engine vertex format number (0 for
// formats that are not drawn from buffers).
uint32_t VertexFormatStride(int format);
uint32_t VertexFormatFvf(int format);

// A device vertex buffer of the shared cache, keyed by format and size.
struct VertexBlock {
    int format = 0;
    uint32_t size = 0;
    std::unique_ptr<platform::device::VertexBuffer> buffer;
    class VertexBuffer* user = nullptr;
};

// Numbered vertices kept in system memory; the device copy is a buffer of its
// own (dynamic buffers) or a block borrowed from the manager's cache.
class VertexBuffer {
public:
    static constexpr uint16_t kOwnBuffer = 0x1, kHoldsBlock = 0x2, kLivenessMask = 0x7C,
                              kAlive = 0x34, kDestroyed = 0x80;

    VertexBuffer(VertexBufferManager& manager, int32_t id, int format, uint32_t count);
    ~VertexBuffer();
    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;

    [[nodiscard]] bool MakeDeviceBuffer();
    void ReleaseDeviceBuffer();
    // Pointer to the device copy from a vertex on, or null.
    uint8_t* Lock(uint32_t firstVertex);
    void Unlock();

    int32_t GetId() const { return id_; }
    EngineHandle& GetHandle() { return handle_; }
    uint16_t GetFlags() const { return flags_; }
    int GetFormat() const { return format_; }
    uint32_t GetStride() const { return stride_; }
    uint32_t GetFvf() const { return fvf_; }
    uint32_t GetVertexCount() const { return count_; }
    uint32_t GetVerticesUsed() const { return used_; }
    // A shared buffer refilled per draw: the vertices its next draw takes.
    void SetVerticesUsed(uint32_t n) { used_ = n < count_ ? n : count_; }
    int32_t GetLastUsedFrame() const { return lastUsedFrame_; }
    void SetLastUsedFrame(int32_t frame) { lastUsedFrame_ = frame; }
    uint8_t* GetSystemCopy() { return system_.data(); }
    platform::device::VertexBuffer* GetDeviceBuffer() const { return device_; }
    VertexBlock* GetBlock() const { return block_; }
    // Test hook: marks the record as a destroyed one would be.
    void MarkDestroyedForTest() {
        flags_ = static_cast<uint16_t>((flags_ & ~kLivenessMask) | kDestroyed);
    }

private:
    friend class VertexBufferManager;
    bool IsAlive() const { return (flags_ & kLivenessMask) == kAlive; }

    EngineHandle handle_;
    VertexBufferManager& manager_;
    uint16_t flags_ = kAlive;
    int32_t id_;
    int32_t lastUsedFrame_ = 0;
    uint32_t count_, used_, stride_;
    std::vector<uint8_t> system_;
    uint32_t fvf_;
    platform::device::VertexBuffer* device_ = nullptr;
    std::unique_ptr<platform::device::VertexBuffer> own_;
    VertexBlock* block_ = nullptr;
    int format_;
};

class VertexBufferManager {
public:
    static constexpr uint32_t kInitialBudget = 0x800000;
    static constexpr int kIdleFrames = 5;
    // Rounds of AcquireBlock before a draw is given up.
    static constexpr int kMaxAcquireRounds = 8;
    using Key = std::pair<int, uint32_t>;

    explicit VertexBufferManager(RenderOptions* options = nullptr) : options_(options) {}
    ~VertexBufferManager();

    void SetDevice(platform::device::Device* device) { device_ = device; }
    platform::device::Device* GetDevice() const { return device_; }

    VertexBuffer* CreateVertexBuffer(int format, uint32_t count);
    VertexBuffer* CreateDynamicVertexBuffer(int format, uint32_t count);
    void ReleaseVertexBuffer(VertexBuffer* buffer);
    void ReleaseAll();
    void RestoreAll();
    [[nodiscard]] bool AcquireBlock(int format, uint32_t count, VertexBlock*& block);
    bool FreeOldBlocks(int format, uint32_t minSize, uint32_t maxSize, int maxCount);
    // A block given back by its user.
    void ReturnBlock(VertexBlock* block);
    void BeginFrame() { ++frame_; }
    int32_t GetFrame() const { return frame_; }

    // Tests and reports.
    void AddFreeBlock(int format, uint32_t size);
    size_t FreeBlockCount() const { return free_.size(); }
    size_t UsedBlockCount() const { return used_.size(); }
    size_t BufferCount() const { return buffers_.size(); }
    int32_t GetDeviceBytes() const { return deviceBytes_; }
    uint32_t GetByteBudget() const { return budget_; }
    int32_t GetBlocksMade() const { return blocksMade_; }
    VertexBuffer* Find(int32_t id) const;

private:
    friend class VertexBuffer;
    using BlockMap = std::multimap<Key, std::unique_ptr<VertexBlock>>;
    static uint32_t RoundedSize(int format, uint32_t count);

    platform::device::Device* device_ = nullptr;
    RenderOptions* options_;
    int32_t nextId_ = 0;
    // Records from the memory manager when the engine has one (its
    // "VertexBuffer" category), else from the heap.
    struct RecordDeleter {
        MyMem* memory = nullptr;
        void operator()(VertexBuffer* buffer) const;
    };
    std::map<int32_t, std::unique_ptr<VertexBuffer, RecordDeleter>> buffers_;
    BlockMap free_;
    BlockMap used_;
    int32_t deviceBytes_ = 0;
    uint32_t budget_ = kInitialBudget;
    int32_t blocksMade_ = 0;
    int32_t frame_ = 0;
};

}  // namespace engine3d
