/*
 * Builds, fills and retires the reference-counted packets, and packs several items into one group
 * packet. A new packet carries one reference; when Release drops the last one, OnLastRelease
 * decides whether the packet goes back to its manager or is destroyed. Pooled and wrapped packets
 * register with their manager on construction and unregister in the destructor, unless Detach has
 * cleared the manager pointer in between. CreateLogicalPacket picks a buffer class by size and
 * leaves the copying to FillLogicalPacket.
 */
#include "udp/LogicalPacket.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/FileLocal.h"
#include "udp/UdpManager.h"
#include "udp/UdpPacketFormat.h"

void LogicalPacket::Release() {
    // The count is a plain int, so two threads must not change it at once. OnLastRelease may
    // destroy the object, so no member may be touched after it.
    if (--mRefCount == 0) {
        OnLastRelease();
    }
}

SimpleLogicalPacket::SimpleLogicalPacket(int size)
    : mData(std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(size > 0 ? size : 1))),
      mLength(size) {}

SimpleLogicalPacket::~SimpleLogicalPacket() = default;

PooledLogicalPacket::PooledLogicalPacket(UdpManager* manager, int capacity)
    : mOwnBuffer(std::make_unique_for_overwrite<uint8_t[]>(
          static_cast<size_t>(capacity > 0 ? capacity : 1))),
      mData(mOwnBuffer.get()),
      mCapacity(capacity),
      mManager(manager) {
    if (mManager != nullptr) {
        mManager->RegisterPooledPacket(this);
    }
}

PooledLogicalPacket::PooledLogicalPacket(UdpManager* manager, int capacity, uint8_t* buffer,
                                         Block* block)
    : mData(buffer), mCapacity(capacity), mManager(manager), mBlock(block) {
    // Destroy lowers this count again, and the packet that brings it to 0 frees the whole block.
    ++block->live;
    if (mManager != nullptr) {
        mManager->RegisterPooledPacket(this);
    }
}

namespace {
namespace FILE_LOCAL {

constexpr size_t RoundUp(size_t n, size_t to) {
    return (n + to - 1) / to * to;
}

}  // namespace FILE_LOCAL
}  // namespace

void PooledLogicalPacket::MakeBlock(UdpManager* manager, int capacity, int count,
                                    PooledLogicalPacket** out) {
    namespace d = FILE_LOCAL;
    // The allocation holds the Block, then the packet objects, then the buffers. Each buffer's
    // share is rounded up to 16 bytes, so a capacity of 500 takes 512.
    const size_t objects = d::RoundUp(sizeof(Block), alignof(PooledLogicalPacket));
    const size_t buffers = objects + d::RoundUp(sizeof(PooledLogicalPacket) * count, 16);
    const size_t each = d::RoundUp(static_cast<size_t>(capacity > 0 ? capacity : 1), 16);
    auto* storage = static_cast<uint8_t*>(::operator new(buffers + each * count));
    auto* block = new (storage) Block;
    for (int i = 0; i < count; ++i) {
        void* place = storage + objects + sizeof(PooledLogicalPacket) * i;
        out[i] =
            new (place) PooledLogicalPacket(manager, capacity, storage + buffers + each * i, block);
    }
}

PooledLogicalPacket::~PooledLogicalPacket() {
    if (mManager != nullptr) {
        mManager->UnregisterPooledPacket(this);
    }
}

void PooledLogicalPacket::Destroy() {
    // Copied out first, because mBlock is gone once the destructor has run. A packet from a block
    // lies inside a shared allocation, so it gets just a destructor call and no delete of its own.
    Block* block = mBlock;
    if (block == nullptr) {
        RefPtr<LogicalPacket>::DestroyLast(this);
        return;
    }
    this->~PooledLogicalPacket();
    if (--block->live == 0) {
        // The Block sits at the very start of the allocation, so its address is the one operator
        // new returned.
        block->~Block();
        ::operator delete(static_cast<void*>(block));
    }
}

void PooledLogicalPacket::OnLastRelease() {
    // True means the manager has taken the packet back, so it must not be destroyed here. After
    // Detach there is no manager to ask and the packet goes straight to Destroy.
    if (mManager != nullptr && mManager->ReturnPooledPacket(this)) {
        return;
    }
    Destroy();
}

