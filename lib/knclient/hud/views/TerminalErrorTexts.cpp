/*
 * Turns a numeric error code into display text by way of a constant array of code and key pairs
 * and a map filled from it. GetTerminalErrorText needs no preparation: it triggers the load, then
 * copies from the map. Load receives its lookup as a parameter, and LoadTerminalErrorTexts passes
 * one that asks the StringTable. The map holds copies, so the texts stay as they were at the first
 * load.
 */
#include "knclient/hud/views/TerminalErrorTexts.h"

#include <iterator>

#include "knclient/ui/StringTable.h"

namespace {
namespace FILE_LOCAL {

// Code 21 has no text; neither have 43 to 46.
constexpr TerminalErrorTexts::Entry kEntries[] = {
    {1, "@TerminalErrorInvalidTerminal"},
    {2, "@TerminalErrorTransactionType"},
    {3, "@TerminalErrorInvalidSlotIndex"},
    {4, "@TerminalErrorSlotIndexOccupied"},
    {5, "@TerminalErrorSlotIndexNotOccupied"},
    {6, "@TerminalErrorCertification"},
    {7, "@TerminalErrorDifferingEmpires"},
    {8, "@TerminalErrorNoPower"},
    {9, "@TerminalErrorBuildingHacked"},
    {10, "@TerminalErrorUndeployed"},
    {11, "@TerminalErrorOutOfRange"},
    {12, "@TerminalErrorNoRoomInInventory"},
    {13, "@TerminalErrorItemNotAvailable"},
    {14, "@TerminalErrorNoPermission"},
    {15, "@TerminalErrorInvalidVehicle"},
    {16, "@TerminalErrorVehicleNotInGarage"},
    {17, "@TerminalErrorAllVehiclesInactive"},
    {18, "@TerminalErrorCreationPadNotClear"},
    {19, "@TerminalErrorCreationPadNotPresent"},
    {20, "@TerminalErrorCreationPadDoorsNotClosed"},
    {22, "@VehiclePurchaseTimerNotExpired"},
    {23, "@TerminalErrorAlreadyHaveParent"},
    {24, "@TerminalErrorHasCaptureFlag"},
    {25, "@TerminalErrorHasZureModule"},
    {26, "@TerminalErrorHasMonolithUnit"},
    {27, "@ArmorPurchaseTimerNotExpired"},
    {28, "@ArmorHasCaptureFlag"},
    {29, "@ArmorHasZureModule"},
    {30, "@ArmorHasMonolithUnit"},
    {31, "@ItemPurchaseTimerNotExpired"},
    {32, "@TerminalErrorVehicleNotOnGround"},
    {33, "@TerminalErrorVehicleIsInWater"},
    {34, "@FavoriteErrorCertification"},
    {35, "@FavoriteErrorArmorPurchaseTimer"},
    {36, "@FavoriteErrorArmorHasCaptureFlag"},
    {37, "@FavoriteErrorArmorHasZureModule"},
    {38, "@FavoriteErrorArmorHasMonolithUnit"},
    {39, "@TerminalErrorParentNotVehicle"},
    {40, "@TerminalErrorVehicleNoTrunk"},
    {41, "@TerminalErrorUserNotDriver"},
    {42, "@TerminalErrorWeaponCantMount"},
    {47, "@TerminalErrorCommandExperience"},
    {48, "@TerminalErrorTooManyStasisBoxesInWorld"},
    {49, "@TerminalErrorTooManyStasisBoxesInZone"},
    {50, "@TerminalErrorTooManyInTransit"},
    {51, "@TerminalErrorBFMImprintRequired"},
    {52, "@TerminalErrorAwardRequired"},
};

}  // namespace FILE_LOCAL
}  // namespace

// The returned array is static and holds count entries, so the pointer stays valid and must not be
// freed.
const TerminalErrorTexts::Entry* TerminalErrorTexts::GetEntries(size_t& count) {
    count = std::size(FILE_LOCAL::kEntries);
    return FILE_LOCAL::kEntries;
}

bool TerminalErrorTexts::Load(const Lookup& lookup) {
    // An empty lookup is refused before the flag is set, so a later call with a usable one can
    // still fill the map.
    if (mLoaded || !lookup) {
        return false;
    }
    // Set ahead of the loop, so a lookup that came back into Load would return at once.
    mLoaded = true;
    for (const Entry& entry : FILE_LOCAL::kEntries) {
        mTexts[entry.code] = lookup(entry.key);
    }
    return true;
}

bool TerminalErrorTexts::GetText(int32_t code, std::u16string& text) const {
    // Uses find, as operator[] would add an empty text for an unknown code. Code 21, for example,
    // gives false.
    const auto found = mTexts.find(code);
    if (found == mTexts.end()) {
        return false;
    }
    text = found->second;
    return true;
}

TerminalErrorTexts& TerminalErrorTexts::Instance() {
    static TerminalErrorTexts texts;
    return texts;
}

void LoadTerminalErrorTexts() {
    (void)TerminalErrorTexts::Instance().Load(
        [](const char* key) { return std::u16string(StringTable::GetInstance().Lookup(key)); });
}

// Code 8, for example, yields the string table's text for "@TerminalErrorNoPower".
bool GetTerminalErrorText(int32_t code, std::u16string& text) {
    LoadTerminalErrorTexts();
    return TerminalErrorTexts::Instance().GetText(code, text);
}
