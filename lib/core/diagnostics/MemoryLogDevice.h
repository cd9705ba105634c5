#pragma once
#include <cstdint>
#include <memory>

#include "core/diagnostics/Log.h"

// Type 8000: keeps the most recent lines in a ring buffer of "storagelength"
// bytes (default 4,194,304) between two marker texts.  Each line is
//   level, time, category, source, text "\n" "\0"
// (the time only while showTime is set), and a new line starts at the
// beginning of the storage when fewer than 500 bytes are left.
class MemoryLogDevice : public LogDevice {
public:
    explicit MemoryLogDevice(const LogDeviceProperties& properties);
    void Write(const LogMessage& message) override;

    uint32_t GetCapacity() const { return capacity_; }
    // The whole block: markers and storage (capacity + 150 bytes); null when
    // it could not be allocated.
    const char* GetBlock() const { return block_.get(); }
    const char* GetStorage() const { return storage_; }
    uint32_t GetCursorOffset() const { return static_cast<uint32_t>(cursor_ - storage_); }
    // Moves the write cursor (tests and post-mortem tools).
    void SetCursorOffset(uint32_t offset);

    static constexpr uint32_t kDefaultCapacity = 4194304;
    static constexpr uint32_t kMinimumRoom = 500;
    static constexpr uint32_t kStorageOffset = 75;
    static constexpr const char* kBeginMarker =
        "====================MEMORY LOG DEVICE STORAGE BEGINS====================";
    static constexpr const char* kEndMarker =
        "=====================MEMORY LOG DEVICE STORAGE ENDS=====================";

private:
    uint32_t capacity_ = 0;
    std::unique_ptr<char[]> block_;
    char* storage_ = nullptr;
    char* storageEnd_ = nullptr;
    char* cursor_ = nullptr;
    uint32_t cachedSecond_ = 0;
    char timeStamp_[128] = {};
};
