/*
 * Keeps an intrusive doubly linked list, threaded through the objects' own link fields, with the
 * earliest expiry at the head. SetLifetime stamps an expiry and inserts the object, and
 * ProcessExpired takes due objects from the head. All unlinking goes through Unschedule, which the
 * destructor also runs, so mScheduled must agree with membership of the list.
 */
#include "knclient/ui/TransientObject.h"

#include "core/GameClock.h"

namespace {
namespace FILE_LOCAL {

TransientObject* sHead = nullptr;
TransientObject* sTail = nullptr;

uint32_t Now() {
    return GameClock::Get()->now;
}

// Negative while a comes before b, across the wrap of the clock.
int32_t Difference(uint32_t a, uint32_t b) {
    // With a = 5 and b = 0xFFFFFFFB the result is 10, so a counts as later although its raw value
    // is smaller. This holds while the two times lie less than 2^31 ms apart.
    return static_cast<int32_t>(a - b);
}

}  // namespace FILE_LOCAL
}  // namespace

TransientObject::~TransientObject() {
    Unschedule();
}

void TransientObject::OnExpired() {
    delete this;
}

void TransientObject::SetLifetime(int32_t milliseconds) {
    Unschedule();
    const uint32_t now = FILE_LOCAL::Now();
    mExpiry = milliseconds > 0 ? now + static_cast<uint32_t>(milliseconds) : now;
    Schedule();
}

void TransientObject::ClearLifetime() {
    Unschedule();
    mExpiry = 0;
}

int32_t TransientObject::GetTimeRemaining() const {
    if (!mScheduled) {
        return kNotScheduled;
    }
    const int32_t left = FILE_LOCAL::Difference(mExpiry, FILE_LOCAL::Now());
    return left > 0 ? left : 0;
}

void TransientObject::Schedule() {
    Unschedule();
    TransientObject* at = FILE_LOCAL::sHead;
    while (at != nullptr && FILE_LOCAL::Difference(mExpiry, at->mExpiry) > 0) {
        at = at->mNext;
    }
    if (at == nullptr) {
        mPrevious = FILE_LOCAL::sTail;
        if (FILE_LOCAL::sTail != nullptr) {
            FILE_LOCAL::sTail->mNext = this;
        } else {
            FILE_LOCAL::sHead = this;
        }
        FILE_LOCAL::sTail = this;
    } else {
        mNext = at;
        mPrevious = at->mPrevious;
        if (at->mPrevious != nullptr) {
            at->mPrevious->mNext = this;
        } else {
            FILE_LOCAL::sHead = this;
        }
        at->mPrevious = this;
    }
    mScheduled = true;
}

void TransientObject::Unschedule() {
    if (!mScheduled) {
        return;
    }
    if (mPrevious != nullptr) {
        mPrevious->mNext = mNext;
    } else {
        FILE_LOCAL::sHead = mNext;
    }
    if (mNext != nullptr) {
        mNext->mPrevious = mPrevious;
    } else {
        FILE_LOCAL::sTail = mPrevious;
    }
    mNext = nullptr;
    mPrevious = nullptr;
    mScheduled = false;
}

void TransientObject::ProcessExpired() {
    const uint32_t now = FILE_LOCAL::Now();
    // The head is read afresh on each pass because OnExpired may change the list. An object
    // rescheduled to an expiry no later than the fixed now expires again in this same call.
    while (FILE_LOCAL::sHead != nullptr &&
           FILE_LOCAL::Difference(FILE_LOCAL::sHead->mExpiry, now) <= 0) {
        TransientObject* due = FILE_LOCAL::sHead;
        // Unlinked first, since OnExpired may delete the object; due must not be touched after
        // that call.
        due->Unschedule();
        due->OnExpired();
    }
}

TransientObject* TransientObject::GetFirst() {
    return FILE_LOCAL::sHead;
}
