/*
 * Lays out one zeroed block as marker, ring storage and marker, and prints log lines into the
 * storage at a moving cursor. The storage pointers are set only once the allocation has succeeded,
 * so a null storage_ is what Write and SetCursorOffset test before touching memory. The cursor
 * returns to the front when little room is left, when a line does not fit, or when it reaches the
 * end.
 */
#include "core/diagnostics/MemoryLogDevice.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

#include "core/GameClock.h"
#include "platform/os/Clock.h"

MemoryLogDevice::MemoryLogDevice(const LogDeviceProperties& properties) {
    capacity_ = kDefaultCapacity;
    auto length = properties.find("storagelength");
    if (length != properties.end()) {
        // Base from the prefix (0x hexadecimal, 0 octal, else decimal);
        // parsing stops at the first character that does not fit.
        capacity_ = static_cast<uint32_t>(std::strtoul(length->second.c_str(), nullptr, 0));
    }
    // The 150 extra bytes are 75 on each side of the storage: a zero, a 72-character marker and
    // two zeros.
    const size_t blockSize = static_cast<size_t>(capacity_) + 150;
    block_.reset(new (std::nothrow) char[blockSize]);
    if (!block_) {
        return;
    }
    std::memset(block_.get(), 0, blockSize);
    std::memcpy(block_.get() + 1, kBeginMarker, 72);
    storage_ = block_.get() + kStorageOffset;
    storageEnd_ = storage_ + capacity_;
    std::memcpy(storageEnd_ + 1, kEndMarker, 72);
    cursor_ = storage_;
}

void MemoryLogDevice::SetCursorOffset(uint32_t offset) {
    if (storage_ != nullptr && offset <= capacity_) {
        cursor_ = storage_ + offset;
    }
}

void MemoryLogDevice::Write(const LogMessage& message) {
    if (storage_ == nullptr) {
        return;
    }
    // With 499 bytes left the line starts at the front; with 500 it is still tried here.
    if (static_cast<size_t>(storageEnd_ - cursor_) < kMinimumRoom) {
        cursor_ = storage_;
    }
    if (showTime) {
        const uint32_t second = GameClock::Get()->wallSeconds;
        // The stamp is rebuilt only when the second changes. It is emptied first, so a failed
        // local-time lookup leaves an empty field, not an old time.
        if (second != cachedSecond_) {
            cachedSecond_ = second;
            std::tm local{};
            timeStamp_[0] = '\0';
            if (platform::os::GetLocalTime(second, local)) {
                std::strftime(timeStamp_, sizeof(timeStamp_),
                              showDate ? "%m/%d/%Y %H:%M:%S" : "%H:%M:%S", &local);
            }
        }
    }
    const size_t room = static_cast<size_t>(storageEnd_ - cursor_);
    int written;
    if (showTime) {
        written = std::snprintf(cursor_, room, "%s, %s, %s, %s, %s\n%c", message.levelName.c_str(),
                                timeStamp_, message.category.c_str(), message.source.c_str(),
                                message.text.c_str(), 0);
    } else {
        written = std::snprintf(cursor_, room, "%s, %s, %s, %s\n%c", message.levelName.c_str(),
                                message.category.c_str(), message.source.c_str(),
                                message.text.c_str(), 0);
    }
    // The line ends with its own zero byte, so a line of exactly `room`
    // characters fits even though the formatter's terminator replaces it.
    if (written < 0 || static_cast<size_t>(written) > room) {
        // The cut text stays at the end of the storage, and the next line starts at the front.
        cursor_ = storage_;
        return;
    }
    cursor_ += written;
    if (cursor_ >= storageEnd_) {
        cursor_ = storage_;
    }
}
