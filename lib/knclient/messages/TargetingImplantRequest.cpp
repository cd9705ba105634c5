#include "knclient/messages/TargetingImplantRequest.h"

#include "knobjects/shared/registry/GameObject.h"

bool TargetingImplantRequest::AddTarget(const GameObject& object, bool inRange) {
    return AddTarget(object.GetGuid(), inRange);
}

bool TargetingImplantRequest::AddTarget(uint16_t guid, bool inRange) {
    if (mEntries.size() >= kMaxEntries) {
        return false;
    }
    mEntries.push_back(Entry{guid, static_cast<uint8_t>(inRange ? 1 : 0)});
    ClearPacked();
    return true;
}

void TargetingImplantRequest::TransferFields(NetMessageFields& fields) {
    uint32_t count = static_cast<uint32_t>(mEntries.size());
    fields.Count("count", count, 6, 17);
    if (fields.IsReading()) {
        mEntries.assign(count, Entry{});
    }
    for (Entry& entry : mEntries) {
        fields.Unsigned("guid", entry.mGuid, 16);
        fields.Flag("inRange", entry.mInRange);
    }
}
