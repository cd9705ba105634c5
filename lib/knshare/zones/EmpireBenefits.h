#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "core/text/StringRef.h"
#include "knobjects/shared/registry/GameObjectMessage.h"

// Game_EmpireBenefitChanged, no subject: the holder of a facility's benefit changed.
class EmpireBenefitChangedMessage : public GameObjectMessage {
public:
    EmpireBenefitChangedMessage(int32_t empire, StringRef facility)
        : GameObjectMessage(Game_EmpireBenefitChanged, nullptr),
          mEmpire(empire),
          mFacility(facility) {}
    int32_t mEmpire;
    StringRef mFacility;
};

// What one empire (0..2) holds: the facilities whose benefits it enjoys and
// the benefit flags 1..9 (flag 0 is never set by the server).
class EmpireBenefits {
public:
    static constexpr int kEmpireCount = 3;
    static constexpr uint32_t kBenefitCount = 10;

    // The message's content as the session decodes it.
    struct Update {
        std::vector<std::pair<int32_t, StringRef>> facilities;
        std::vector<std::pair<int32_t, uint32_t>> benefits;
    };

    // False for an empire outside 0..2.
    static bool HasFacility(int32_t empire, StringRef facility);
    // False for an empire outside 0..2 or a benefit outside 0..9.
    static bool HasBenefit(int32_t empire, uint32_t benefit);
    static void Clear();
    // Replaces every set and flag with the update and announces each
    // facility that changed hands: losses first, then gains, empire by
    // empire, to the object observers and then the code-wide observers.
    static void ApplyMessage(const Update& update);

    std::set<StringRef> facilities;
    std::bitset<kBenefitCount> benefits;
};

// The process-wide records of the three empires, made on first use.
std::array<EmpireBenefits, EmpireBenefits::kEmpireCount>& GetEmpireBenefits();
