/*
 * Collects guids with an in-range flag, at most 63 of them, and moves the list to or from the
 * wire.
 */
#include "knclient/messages/TargetingImplantRequest.h"

#include "knobjects/shared/registry/GameObject.h"

bool TargetingImplantRequest::AddTarget(const GameObject& object, bool inRange) {
    return AddTarget(object.GetGuid(), inRange);
}

bool TargetingImplantRequest::AddTarget(uint16_t guid, bool inRange) {
    return AppendBounded(mEntries, Entry{guid, static_cast<uint8_t>(inRange ? 1 : 0)}, kMaxEntries);
}

void TargetingImplantRequest::TransferFields(NetMessageFields& fields) {
    // A 6-bit count reaches 63, the same as kMaxEntries; 17 equals an entry's 16 + 1 bits.
    fields.List("count", mEntries, 6, 17, [&](Entry& entry) {
        fields.Unsigned("guid", entry.mGuid, 16);
        fields.Flag("inRange", entry.mInRange);
    });
}
