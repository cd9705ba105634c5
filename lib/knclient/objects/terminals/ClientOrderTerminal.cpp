/*
 * Builds the rows an equipment terminal shows for one user and answers whether it sells a given
 * armour. RefreshItemList sorts the user's empire items into four page lists; GetTerminalItems
 * then takes the selected page through the exemption, filter and marking steps and has a builder
 * fill availableRows and lockedRows, which JoinResultRows combines. The builders read flags left
 * by the marking steps, so that order matters. CanBuyArmor stands apart: it reads the catalogue
 * directly and needs no refreshed lists.
 */
#include "knclient/objects/terminals/ClientOrderTerminal.h"

#include <strings.h>

#include <algorithm>
#include <array>

#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/items/ArmorProperties.h"
#include "knobjects/shared/items/ItemProperties.h"
#include "knobjects/shared/terminals/OrderTerminal.h"
#include "knobjects/shared/terminals/RearmTerminal.h"

namespace {
namespace FILE_LOCAL {

// Weapon groups in page order; the empty group is headed "@none".
constexpr std::array<const char*, 9> kWeaponGroups = {
    "standard_assault", "medium_assault",    "sniper", "heavy_assault", "anti_vehicular",
    "special_assault",  "special_assault_2", "",       "melee"};

// The name is compared with a row's primary certification, and the order of the table below is the
// order of the groups on the armour page. A suit whose certification is not in the table gets no
// row.
struct ArmorGroup {
    const char* name;
    bool subRows;  // the suit's built-in weapon brings its ammunition rows
};
constexpr std::array<ArmorGroup, 7> kArmorGroups = {{{"empire_issue", false},
                                                     {"agile_armor", false},
                                                     {"reinforced_armor", false},
                                                     {"infiltration_suit", false},
                                                     {"max_anti_aircraft", true},
                                                     {"max_anti_personnel", true},
                                                     {"max_anti_vehicular", true}}};

// The zure module kind that weapon purchases need.
constexpr int32_t kWeaponModule = 5;
// Bit of the building flag word: the base sells only while its main
// terminal is hacked.
constexpr uint32_t kRestrictedBuildingBit = 1u << 5;

// A null user counts as an ordinary one.
bool IsBlackOps(const Avatar* user) {
    return user != nullptr && user->TestFlag(GameObject::kFlagPrivileged);
}

// A row without type properties belongs to no group, so it never reaches the weapon or armour
// page. A null certification is read as the empty string, which places the row in the group with
// the empty name. Case is ignored.
bool InGroup(const TerminalItem* row, const char* group) {
    if (row->typeProperties == nullptr) {
        return false;
    }
    const StringRef& cert = row->typeProperties->primaryCertification;
    const char* name = cert.IsNull() ? "" : cert.c_str();
    return strcasecmp(name, group) == 0;
}

bool Contains(const std::string& text, const char* word) {
    return text.find(word) != std::string::npos;
}

// The two names from their seventh character on (empty when shorter).
bool TailsEqual(const std::string& a, const std::string& b) {
    // With the invented names "aahev_one" and "bbhev_ONE" both tails are "one" apart from case, so
    // they are equal. Two names of six characters or fewer both leave an empty tail and are equal
    // too.
    const std::string x = a.size() > 6 ? a.substr(6) : std::string();
    const std::string y = b.size() > 6 ? b.substr(6) : std::string();
    return strcasecmp(x.c_str(), y.c_str()) == 0;
}

}  // namespace FILE_LOCAL
}  // namespace

ClientOrderTerminal::~ClientOrderTerminal() = default;

const ClientTerminal::Rows& ClientOrderTerminal::GetPageItems(int32_t which) const {
    // The empty list is static so that the returned reference stays valid after the call.
    static const Rows kNone;
    switch (which) {
        case kWeapons:
            return weaponItems;
        case kArmor:
            return armorItems;
        case kEquipment:
            return equipmentItems;
        case kVehicleAmmo:
            return vehicleAmmoItems;
        default:
            return kNone;
    }
}

// Unlike GetPageItems, an unknown number gives the weapon list here, so callers must check the
// range first, as GetTerminalItems does.
ClientTerminal::Rows& ClientOrderTerminal::PageItems(int32_t which) {
    switch (which) {
        case kArmor:
            return armorItems;
        case kEquipment:
            return equipmentItems;
        case kVehicleAmmo:
            return vehicleAmmoItems;
        default:
            return weaponItems;
    }
}

