/*
 * Keeps the implant slots of an avatar and answers questions about them from the slot's state and
 * from the property record of its type. Calls move a slot through installed, ready, activating,
 * active and deactivating; the Finish calls refuse a wrong starting state, while the Begin calls
 * leave that check to the caller. Delays, permissions and strengths are read through a record
 * pointer fetched at installation and renewed by RefreshProperties. Separate from the slots are a
 * process-wide cache of the speed implant's stamina intervals and the count of slots open at a
 * battle rank.
 */
#include "knobjects/shared/avatar/Implants.h"

#include <string>

#include "core/FileLocal.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knobjects/shared/avatar/ImplantNameTable.h"
#include "knobjects/shared/avatar/ImplantProperties.h"
#include "knobjects/shared/properties/PropertiesManager.h"

namespace {
namespace FILE_LOCAL {

// Levels of the stamina interval list.
constexpr uint32_t kStaminaLevels = 5;

// The values of an implant record that the slots answer with.  Until the
// record parses its keys, they are read from its table of unparsed values.
[[maybe_unused]] bool RawUnsigned(const ImplantProperties& record, const char* key, uint32_t& value) {
    // A key without text ends the test before the parse, so `value` keeps what the caller put
    // there. The helpers below rely on this for their defaults.
    std::string text;
    return record.GetPropertyText(InternName(key), text) &&
           Properties::ParseUnsigned(text.c_str(), value);
}

// The `requires` test takes the typed member when the record class has one and the raw text
// otherwise. This must stay a template: the branch not taken is then not instantiated, so a
// missing member does not stop the build. The helpers below work the same way.
template <typename Record>
uint32_t InitDelayOf(const Record& record) {
    if constexpr (requires { record.initDelay; }) {
        return record.initDelay;
    } else {
        // The delay of a record with no "init_delay" text; the two other delays start from 0.
        uint32_t value = 60;
        RawUnsigned(record, "init_delay", value);
        return value;
    }
}

template <typename Record>
uint32_t ActivationDelayOf(const Record& record) {
    if constexpr (requires { record.activationDelay; }) {
        return record.activationDelay;
    } else {
        uint32_t value = 0;
        RawUnsigned(record, "activation_delay", value);
        return value;
    }
}

template <typename Record>
uint32_t DeactivationDelayOf(const Record& record) {
    if constexpr (requires { record.deactivationDelay; }) {
        return record.deactivationDelay;
    } else {
        uint32_t value = 0;
        RawUnsigned(record, "deactivation_delay", value);
        return value;
    }
}

template <typename Record>
bool FlagOf(const Record& record, uint32_t bit) {
    if constexpr (requires { record.TestImplantFlag(bit); }) {
        return record.TestImplantFlag(bit);
    } else {
        // The order follows Flag from kFlagAutomatic up: bit 12 reads entry 12 - 10 = 2,
        // "vehicle_OK". A new flag needs its key at the matching place.
        static const char* const kKeys[] = {"automatic", "heavy_armor_OK", "vehicle_OK",
                                            "weapon_OK", "autoactivate",   "cloak_OK"};
        // A record silent on a key is neither automatic nor auto-activating, but permits the rest.
        // Bits outside 10 to 15 skip the lookup, which keeps the index inside the table, and
        // answer true.
        bool on = bit != Implants::kFlagAutomatic && bit != Implants::kFlagAutoActivate;
        if (bit >= Implants::kFlagAutomatic && bit <= Implants::kFlagCloakOk) {
            std::string text;
            if (record.GetPropertyText(InternName(kKeys[bit - Implants::kFlagAutomatic]), text)) {
                Properties::ParseBoolean(text.c_str(), on);
            }
        }
        return on;
    }
}

template <typename Record>
float StaminaIntervalOf(const Record& record, uint32_t level) {
    if constexpr (requires { record.GetStaminaConsumptionInterval(level); }) {
        return static_cast<float>(record.GetStaminaConsumptionInterval(level));
    } else {
        uint32_t value = 0;
        const std::string key = "stamina_consumption_interval" + std::to_string(level);
        // Level 0 may be written with or without its number; the plain key is tried when the
        // numbered one fails. Level 2 reads just "stamina_consumption_interval2" and gives 0 when
        // that has no text.
        if (!RawUnsigned(record, key.c_str(), value) && level == 0) {
            RawUnsigned(record, "stamina_consumption_interval", value);
        }
        return static_cast<float>(value);
    }
}

// The stamina intervals of the speed implant, copied from its record on
// first use so that a reload of the records never leaves a stale pointer.
struct SpeedImplantCache {
    // Tells a cache not yet read from one that was read and found no record; both have an empty
    // list.
    bool filled = false;
    std::vector<float> intervals;
};

SpeedImplantCache& SpeedCache() {
    static SpeedImplantCache cache;
    return cache;
}

// A short list extends its last rank to the higher slots: with {4, 9}, index 2 gives 9. An empty
// list gives 0, which any battle rank meets.
uint32_t SlotRankAt(const std::vector<uint32_t>& ranks, uint32_t index) {
    if (ranks.empty()) {
        return 0;
    }
    return index < ranks.size() ? ranks[index] : ranks.back();
}

}  // namespace FILE_LOCAL
}  // namespace

