#pragma once
#include <cstdint>

// Gives an object a lifetime on the game clock: scheduled objects sit on one
// process-wide list ordered by expiry, and once per frame every object whose
// time has come leaves the list and expires (by default it is deleted).
// Times compare by their signed 32-bit difference, so the order holds across
// the wrap of the millisecond clock.  Main thread only.
class TransientObject {
public:
    static constexpr int32_t kNotScheduled = 2147483647;

    TransientObject() = default;
    TransientObject(const TransientObject&) = delete;
    TransientObject& operator=(const TransientObject&) = delete;
    // Always leaves the list, so a deleted object is never expired.
    virtual ~TransientObject();
    // The object is off the list; the default deletes it (owners that keep
    // the object elsewhere override this).
    virtual void OnExpired();

    // Expires `milliseconds` from now (now when not positive).
    void SetLifetime(int32_t milliseconds);
    // Leaves the list; the expiry becomes 0.
    void ClearLifetime();
    void CancelLifetime() { ClearLifetime(); }
    bool IsScheduled() const { return mScheduled; }
    uint32_t GetExpiry() const { return mExpiry; }
    // kNotScheduled when off the list, else the time left, at least 0.
    int32_t GetTimeRemaining() const;
    // Puts the object before the first one whose expiry is not earlier, so
    // the newest of equal expiries comes first.
    void Schedule();
    void Unschedule();

    // The frame's step: expires every listed object whose time has come.
    static void ProcessExpired();
    // The earliest object, null when the list is empty.
    static TransientObject* GetFirst();
    TransientObject* GetNext() const { return mNext; }

protected:
    // For tests and owners that schedule at a time of their own.
    void SetExpiry(uint32_t expiry) { mExpiry = expiry; }

private:
    bool mScheduled = false;
    uint32_t mExpiry = 0;
    TransientObject* mNext = nullptr;
    TransientObject* mPrevious = nullptr;
};
