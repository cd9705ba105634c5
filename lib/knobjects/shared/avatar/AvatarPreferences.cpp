// The avatar's personal records: shortcuts, favourites, first-time events and
// the squad search.
#include <cstring>
#include <string>

#include "core/FileLocal.h"
#include "core/Services.h"
#include "core/diagnostics/Log.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/AvatarMessages.h"

namespace {
namespace FILE_LOCAL {

// Characters outside 8-bit text become '?'.
std::string Narrow(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        // Just units below 0x80 pass, so an accented letter such as 0xE9 turns into '?'. Work goes
        // by UTF-16 unit, so a character stored as a surrogate pair becomes two question marks.
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    }
    return out;
}

}  // namespace FILE_LOCAL
}  // namespace

// --- shortcuts ----------------------------------------------------------------------------

const Shortcut& Avatar::GetShortcut(uint32_t place) const {
    // The place counts within the current bank, while GetShortcutAt takes a position across the
    // whole bar.
    if (mShortcuts == nullptr || place >= static_cast<uint32_t>(ShortcutTable::kSlotCount)) {
        // Returning the shared empty shortcut lets callers use the reference without a null test.
        return ShortcutTable::EmptyShortcut();
    }
    return mShortcuts->GetShortcutInBank(static_cast<int32_t>(place));
}

const Shortcut& Avatar::GetShortcutAt(uint32_t position) const {
    if (mShortcuts == nullptr || position >= static_cast<uint32_t>(ShortcutTable::kPositionCount)) {
        return ShortcutTable::EmptyShortcut();
    }
    return mShortcuts->GetShortcut(static_cast<int32_t>(position));
}

const Shortcut& Avatar::GetSpecialShortcut() const {
    return mShortcuts != nullptr ? mShortcuts->GetExtraShortcut() : ShortcutTable::EmptyShortcut();
}

// Stores by position across the whole bar; SetShortcut and SetShortcutRecord both end here, which
// keeps the range test and the notice in one place.
void Avatar::SetShortcutAt(const Shortcut& shortcut, uint32_t position) {
    // A position past the bar is no place of it: nothing stored, nothing sent.
    if (mShortcuts == nullptr || position >= static_cast<uint32_t>(ShortcutTable::kPositionCount) ||
        !mShortcuts->SetShortcut(shortcut, static_cast<int32_t>(position))) {
        return;
    }
    // The payload is read back from the table, so listeners get the entry as stored, not the
    // caller's argument.
    AvatarShortcutChangedMessage message(this, GetShortcutAt(position));
    Deliver(message);
}

// Turns a place in the current bank into a bar position: place 3 in bank 2 is two full banks of
// slots plus 3. The bank is tested too, since one past the last would give a position off the bar.
void Avatar::SetShortcut(const Shortcut& shortcut, uint32_t place) {
    if (mShortcuts == nullptr || place >= static_cast<uint32_t>(ShortcutTable::kSlotCount) ||
        mShortcuts->GetBank() >= ShortcutTable::kBankCount) {
        return;
    }
    SetShortcutAt(shortcut,
                  static_cast<uint32_t>(mShortcuts->GetBank() * ShortcutTable::kSlotCount) + place);
}

// The special shortcut lives outside the numbered positions, yet its change goes out under the
// same notice as theirs.
void Avatar::SetSpecialShortcut(const Shortcut& shortcut) {
    if (mShortcuts == nullptr) {
        return;
    }
    mShortcuts->SetExtraShortcut(shortcut);
    AvatarShortcutChangedMessage message(this, mShortcuts->GetExtraShortcut());
    Deliver(message);
}

void Avatar::SetShortcutRecord(const Shortcut& shortcut) {
    // The server's slot is 16 bits wide; one past the bar's 64 places would
    // sit under a key no place reads.
    if (shortcut.position > ShortcutTable::kPositionCount) {
        klog::Warning("Avatar", "SetShortcutRecord",
                      "Shortcut slot %u is outside the shortcut bar (1..%d); dropped.",
                      static_cast<unsigned>(shortcut.position), ShortcutTable::kPositionCount);
        return;
    }
    if (shortcut.position > 0) {
        // Record slot 1 is bar position 0 and slot 64 is position 63. Slot 0 stands for the
        // special shortcut, and keeping it out of this branch also stops the subtraction from
        // wrapping.
        SetShortcutAt(shortcut, shortcut.position - 1u);
    } else {
        SetSpecialShortcut(shortcut);
    }
}

