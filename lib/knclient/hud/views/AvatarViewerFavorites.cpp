// AvatarViewer: the three favourites lists (equipment loadouts, vehicles,
// battle frames), one row per slot whether the slot is filled or not, so a
// list always shows its numbered places.
#include <array>
#include <string>

#include "core/FileLocal.h"
#include "core/text/StringRef.h"
#include "core/text/TextConversion.h"
#include "core/text/WideFormat.h"
#include "knclient/hud/views/AvatarViewer.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"

namespace {
namespace FILE_LOCAL {

enum class FavoriteList { kInventory, kVehicle, kBattleFrame };

// The slot's caption: the table's text with the slot's number, through the
// checked formatter.  The sample text takes the number as text ("%s"); a
// table that takes it as a number ("%d") gets that; any other format shows
// as stored (logged once by the table).
std::u16string FavoriteSlotCaption(uint32_t slot) {
    StringTable& strings = StringTable::GetInstance();
    const char* key = "@FavoriteInventorySlot";
    std::array<char16_t, AvatarViewer::kSlotCaptionLength + 1> caption{};
    const auto number = static_cast<int32_t>(slot + 1);
    const char16_t* format = strings.FindString(key);
    if (format != nullptr && CheckWideFormat(format, {WideArgKind::Signed})) {
        (void)strings.Format(caption.data(), caption.size(), key, number);
    } else {
        (void)strings.Format(caption.data(), caption.size(), key,
                             ToWideString(std::to_string(number)));
    }
    return std::u16string(caption.data());
}

// The row of one slot; `Avatar` answers each list through its own getters.
UIRef<UIData> FavoriteRow(const Avatar& avatar, FavoriteList list, uint32_t slot) {
    std::u16string name;
    std::string description;
    bool filled = false;
    switch (list) {
        case FavoriteList::kInventory:
            filled = avatar.GetInventoryFavorite(slot, name, description);
            break;
        case FavoriteList::kVehicle:
            filled = avatar.GetVehicleFavorite(slot, name, description);
            break;
        case FavoriteList::kBattleFrame:
            filled = avatar.GetBfmFavorite(slot, name, description);
            break;
    }
    filled = filled && !name.empty();
    StringTable& strings = StringTable::GetInstance();
    UIRef<UIData> row = MakeUIRef<UIData>();
    row->SetId(0);
    (void)row->SetProperty("textcolor", u"#ffffff");
    (void)row->SetProperty("slotIndex", ToWideString(std::to_string(slot)));
    (void)row->SetProperty("slot", FavoriteSlotCaption(slot));
    std::u16string shown;
    if (filled) {
        // A saved name may hold keys of the table ("@Heavy kit"): their
        // texts show.
        strings.ReplaceKeys(name, shown);
    } else {
        shown = strings.Lookup("@FavoriteInventorySlotEmpty");
    }
    (void)row->SetProperty("FavoriteName", shown);
    (void)row->SetProperty("isEmpty", filled ? u"false" : u"true");
    if (list == FavoriteList::kInventory) {
        // The suit the loadout was saved in names the soldier's model.
        std::string model;
        int32_t exosuit = 0;
        int32_t loadout = 0;
        if (filled && avatar.GetInventoryFavoriteValues(slot, exosuit, loadout)) {
            (void)GetAvatarModelName(avatar.GetEmpire(), exosuit, avatar.GetSex(), model, loadout);
        }
        (void)row->SetProperty("armorType", ToWideString(model));
    } else if (list == FavoriteList::kBattleFrame) {
        StringRef chassis;
        const bool typed = filled && avatar.GetBfmFavoriteType(slot, chassis) && !chassis.IsNull();
        (void)row->SetProperty("chassisName", ToWideString(typed ? chassis.c_str() : ""));
    }
    return row;
}

void FillFavoriteRows(UIDataSource* rows, const GameObject* avatar, FavoriteList list,
                      uint32_t count) {
    if (rows == nullptr) {
        return;
    }
    rows->Clear();
    if (avatar == nullptr || !avatar->IsKindOf(ObjectClassId::Avatar)) {
        return;
    }
    for (uint32_t slot = 0; slot < count; ++slot) {
        UIRef<UIData> row = FavoriteRow(static_cast<const Avatar&>(*avatar), list, slot);
        (void)rows->AddChild(row.Get());
    }
}

}  // namespace FILE_LOCAL
}  // namespace

void AvatarViewer::RefreshInventoryFavorites() {
    FILE_LOCAL::FillFavoriteRows(mInventoryFavorites, mAvatar, FILE_LOCAL::FavoriteList::kInventory,
                                 kInventoryFavoriteRows);
}

void AvatarViewer::RefreshVehicleFavorites() {
    FILE_LOCAL::FillFavoriteRows(mVehicleFavorites, mAvatar, FILE_LOCAL::FavoriteList::kVehicle,
                                 kVehicleFavoriteRows);
}

void AvatarViewer::RefreshBFMFavorites() {
    FILE_LOCAL::FillFavoriteRows(mBFMFavorites, mAvatar, FILE_LOCAL::FavoriteList::kBattleFrame,
                                 kBFMFavoriteRows);
}