Implants::~Implants() = default;

// -1 stands for an empty slot as well as for an index out of range.
int32_t Implants::GetImplantType(uint32_t n) const {
    const Slot* slot = FindSlot(n);
    return slot != nullptr ? slot->type : -1;
}

int32_t Implants::GetState(uint32_t n) const {
    const Slot* slot = FindSlot(n);
    return slot != nullptr ? slot->state : kStateEmpty;
}

// True from BeginActivation until FinishDeactivation; an enabled but idle implant is not busy.
bool Implants::IsBusy(uint32_t n) const {
    const int32_t state = GetState(n);
    return state == kStateActivating || state == kStateActive || state == kStateDeactivating;
}

bool Implants::CanActivate(uint32_t n, std::string* outText) const {
    const Slot* slot = FindSlot(n);
    if (slot == nullptr || slot->type < 0) {
        return false;
    }
    // Tested before the state, so an automatic implant is refused even when ready and never
    // produces the text.
    if (IsAutomatic(n)) {
        return false;
    }
    if (slot->state == kStateReady) {
        return true;
    }
    // The other refusals leave `outText` as it was, so a caller that reads it should pass in an
    // empty string.
    if (slot->state == kStateInstalled && outText != nullptr) {
        *outText = "@ImplantNotEnabled";
    }
    return false;
}

// Null when the manager, the type's name or the record is missing. Slots borrow the result and
// never delete it.
ImplantProperties* Implants::LookupRecord(int32_t type) {
    PropertiesManager* manager = PropertiesManager::Instance();
    if (manager == nullptr) {
        return nullptr;
    }
    const StringRef name = ImplantNameFromType(type);
    return name.IsNull() ? nullptr : manager->FindImplantProperties(name);
}

bool Implants::SetImplant(uint32_t n, int32_t type) {
    Slot* slot = FindSlot(n);
    if (slot == nullptr || slot->type != -1) {
        return false;
    }
    // The scan includes the target slot, whose type is -1 here, so a request to install type -1 is
    // refused too.
    for (const Slot& other : mSlots) {
        if (other.type == type) {
            return false;
        }
    }
    ImplantProperties* record = LookupRecord(type);
    // Stored before the test: on failure the slot holds a null record and type -1, and so still
    // reads as empty.
    slot->properties = record;
    if (record == nullptr) {
        return false;
    }
    slot->type = type;
    slot->state = kStateInstalled;
    return true;
}

// Works from any occupied state. The timer pointers are dropped, not cancelled, so a caller that
// still needs them must fetch them first.
bool Implants::ClearImplant(uint32_t n) {
    Slot* slot = FindSlot(n);
    if (slot == nullptr || slot->type == -1) {
        return false;
    }
    *slot = Slot();
    return true;
}

