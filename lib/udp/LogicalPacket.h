#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/RefPtr.h"

class UdpManager;

// A reference-counted byte buffer the transport can queue, share between
// reliable channels and resend without copying.
class LogicalPacket {
public:
    LogicalPacket() = default;
    LogicalPacket(const LogicalPacket&) = delete;
    LogicalPacket& operator=(const LogicalPacket&) = delete;

    virtual void AddRef() { ++mRefCount; }
    virtual void Release();
    virtual int RefCount() const { return mRefCount; }
    virtual uint8_t* Data() = 0;
    virtual const uint8_t* DataConst() const = 0;
    virtual int Length() const = 0;
    virtual void SetLength(int length) = 0;
    // False for every kind here: the bytes are application data.
    virtual bool IsTransportPacket() const { return false; }

    // Set while the packet sits in a reliable channel's queue.
    LogicalPacket* mLink = nullptr;

protected:
    friend class RefPtr<LogicalPacket>;
    virtual ~LogicalPacket() = default;
    // Called when the last reference goes; the default destroys the packet.
    virtual void OnLastRelease() { RefPtr<LogicalPacket>::DestroyLast(this); }

    int mRefCount = 1;
};

// A heap buffer of exactly the requested size.
class SimpleLogicalPacket : public LogicalPacket {
public:
    explicit SimpleLogicalPacket(int size);
    uint8_t* Data() override { return mData.get(); }
    const uint8_t* DataConst() const override { return mData.get(); }
    int Length() const override { return mLength; }
    void SetLength(int length) override { mLength = length; }

protected:
    ~SimpleLogicalPacket() override;

private:
    std::unique_ptr<uint8_t[]> mData;
    int mLength;
};

// An inline buffer of N bytes.
template <int N>
class FixedLogicalPacket : public LogicalPacket {
public:
    static constexpr int kCapacity = N;
    uint8_t* Data() override { return mData; }
    const uint8_t* DataConst() const override { return mData; }
    int Length() const override { return mLength; }
    void SetLength(int length) override { mLength = length; }

private:
    uint8_t mData[N];
    int mLength = 0;
};

// A buffer of the manager's pooled size, reused through the manager's free stack.
class PooledLogicalPacket : public LogicalPacket {
public:
    // One allocation holding `count` pooled packets and their buffers; it is
    // freed when the last of them is destroyed, which may be after the
    // manager is gone.
    struct Block {
        int live = 0;
    };
    // Makes `count` packets of `capacity` bytes in one block; the manager
    // registers them as it would single ones.
    static void MakeBlock(UdpManager* manager, int capacity, int count, PooledLogicalPacket** out);

    PooledLogicalPacket(UdpManager* manager, int capacity);
    uint8_t* Data() override { return mData; }
    const uint8_t* DataConst() const override { return mData; }
    int Length() const override { return mLength; }
    void SetLength(int length) override { mLength = length; }
    int Capacity() const { return mCapacity; }

    // Pool bookkeeping, used by the manager.
    void Detach() { mManager = nullptr; }
    void Reuse() { mRefCount = 1; }
    void Destroy();
    PooledLogicalPacket* mFreeNext = nullptr;
    PooledLogicalPacket* mAllPrev = nullptr;
    PooledLogicalPacket* mAllNext = nullptr;

protected:
    ~PooledLogicalPacket() override;
    void OnLastRelease() override;

private:
    PooledLogicalPacket(UdpManager* manager, int capacity, uint8_t* buffer, Block* block);

    std::unique_ptr<uint8_t[]> mOwnBuffer;  // set when made on its own
    uint8_t* mData;
    int mLength = 0;
    int mCapacity;
    UdpManager* mManager;
    Block* mBlock = nullptr;  // null: made on its own, buffer on the heap
};

// Shares another packet's bytes (one reference held on it), so a packet may
// sit in several queues at once.
class WrappedLogicalPacket : public LogicalPacket {
public:
    explicit WrappedLogicalPacket(UdpManager* manager);
    uint8_t* Data() override { return mPacket != nullptr ? mPacket->Data() : nullptr; }
    const uint8_t* DataConst() const override {
        return mPacket != nullptr ? mPacket->DataConst() : nullptr;
    }
    int Length() const override { return mPacket != nullptr ? mPacket->Length() : 0; }
    void SetLength(int) override {}

    void SetLogicalPacket(LogicalPacket* packet);
    LogicalPacket* Wrapped() const { return mPacket.Get(); }

    void Detach() { mManager = nullptr; }
    void Reuse() { mRefCount = 1; }
    void Destroy() { RefPtr<LogicalPacket>::DestroyLast(this); }
    WrappedLogicalPacket* mFreeNext = nullptr;
    WrappedLogicalPacket* mAllPrev = nullptr;
    WrappedLogicalPacket* mAllNext = nullptr;

protected:
    ~WrappedLogicalPacket() override;
    void OnLastRelease() override;

private:
    RefPtr<LogicalPacket> mPacket;
    UdpManager* mManager;
};

// A packet holding data followed by data2 (either may be null, then that part
// is left uninitialised); one reference for the caller.
LogicalPacket* CreateLogicalPacket(const void* data, int length, const void* data2 = nullptr,
                                   int length2 = 0);

// Sets a packet's length to the two parts' and copies them in, as
// CreateLogicalPacket fills a new one; a negative length counts as 0.
void FillLogicalPacket(LogicalPacket& packet, const void* data, int length, const void* data2,
                       int length2);

// A Group packet under construction: a heap buffer whose capacity is always a
// multiple of 512 bytes.
struct GroupPacket {
    GroupPacket() = default;
    GroupPacket(const GroupPacket&) = delete;
    GroupPacket& operator=(const GroupPacket&) = delete;
    ~GroupPacket();

    uint8_t* data = nullptr;
    int length = 0;
    int capacity = 0;
};

// Adds one item to a group packet under construction.
void AppendToGroup(GroupPacket& group, const void* data, int length);