void Avatar::SetShortcutBank(uint32_t bank) {
    // Choosing the bank that is already current sends nothing.
    if (mShortcuts == nullptr || bank >= static_cast<uint32_t>(ShortcutTable::kBankCount) ||
        static_cast<int32_t>(bank) == mShortcuts->GetBank()) {
        return;
    }
    mShortcuts->SetBank(static_cast<int32_t>(bank));
    AvatarShortcutBankChangedMessage message(this, bank);
    Deliver(message);
}

uint32_t Avatar::GetShortcutBank() const {
    return mShortcuts != nullptr ? static_cast<uint32_t>(mShortcuts->GetBank()) : 0;
}

void Avatar::CycleShortcutBank(int32_t step) {
    if (mShortcuts == nullptr) {
        return;
    }
    // Stepping off either end lands on the opposite end, not on a remainder: bank 0 with step -1
    // gives 7, and bank 6 with step 3 gives 0, not 1.
    int32_t bank = mShortcuts->GetBank() + step;
    if (bank < 0) {
        bank = 7;
    } else if (bank > 7) {
        bank = 0;
    }
    SetShortcutBank(static_cast<uint32_t>(bank));
}

// --- favourites ------------------------------------------------------------------------------

bool Avatar::SetInventoryFavorite(uint32_t index, const std::u16string& name,
                                  const std::string& description, int32_t value1, int32_t value2) {
    if (index >= mInventoryFavorites.size()) {
        return false;
    }
    // An empty name is what marks a slot as unused, so storing one clears the favourite for the
    // getters, and the notice still goes out.
    mInventoryFavorites[index] = InventoryFavorite{name, description, value1, value2};
    AvatarInventoryFavoritesChangedMessage message(this, static_cast<int32_t>(index), name);
    Deliver(message);
    return true;
}

bool Avatar::GetInventoryFavorite(uint32_t index, std::u16string& name,
                                  std::string& description) const {
    if (index >= mInventoryFavorites.size()) {
        return false;
    }
    name = mInventoryFavorites[index].name;
    description = mInventoryFavorites[index].description;
    // False has two forms: for an index out of range the outputs are untouched, while for an
    // unnamed slot they have been overwritten with its contents.
    return !name.empty();
}

// Writes the outputs just on success, unlike GetInventoryFavorite; an unnamed slot counts as a
// failure.
bool Avatar::GetInventoryFavoriteValues(uint32_t index, int32_t& value1, int32_t& value2) const {
    if (index >= mInventoryFavorites.size() || mInventoryFavorites[index].name.empty()) {
        return false;
    }
    value1 = mInventoryFavorites[index].value1;
    value2 = mInventoryFavorites[index].value2;
    return true;
}

bool Avatar::HasInventoryFavorites() const {
    for (const InventoryFavorite& favorite : mInventoryFavorites) {
        if (!favorite.name.empty()) {
            return true;
        }
    }
    return false;
}

// Follows the inventory favourites: bad indexes are refused, an empty name frees the slot, and
// storing an identical entry still sends the notice.
bool Avatar::SetVehicleFavorite(uint32_t index, const std::u16string& name,
                                const std::string& description) {
    if (index >= mVehicleFavorites.size()) {
        return false;
    }
    mVehicleFavorites[index] = VehicleFavorite{name, description};
    AvatarVehicleFavoritesChangedMessage message(this, static_cast<int32_t>(index), name);
    Deliver(message);
    return true;
}

bool Avatar::GetVehicleFavorite(uint32_t index, std::u16string& name,
                                std::string& description) const {
    if (index >= mVehicleFavorites.size()) {
        return false;
    }
    name = mVehicleFavorites[index].name;
    description = mVehicleFavorites[index].description;
    return !name.empty();
}

bool Avatar::HasVehicleFavorites() const {
    for (const VehicleFavorite& favorite : mVehicleFavorites) {
        if (!favorite.name.empty()) {
            return true;
        }
    }
    return false;
}

bool Avatar::SetBfmFavorite(uint32_t index, const std::u16string& name,
                            const std::string& description, StringRef frameType) {
    if (index >= mBfmFavorites.size()) {
        return false;
    }
    mBfmFavorites[index] = BfmFavorite{name, description, frameType};
    // The notice has no room for the frame type, so a listener that needs it calls
    // GetBfmFavoriteType with the index; the slot is already filled by then.
    AvatarBFMFavoritesChangedMessage message(this, static_cast<int32_t>(index), name);
    Deliver(message);
    return true;
}