bool Implants::SetEnabled(uint32_t n, bool enabled) {
    Slot* slot = FindSlot(n);
    // Any state above installed counts as enabled. An active implant therefore refuses `true`,
    // while `false` takes it straight to installed without the deactivating step.
    if (slot == nullptr || slot->type == -1 || (slot->state > kStateInstalled) == enabled) {
        return false;
    }
    slot->state = enabled ? kStateReady : kStateInstalled;
    return true;
}

// Sets the state whatever it was before, even in an empty slot, so the caller has to test the slot
// first.
void Implants::BeginActivation(uint32_t n) {
    if (Slot* slot = FindSlot(n)) {
        slot->state = kStateActivating;
    }
}

bool Implants::FinishActivation(uint32_t n) {
    Slot* slot = FindSlot(n);
    // A call that comes after deactivation began or the slot was cleared changes nothing and
    // returns false.
    if (slot == nullptr || slot->state != kStateActivating) {
        return false;
    }
    slot->state = kStateActive;
    return true;
}

void Implants::BeginDeactivation(uint32_t n) {
    if (Slot* slot = FindSlot(n)) {
        slot->state = kStateDeactivating;
    }
}

bool Implants::FinishDeactivation(uint32_t n) {
    Slot* slot = FindSlot(n);
    if (slot == nullptr || slot->state != kStateDeactivating) {
        return false;
    }
    // Back to ready, not installed, so the implant can be activated again without SetEnabled.
    slot->state = kStateReady;
    return true;
}

TimedEvent* Implants::GetActivationTimer(uint32_t n) const {
    const Slot* slot = FindSlot(n);
    return slot != nullptr ? slot->mActivationTimer : nullptr;
}

// Replaces the stored pointer without cancelling or deleting the earlier event.
void Implants::SetActivationTimer(uint32_t n, TimedEvent* timer) {
    if (Slot* slot = FindSlot(n)) {
        slot->mActivationTimer = timer;
    }
}

TimedEvent* Implants::GetDeactivationTimer(uint32_t n) const {
    const Slot* slot = FindSlot(n);
    return slot != nullptr ? slot->mDeactivationTimer : nullptr;
}

void Implants::SetDeactivationTimer(uint32_t n, TimedEvent* timer) {
    if (Slot* slot = FindSlot(n)) {
        slot->mDeactivationTimer = timer;
    }
}

ImplantProperties* Implants::GetProperties(uint32_t n) const {
    const Slot* slot = FindSlot(n);
    return slot != nullptr ? slot->properties : nullptr;
}

// To be called after the records are reloaded, since the slots keep raw pointers to them. Type,
// state and timers stay, so a running implant goes on with the new values.
void Implants::RefreshProperties() {
    for (Slot& slot : mSlots) {
        if (slot.type != -1 && slot.properties != nullptr) {
            slot.properties = LookupRecord(slot.type);
        }
    }
}

const ImplantProperties* Implants::FindRecord(uint32_t n) const {
    const Slot* slot = FindSlot(n);
    return slot != nullptr ? slot->properties : nullptr;
}

// `absent` is the answer for a bad index or a slot without a record. The callers pass false for
// the two automatic flags and true for the permissions, matching the defaults in FlagOf.
bool Implants::TestRecordFlag(uint32_t n, uint32_t bit, bool absent) const {
    const ImplantProperties* record = FindRecord(n);
    return record != nullptr ? FILE_LOCAL::FlagOf(*record, bit) : absent;
}

uint32_t Implants::GetInitDelay(uint32_t n) const {
    const ImplantProperties* record = FindRecord(n);
    return record != nullptr ? FILE_LOCAL::InitDelayOf(*record) : 0;
}

uint32_t Implants::GetActivationDelay(uint32_t n) const {
    const ImplantProperties* record = FindRecord(n);
    return record != nullptr ? FILE_LOCAL::ActivationDelayOf(*record) : 0;
}

uint32_t Implants::GetDeactivationDelay(uint32_t n) const {
    const ImplantProperties* record = FindRecord(n);
    return record != nullptr ? FILE_LOCAL::DeactivationDelayOf(*record) : 0;
}

