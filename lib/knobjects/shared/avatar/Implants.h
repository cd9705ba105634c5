#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/text/StringRef.h"

class ImplantProperties;
class TimedEvent;

// The three implant slots of an avatar: type, state, pending timers and the
// type's record.  The avatar drives it and sends the notices; this record
// sends none.  Slot indexes above 2 are answered as an empty slot or ignored.
class Implants {
public:
    static constexpr uint32_t kSlotCount = 3;
    static constexpr int32_t kImplantTypeCount = 10;
    // The implant whose stamina interval is the speed implant's value.
    static constexpr int32_t kSpeedImplantType = 9;

    enum State : int32_t {
        kStateEmpty = -1,
        kStateInstalled = 0,  // installed, not enabled
        kStateReady = 1,      // enabled
        kStateActivating = 2,
        kStateActive = 3,
        kStateDeactivating = 4,
    };

    // Record flag bits read here.
    enum Flag : uint32_t {
        kFlagAutomatic = 10,
        kFlagHeavyArmorOk = 11,
        kFlagVehicleOk = 12,
        kFlagWeaponOk = 13,
        kFlagAutoActivate = 14,
        kFlagCloakOk = 15,
    };

    struct Slot {
        int32_t type = -1;
        int32_t state = kStateEmpty;
        TimedEvent* mActivationTimer = nullptr;
        TimedEvent* mDeactivationTimer = nullptr;
        ImplantProperties* properties = nullptr;
    };

    Implants() = default;
    Implants(const Implants&) = default;
    Implants& operator=(const Implants&) = default;
    virtual ~Implants();

    int32_t GetImplantType(uint32_t n) const;
    int32_t GetState(uint32_t n) const;
    bool IsSlotInitialized(uint32_t n) const { return GetState(n) > kStateInstalled; }
    bool IsActive(uint32_t n) const { return GetState(n) == kStateActive; }
    bool IsActivating(uint32_t n) const { return GetState(n) == kStateActivating; }
    bool IsDeactivating(uint32_t n) const { return GetState(n) == kStateDeactivating; }
    bool IsBusy(uint32_t n) const;
    // True in state 1 for an implant that is not automatic; in state 0 the
    // text (when given) becomes "@ImplantNotEnabled".
    bool CanActivate(uint32_t n, std::string* outText = nullptr) const;

    // Installs the type (state 0) in an empty slot; refused for a bad slot,
    // an occupied slot, a type already installed elsewhere or a type without
    // a record.
    bool SetImplant(uint32_t n, int32_t type);
    bool ClearImplant(uint32_t n);
    bool SetEnabled(uint32_t n, bool enabled);
    void BeginActivation(uint32_t n);
    bool FinishActivation(uint32_t n);
    void BeginDeactivation(uint32_t n);
    bool FinishDeactivation(uint32_t n);

    TimedEvent* GetActivationTimer(uint32_t n) const;
    void SetActivationTimer(uint32_t n, TimedEvent* timer);
    TimedEvent* GetDeactivationTimer(uint32_t n) const;
    void SetDeactivationTimer(uint32_t n, TimedEvent* timer);
    ImplantProperties* GetProperties(uint32_t n) const;

    // Fetches the record of every occupied slot that has one again.
    void RefreshProperties();

    uint32_t GetInitDelay(uint32_t n) const;
    uint32_t GetActivationDelay(uint32_t n) const;
    uint32_t GetDeactivationDelay(uint32_t n) const;
    bool IsAutomatic(uint32_t n) const;
    bool IsAutoActivate(uint32_t n) const;
    bool IsHeavyArmorOk(uint32_t n) const;
    bool IsVehicleOk(uint32_t n) const;
    bool IsWeaponOk(uint32_t n) const;
    bool IsCloakOk(uint32_t n) const;
    float GetStaminaConsumptionInterval(uint32_t n, uint32_t level) const;
    // Entry `index` of the effect data of the slot's record (the implant's
    // strength at a level: a zoom factor, a vision range); 0 for a slot above
    // 2, an empty slot or an entry past the record's list.
    float GetImplantValue(uint32_t n, uint32_t index) const;

    // The ten interned implant names in type order.
    static const std::vector<StringRef>& GetAllImplantNames();
    // The number of implant slots open at a battle rank: the highest k of
    // 3, 2, 1 whose slot rank (entry k - 1) is not above the rank; 0 when
    // none, or without the game-wide record.
    static int32_t GetImplantSlotsForRank(uint32_t battleRank);
    // The same count over a list of slot ranks (an index past the end reads
    // the last entry, an empty list reads 0).
    static int32_t CountImplantSlots(uint32_t battleRank, const std::vector<uint32_t>& slotRanks);
    // The stamina interval of the speed implant at a level; 0 while it has no
    // record.
    static float GetSpeedImplantValue(uint32_t level);
    static void RefreshSpeedImplantRecord();

private:
    const Slot* FindSlot(uint32_t n) const { return n < kSlotCount ? &mSlots[n] : nullptr; }
    Slot* FindSlot(uint32_t n) { return n < kSlotCount ? &mSlots[n] : nullptr; }
    const ImplantProperties* FindRecord(uint32_t n) const;
    bool TestRecordFlag(uint32_t n, uint32_t bit, bool absent) const;
    static ImplantProperties* LookupRecord(int32_t type);

    std::array<Slot, kSlotCount> mSlots{};
};

// The name other parts of the client use for the same record.
using ImplantSet = Implants;
