#pragma once
#include <cstdint>
#include <vector>

#include "knclient/net/NetMessage.h"

class GameObject;

// Tells the world server which objects entered or left the targeting
// implant's range since the last report.
class TargetingImplantRequest : public NetMessageOf<181, kStartsValid> {
public:
    static constexpr size_t kMaxEntries = 63;

    struct Entry {
        uint16_t mGuid = 0;
        uint8_t mInRange = 0;
    };

    // False once the message holds 63 entries.
    bool AddTarget(const GameObject& object, bool inRange);
    bool AddTarget(uint16_t guid, bool inRange);
    const std::vector<Entry>& GetEntries() const { return mEntries; }

    void TransferFields(NetMessageFields& fields) override;

private:
    std::vector<Entry> mEntries;
};