bool Implants::IsAutomatic(uint32_t n) const {
    return TestRecordFlag(n, kFlagAutomatic, false);
}

bool Implants::IsAutoActivate(uint32_t n) const {
    return TestRecordFlag(n, kFlagAutoActivate, false);
}

bool Implants::IsHeavyArmorOk(uint32_t n) const {
    return TestRecordFlag(n, kFlagHeavyArmorOk, true);
}

bool Implants::IsVehicleOk(uint32_t n) const {
    return TestRecordFlag(n, kFlagVehicleOk, true);
}

bool Implants::IsWeaponOk(uint32_t n) const {
    return TestRecordFlag(n, kFlagWeaponOk, true);
}

bool Implants::IsCloakOk(uint32_t n) const {
    return TestRecordFlag(n, kFlagCloakOk, true);
}

float Implants::GetStaminaConsumptionInterval(uint32_t n, uint32_t level) const {
    const ImplantProperties* record = FindRecord(n);
    return record != nullptr ? FILE_LOCAL::StaminaIntervalOf(*record, level) : 0.0f;
}

float Implants::GetImplantValue(uint32_t n, uint32_t index) const {
    const ImplantProperties* record = FindRecord(n);
    return record != nullptr ? record->GetEffectData(index) : 0.0f;
}

// Built on the first call and shared afterwards; the index of a name is its type number.
const std::vector<StringRef>& Implants::GetAllImplantNames() {
    static const std::vector<StringRef> names = [] {
        std::vector<StringRef> made;
        for (int32_t type = 0; type < kImplantTypeCount; ++type) {
            made.push_back(ImplantNameFromType(type));
        }
        return made;
    }();
    return names;
}

int32_t Implants::CountImplantSlots(uint32_t battleRank, const std::vector<uint32_t>& slotRanks) {
    // Counts down, so the highest slot whose rank is met decides. With ranks {1, 6, 12} and battle
    // rank 7, 12 fails and 6 passes, giving 2. Stopping at 1 keeps `slots - 1` from wrapping below
    // zero.
    for (uint32_t slots = kSlotCount; slots >= 1; --slots) {
        if (battleRank >= FILE_LOCAL::SlotRankAt(slotRanks, slots - 1)) {
            return static_cast<int32_t>(slots);
        }
    }
    return 0;
}

int32_t Implants::GetImplantSlotsForRank(uint32_t battleRank) {
    PropertiesManager* manager = PropertiesManager::Instance();
    const GameProperties* game = manager != nullptr ? manager->GetGameProperties() : nullptr;
    // Must return before counting, because an empty rank list would open all three slots.
    if (game == nullptr) {
        return 0;
    }
    std::vector<uint32_t> ranks;
    for (uint32_t slot = 0; slot < kSlotCount; ++slot) {
        ranks.push_back(game->GetImplantSlotRank(slot));
    }
    return CountImplantSlots(battleRank, ranks);
}

void Implants::RefreshSpeedImplantRecord() {
    FILE_LOCAL::SpeedImplantCache& cache = FILE_LOCAL::SpeedCache();
    // Set before the lookup, so a missing record is remembered as an empty list and not looked up
    // again on each read.
    cache.filled = true;
    cache.intervals.clear();
    const ImplantProperties* record = LookupRecord(kSpeedImplantType);
    if (record == nullptr) {
        return;
    }
    for (uint32_t level = 0; level < FILE_LOCAL::kStaminaLevels; ++level) {
        cache.intervals.push_back(FILE_LOCAL::StaminaIntervalOf(*record, level));
    }
}

// Levels 0 to 4 come from the cache. A changed record shows here once RefreshSpeedImplantRecord
// has run again.
float Implants::GetSpeedImplantValue(uint32_t level) {
    FILE_LOCAL::SpeedImplantCache& cache = FILE_LOCAL::SpeedCache();
    if (!cache.filled) {
        RefreshSpeedImplantRecord();
    }
    return level < cache.intervals.size() ? cache.intervals[level] : 0.0f;
}