bool Avatar::GetBfmFavorite(uint32_t index, std::u16string& name, std::string& description) const {
    if (index >= mBfmFavorites.size()) {
        return false;
    }
    name = mBfmFavorites[index].name;
    description = mBfmFavorites[index].description;
    return !name.empty();
}

bool Avatar::GetBfmFavoriteType(uint32_t index, StringRef& frameType) const {
    if (index >= mBfmFavorites.size() || mBfmFavorites[index].name.empty()) {
        return false;
    }
    frameType = mBfmFavorites[index].frameType;
    return true;
}

bool Avatar::HasBfmFavorites() const {
    for (const BfmFavorite& favorite : mBfmFavorites) {
        if (!favorite.name.empty()) {
            return true;
        }
    }
    return false;
}

bool Avatar::HasBfmFavoriteOfType(StringRef frameType) const {
    for (const BfmFavorite& favorite : mBfmFavorites) {
        // The name is tested as well, so a frame type stored in an unnamed slot does not count.
        if (!favorite.name.empty() && favorite.frameType == frameType) {
            return true;
        }
    }
    return false;
}

// --- first-time events -------------------------------------------------------------------------

void Avatar::SetKnownEventCheck(EventNameCheck check) {
    // The check sits in a service record and not in the avatar, so one registration serves every
    // avatar that uses the service. SetSquadCheck writes to the same record.
    Services::Require<RegistryChecks>().knownEvent = check;
}

// Records the event without a notice, provided the registered check knows the name. With no check
// registered every name is refused and logged, so SetKnownEventCheck has to run before events are
// loaded.
void Avatar::AddFirstTimeEvent(StringRef name) {
    const RegistryChecks* checks = Services::Get<RegistryChecks>();
    EventNameCheck check = checks != nullptr ? checks->knownEvent : nullptr;
    if (check != nullptr && !name.IsNull() && check(name)) {
        mFirstTimeEvents.insert(name);
        return;
    }
    const std::string character = FILE_LOCAL::Narrow(mName);
    // The empty text replaces a null pointer, which must not be passed to a %s format.
    klog::Error("Avatar", "AddFirstTimeEvent",
                "Character (%s) attempted to add an invalid first time event (%s) to their record.",
                character.c_str(), name.c_str() != nullptr ? name.c_str() : "");
}

void Avatar::AddFirstTimeEventNotify(StringRef name, int32_t value) {
    // An event already on record is neither stored nor announced again.
    if (HasFirstTimeEvent(name)) {
        return;
    }
    AddFirstTimeEvent(name);
    // The payload is a list, so the single name is wrapped in a vector of one.
    AvatarFirstTimeEventAdded message(this, std::vector<StringRef>{name}, value);
    Deliver(message);
}

// --- squad search --------------------------------------------------------------------------------

void Avatar::SetSearchState(int32_t state, bool force) {
    // With force set, an unchanged state is announced again.
    if (state == mSearchState && !force) {
        return;
    }
    mSearchState = state;
    // Listeners learn just whether the state is nonzero: going from 1 to 2 sends a second notice
    // that again says true.
    AvatarSearchStateChangedMessage message(this, state != 0);
    Deliver(message);
}

void Avatar::SetSearchCriteria(const SearchCriteria& criteria) {
    // The stored criteria may be passed back in to repeat the notice; the copy is then skipped.
    // Equal criteria are not filtered out, so each call sends one.
    if (&criteria != &mSearchCriteria) {
        mSearchCriteria = criteria;
    }
    const SearchCriteria& c = mSearchCriteria;
    // Packs six values with the lowest index in the lowest byte: 1, 2, 3, 4, 5, 6 become
    // 0x04030201 and 0x0605. Widening before the shift keeps a fourth value of 128 or more out of
    // a signed int's sign bit.
    const uint32_t first = static_cast<uint32_t>(c[0]) | (static_cast<uint32_t>(c[1]) << 8) |
                           (static_cast<uint32_t>(c[2]) << 16) |
                           (static_cast<uint32_t>(c[3]) << 24);
    const uint16_t second = static_cast<uint16_t>(c[4] | (c[5] << 8));
    AvatarSearchCriteriaChangedMessage message(this, first, second);
    Deliver(message);
}