void ClientOrderTerminal::RefreshItemList(Avatar* user) {
    ClientTerminal::RefreshItemList(user);
    // The lists are emptied before the user is tested, so a null user leaves four empty pages and
    // not those of the previous user.
    weaponItems.clear();
    armorItems.clear();
    equipmentItems.clear();
    vehicleAmmoItems.clear();
    if (user == nullptr) {
        return;
    }
    static const StringRef kWeapon = InternName("weapon");
    static const StringRef kArmorType = InternName("armor");
    static const StringRef kEquipmentType = InternName("equipment");
    static const StringRef kVehicleAmmoType = InternName("vehicle_ammo");
    // The page lists hold pointers to the same rows that GetEmpireItems returns, so a flag set
    // through a page list changes that shared row. An item with any other order type lands on no
    // page.
    for (TerminalItem* item : GetEmpireItems(user->GetEmpire())) {
        if (item->orderType == kWeapon) {
            weaponItems.push_back(item);
        } else if (item->orderType == kArmorType) {
            armorItems.push_back(item);
        } else if (item->orderType == kEquipmentType) {
            equipmentItems.push_back(item);
        } else if (item->orderType == kVehicleAmmoType) {
            vehicleAmmoItems.push_back(item);
        }
    }
}

void ClientOrderTerminal::GetTerminalItems(Avatar* user) {
    RefreshItemList(user);
    static const std::array<StringRef, 4> kOrderTypes = {InternName("weapon"), InternName("armor"),
                                                         InternName("equipment"),
                                                         InternName("vehicle_ammo")};
    // The page is a public field that SetSelectedPage stores unchecked, so it is tested here
    // before it serves as an index. kOrderTypes must keep the order of the Page values: page 2
    // takes "equipment".
    if (page < kWeapons || page > kVehicleAmmo) {
        return;
    }
    Rows& items = PageItems(page);
    ClearWorkingLists();
    AddExemptItems(user, items, kOrderTypes[static_cast<size_t>(page)]);
    FilterPurchasable(user, items);
    MarkUsableItems(user, items);
    // This has to come before the builders: it can clear kAvailable, the flag by which they divide
    // rows into available and locked.
    MarkTerminalRestrictions(user, items);
    FilterBlackOps(user, items);
    switch (page) {
        case kWeapons:
            BuildWeaponRows(items);
            break;
        case kArmor:
            BuildArmorRows(items);
            break;
        case kEquipment:
            SortRowsByName(items);
            for (TerminalItem* row : items) {
                AppendWithSubRows(row);
            }
            break;
        default:
            // Vehicle ammunition has no groups or sub-rows, and its rows all go to the available
            // list whatever their flags. The sort works on the copy, so the page list keeps its
            // order.
            availableRows = items;
            SortRowsByName(availableRows);
            break;
    }
    JoinResultRows();
}

// The group name becomes a localisation key: "sniper" gives "@sniper". The row that AddRequestRow
// returns is the one to use, since the local heading ends with this call.
TerminalItem* ClientOrderTerminal::MakeHeading(const char* group) {
    TerminalItem heading;
    heading.typeName = InternName(group);
    heading.displayName = Localize(std::string("@") + (*group != '\0' ? group : "none"));
    heading.flags = TerminalItem::kHeading;
    return AddRequestRow(heading);
}

void ClientOrderTerminal::BuildWeaponRows(Rows& items) {
    SortRowsByName(items);
    // Groups set the outer order and the sort above sets the order within each. The heading is
    // made only at the first available weapon. If one of three weapons in a group is available,
    // the heading and that weapon are listed and the other two are left out; a group without
    // weapons gets no heading at all.
    for (const char* group : FILE_LOCAL::kWeaponGroups) {
        bool headed = false;
        bool any = false;
        for (TerminalItem* row : items) {
            if (!FILE_LOCAL::InGroup(row, group)) {
                continue;
            }
            any = true;
            if (!row->Test(TerminalItem::kAvailable)) {
                continue;
            }
            if (!headed) {
                availableRows.push_back(MakeHeading(group));
                headed = true;
            }
            AppendWithSubRows(row);
        }
        // A group of locked weapons shows its heading among the locked rows,
        // without the weapons.
        if (any && !headed) {
            lockedRows.push_back(MakeHeading(group));
        }
    }
}

void ClientOrderTerminal::BuildArmorRows(Rows& items) {
    SortRowsByName(items);
    ClientGameObjectManager* manager = GetClientManager();
    // The groups only fix the order here; no headings are added. Unlike weapons, each unavailable
    // suit keeps its own row among the locked ones.
    for (const FILE_LOCAL::ArmorGroup& group : FILE_LOCAL::kArmorGroups) {
        for (TerminalItem* row : items) {
            if (!FILE_LOCAL::InGroup(row, group.name)) {
                continue;
            }
            const bool available = row->Test(TerminalItem::kAvailable);
            (available ? availableRows : lockedRows).push_back(row);
            const auto* suit = dynamic_cast<const ArmorProperties*>(row->typeProperties);
            if (!group.subRows || suit == nullptr || manager == nullptr) {
                continue;
            }
            const StringRef weapon = suit->GetWeaponName(0);
            if (!weapon.IsNull() && !weapon.IsEmpty()) {
                // The ammunition rows are given the suit's own availability, so they stay with it
                // in the same list.
                AppendSubRows(manager->GetGameObjectProperties(weapon), available);
            }
        }
    }
}

