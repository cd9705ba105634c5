#pragma once
#include <cstdint>
#include <deque>
#include <vector>

// Hands out 16-bit object identifiers chosen by the client itself.
class LocalGuidFactoryInterface {
public:
    virtual ~LocalGuidFactoryInterface() = default;
    virtual bool TryAllocate(uint16_t& guid) = 0;
    virtual uint16_t Allocate() = 0;
    virtual bool Reserve(uint16_t guid) = 0;
    virtual void Release(uint16_t guid) = 0;
    virtual bool HasFree() const = 0;
    virtual int CountFree() const = 0;
};

// Identifiers from the range [first, first + count), released ones reused
// first-in first-out before fresh ones. The range ends at 65535 at the latest:
// it never wraps round to 0, which stands for "none".
class LocalGuidFactory : public LocalGuidFactoryInterface {
public:
    // With `fill`, every identifier of the range starts in the free list, in
    // ascending order, and nothing is fresh.
    LocalGuidFactory(uint16_t first, uint16_t count, bool fill = false);

    // The front of the free list, else the next fresh identifier; false when
    // neither is left.
    bool TryAllocate(uint16_t& guid) override;
    // As TryAllocate; 0 when none is left.
    uint16_t Allocate() override;
    // Takes `guid` out of the free list; false when it is not there.
    bool Reserve(uint16_t guid) override;
    // Puts a handed-out identifier at the back of the free list. Identifiers
    // outside the range, never handed out, or already free are ignored, so no
    // identifier is ever handed out twice.
    void Release(uint16_t guid) override;
    bool HasFree() const override;
    int CountFree() const override;

    uint16_t GetFirst() const { return mFirst; }
    // One past the last identifier of the range.
    uint32_t GetEnd() const { return mEnd; }

private:
    bool IsFree(uint16_t guid) const { return (mIsFree[guid >> 6] >> (guid & 63)) & 1; }
    void SetFree(uint16_t guid, bool free);

    uint16_t mFirst;
    uint32_t mNext;
    uint32_t mEnd;
    std::deque<uint16_t> mFreeList;
    std::vector<uint64_t> mIsFree;  // one bit per identifier in the free list
};