WrappedLogicalPacket::WrappedLogicalPacket(UdpManager* manager) : mManager(manager) {
    if (mManager != nullptr) {
        mManager->RegisterWrappedPacket(this);
    }
}

WrappedLogicalPacket::~WrappedLogicalPacket() {
    SetLogicalPacket(nullptr);
    if (mManager != nullptr) {
        mManager->UnregisterWrappedPacket(this);
    }
}

void WrappedLogicalPacket::SetLogicalPacket(LogicalPacket* packet) {
    mPacket = RefPtr<LogicalPacket>(packet);
}

void WrappedLogicalPacket::OnLastRelease() {
    // The inner packet is let go before the wrapper is handed back, so a wrapper waiting for reuse
    // does not keep another packet's bytes alive.
    SetLogicalPacket(nullptr);
    if (mManager != nullptr && mManager->ReturnWrappedPacket(this)) {
        return;
    }
    Destroy();
}

LogicalPacket* CreateLogicalPacket(const void* data, int length, const void* data2, int length2) {
    const int total = std::max(length, 0) + std::max(length2, 0);
    LogicalPacket* packet;
    // A total of 128 gives 0 and 129 gives 1; 300 gives 2 and gets 512 bytes; 1025 gives 8 and
    // gets a buffer of its exact size. A total of 0 also lands in case 0, since -1 / 128 truncates
    // to 0.
    switch ((total - 1) / 128) {
        case 0:
            packet = new FixedLogicalPacket<128>();
            break;
        case 1:
            packet = new FixedLogicalPacket<256>();
            break;
        case 2:
        case 3:
            packet = new FixedLogicalPacket<512>();
            break;
        case 4:
        case 5:
        case 6:
        case 7:
            packet = new FixedLogicalPacket<1024>();
            break;
        default:
            packet = new SimpleLogicalPacket(total);
            break;
    }
    FillLogicalPacket(*packet, data, length, data2, length2);
    return packet;
}

void FillLogicalPacket(LogicalPacket& packet, const void* data, int length, const void* data2,
                       int length2) {
    // A negative length counts as none, also where the second part goes.
    length = std::max(length, 0);
    length2 = std::max(length2, 0);
    packet.SetLength(length + length2);
    if (data != nullptr && length > 0) {
        std::memcpy(packet.Data(), data, static_cast<size_t>(length));
    }
    if (data2 != nullptr && length2 > 0) {
        std::memcpy(packet.Data() + length, data2, static_cast<size_t>(length2));
    }
}

GroupPacket::~GroupPacket() {
    std::free(data);
}

void AppendToGroup(GroupPacket& group, const void* data, int length) {
    if (length <= 0) {
        return;
    }
    const int needed = group.length + length + 10;
    // The 10 extra bytes leave room for the group header, the length prefix and the added zero
    // byte. With an empty group, an item of 500 bytes needs 510 and gets 512; one of 600 gets
    // 1024.
    const int capacity = (needed + 511) / 512 * 512;
    if (capacity != group.capacity) {
        auto* grown =
            static_cast<uint8_t*>(std::realloc(group.data, static_cast<size_t>(capacity)));
        // A failed realloc leaves the old buffer valid, so the group stays as it was and this item
        // is dropped without notice to the caller.
        if (grown == nullptr) {
            return;
        }
        group.data = grown;
        group.capacity = capacity;
    }
    if (group.length == 0) {
        group.data[0] = 0x00;
        group.data[1] = UdpPacketFormat::kGroup;
        group.length = 2;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    uint8_t* out = group.data + group.length;
    // An item that starts with 0x00 gets one more 0x00 in front, counted in its prefix: the item
    // 00 05 is written as length 3, then 00 00 05.
    if (bytes[0] != 0x00) {
        out += UdpPacketFormat::WriteCompactNumber(out, static_cast<uint32_t>(length));
    } else {
        out += UdpPacketFormat::WriteCompactNumber(out, static_cast<uint32_t>(length) + 1);
        *out++ = 0x00;
    }
    std::memcpy(out, bytes, static_cast<size_t>(length));
    out += length;
    group.length = static_cast<int>(out - group.data);
}