// An object that is not an OrderTerminal counts as not mounted.
bool ClientOrderTerminal::IsVehicleMounted() const {
    const auto* shared = As<const OrderTerminal>(mGameObject);
    return shared != nullptr && (shared->GetVehicleFlags() & OrderTerminal::kParentedToVehicleBit);
}

void ClientOrderTerminal::MarkTerminalRestrictions(Avatar* user, Rows& rows) {
    const bool blackOps = FILE_LOCAL::IsBlackOps(user);
    if (IsVehicleMounted()) {
        for (TerminalItem* row : rows) {
            const ItemProperties* type = row->typeProperties;
            // In a vehicle a row stays unlocked only if its type carries kPurchaseAms and needs no
            // module. Black ops are excused from the module rule alone: with kPurchaseAms set and
            // purchaseModule 5, the row is locked for an ordinary user but not for them.
            if (type == nullptr || !type->TestItemFlag(ItemProperties::kPurchaseAms) ||
                (type->purchaseModule != 0 && !blackOps)) {
                row->flags |= TerminalItem::kLocked;
            }
        }
        return;
    }
    if (user == nullptr || user->IsTraining() || blackOps) {
        return;
    }
    GameObject* container = mGameObject->GetParent();
    // The kind check makes the static_cast below valid. A terminal whose direct parent is not a
    // building gets no marks.
    if (container == nullptr || !container->IsKindOf(ObjectClassId::Building)) {
        return;
    }
    const auto* building = static_cast<const Building*>(container);
    if ((building->GetBuildingFlags() & FILE_LOCAL::kRestrictedBuildingBit) != 0 &&
        !building->IsMainTerminalHacked()) {
        return;
    }
    if (RearmTerminal::IsExpansionType(mGameObject)) {
        return;
    }
    for (TerminalItem* row : rows) {
        // Two different marks are used: a row without type properties loses kAvailable, while one
        // that needs the weapon module keeps that flag and gains kLocked.
        if (row->typeProperties == nullptr) {
            row->flags &= ~TerminalItem::kAvailable;
        } else if (row->typeProperties->purchaseModule == FILE_LOCAL::kWeaponModule) {
            row->flags |= TerminalItem::kLocked;
        }
    }
}

bool ClientOrderTerminal::MatchesArmorName(const std::string& typeName,
                                           const std::string& orderName) {
    using FILE_LOCAL::Contains;
    // The first short name found in the order decides, and later ones are not tried, so the order
    // of these tests matters. Contains respects case. "standard_issue" does not itself contain
    // "si", so it needs its own test; the same goes for "stealth" and "sth".
    if (Contains(orderName, "si")) {
        return Contains(typeName, "standard_issue") || Contains(typeName, "si");
    }
    if (Contains(orderName, "lite")) {
        return Contains(typeName, "lite");
    }
    if (Contains(orderName, "med")) {
        return Contains(typeName, "med");
    }
    if (Contains(orderName, "sth")) {
        return Contains(typeName, "stealth") || Contains(typeName, "sth");
    }
    if (Contains(orderName, "hev")) {
        // Containing "hev" is not enough, as there are several heavy suits: the rest of the name
        // after six characters must agree as well.
        return Contains(typeName, "hev") && FILE_LOCAL::TailsEqual(typeName, orderName);
    }
    return false;
}

bool ClientOrderTerminal::CanBuyArmor(const std::string& orderName, Avatar* user) const {
    static const StringRef kArmorType = InternName("armor");
    for (size_t i = 0; i < GetCatalogueSize(); ++i) {
        const TerminalItem& item = GetCatalogueItem(i);
        // The first matching armour in the catalogue settles the answer, because each path after
        // this test returns. If it may not be bought, a later match is not considered.
        if (item.orderType != kArmorType || !MatchesArmorName(item.typeName.c_str(), orderName)) {
            continue;
        }
        const ItemProperties* type = item.typeProperties;
        if (type == nullptr || !type->TestItemFlag(ItemProperties::kAllowed) ||
            !type->TestItemFlag(ItemProperties::kCanBuy)) {
            return false;
        }
        if (IsVehicleMounted() && !type->TestItemFlag(ItemProperties::kPurchaseAms)) {
            return false;
        }
        // Black ops must pass the tests above as well; the compatibility flag is an extra
        // condition and not a replacement. A null user is judged by the ordinary rules.
        if (FILE_LOCAL::IsBlackOps(user)) {
            return type->TestItemFlag(ItemProperties::kBlackopsCompatible);
        }
        return true;
    }
    return false;
}
