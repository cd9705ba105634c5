/*
 * Works out what the terminal offers one user on the selected page. GetTerminalItems rebuilds the
 * three page lists through RefreshItemList, widens the current one with AddForeignItems, then
 * filters and marks it before joining the result rows. The lists hold plain row pointers and
 * several steps change row flags in place, so the steps depend on their order. IsFrameAvailable
 * stays outside that chain: it reads the chassis list as it was last built and checks the building
 * for a single type.
 */
#include "knclient/objects/terminals/ClientBFMTerminal.h"

#include <algorithm>
#include <string>

#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/terminals/BuildingRequirements.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/items/ItemProperties.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"

namespace {
namespace FILE_LOCAL {

// The names are function statics, interned on first use, so the returned reference stays valid. A
// page with no order type, such as kFavourites, gives the null name.
const StringRef& OrderTypeOf(int32_t page) {
    static const StringRef kChassis = InternName("chassis");
    static const StringRef kPilot = InternName("pilot_weapon");
    static const StringRef kGunner = InternName("gunner_weapon");
    static const StringRef kNone = StringRef::NullName();
    switch (page) {
        case ClientBFMTerminal::kChassis:
            return kChassis;
        case ClientBFMTerminal::kPilotWeapons:
            return kPilot;
        case ClientBFMTerminal::kGunnerWeapons:
            return kGunner;
        default:
            return kNone;
    }
}

bool IsBlackOps(const GameObject& user) {
    return user.TestFlag(GameObject::kFlagPrivileged);
}

// The vehicle the user sits in; null on foot.
GameObject* SeatOf(Avatar* user) {
    GameObject* parent = user != nullptr ? user->GetParent() : nullptr;
    return parent != nullptr && parent->IsKindOf(ObjectClassId::Vehicle) ? parent : nullptr;
}

// Compares row pointers, not type names: two separate rows for the same type both count as new.
bool Contains(const ClientTerminal::Rows& rows, const TerminalItem* row) {
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

}  // namespace FILE_LOCAL
}  // namespace

ClientBFMTerminal::~ClientBFMTerminal() = default;

// SetSelectedPage stores whatever number it gets, so the result is null for kFavourites or an
// unknown page and must be tested before use.
ClientTerminal::Rows* ClientBFMTerminal::PageList() {
    switch (page) {
        case kChassis:
            return &chassisItems;
        case kPilotWeapons:
            return &pilotWeaponItems;
        case kGunnerWeapons:
            return &gunnerWeaponItems;
        default:
            return nullptr;
    }
}

// All three lists are emptied before the first early return, so a null user or a refused vehicle
// leaves empty lists and not the rows of an earlier user.
void ClientBFMTerminal::RefreshItemList(Avatar* user) {
    ClientTerminal::RefreshItemList(user);
    chassisItems.clear();
    pilotWeaponItems.clear();
    gunnerWeaponItems.clear();
    if (user == nullptr) {
        return;
    }
    // Someone sitting in a vehicle that is not allowed for their empire is offered nothing on any
    // page.
    if (GameObject* vehicle = FILE_LOCAL::SeatOf(user);
        vehicle != nullptr && !user->IsItemAllowedForEmpire(vehicle, false)) {
        return;
    }
    const bool blackOps = FILE_LOCAL::IsBlackOps(*user);
    for (int32_t empire = 0; empire < 3; ++empire) {
        // An ordinary user passes only for their own empire. An empire outside 0 to 2 matches no
        // round, and the lists stay empty.
        if (!blackOps && empire != user->GetEmpire()) {
            continue;
        }
        for (TerminalItem* item : GetEmpireItems(empire)) {
            for (int32_t p = kChassis; p <= kGunnerWeapons; ++p) {
                Rows& list = p == kChassis        ? chassisItems
                             : p == kPilotWeapons ? pilotWeaponItems
                                                  : gunnerWeaponItems;
                // A black-ops user sees every list: an item sold to two
                // empires is listed once.
                if (item->orderType == FILE_LOCAL::OrderTypeOf(p) &&
                    !FILE_LOCAL::Contains(list, item)) {
                    list.push_back(item);
                }
            }
        }
    }
}

// Appends rows from the other two empires' lists to the current page. RefreshItemList has already
// added the user's own empire, and a black-ops user has all three, so neither case needs anything
// here.
void ClientBFMTerminal::AddForeignItems(Avatar* user, Rows& rows, StringRef orderType) {
    ClientGameObjectManager* manager = GetClientManager();
    GameProperties* game = manager != nullptr ? manager->GetGameProperties() : nullptr;
    const int32_t own = user->GetEmpire();
    // The range check on own also guards the shift by own further down.
    if (FILE_LOCAL::IsBlackOps(*user) || game == nullptr || own < 0 || own > 2) {
        return;
    }
    const std::vector<StringRef>& exempt = game->GetPurchaseExemptItems(own);
    // An empty exempt list ends the whole step, including the purchaseEmpires route in the loop
    // below.
    if (exempt.empty()) {
        return;
    }
    const GameObject* vehicle = FILE_LOCAL::SeatOf(user);
    const ItemProperties* vehicleType =
        vehicle != nullptr ? dynamic_cast<const ItemProperties*>(vehicle->GetProperties())
                           : nullptr;
    for (int32_t empire = 0; empire < 3; ++empire) {
        if (empire == own) {
            continue;
        }
        // Weapons come only from empires that may buy the vehicle the user sits in. With
        // purchaseEmpires 5 (binary 101) and own empire 0, empire 1 gives 5 >> 1 = 2, low bit
        // clear, and is skipped; empire 2 gives 5 >> 2 = 1 and is searched. On foot there is no
        // vehicle type, so weapon pages gain nothing.
        if (page != kChassis &&
            (vehicleType == nullptr || ((vehicleType->purchaseEmpires >> empire) & 1u) == 0)) {
            continue;
        }
        for (TerminalItem* item : GetEmpireItems(empire)) {
            const ItemProperties* record = item->typeProperties;
            if (record == nullptr || item->orderType != orderType ||
                FILE_LOCAL::Contains(rows, item)) {
                continue;
            }
            // Either reason is enough: the item's own mask names the user's empire, or its type is
            // on that empire's exempt list.
            if (((record->purchaseEmpires >> own) & 1u) != 0 ||
                std::find(exempt.begin(), exempt.end(), item->typeName) != exempt.end()) {
                rows.push_back(item);
            }
        }
    }
}

// Clears kAvailable on rows that fit no mount but keeps them in the list; only a user outside a
// frame loses the rows themselves.
void ClientBFMTerminal::CheckMounts(Avatar* user, Rows& rows) const {
    GameObject* seat = FILE_LOCAL::SeatOf(user);
    if (seat == nullptr || !seat->IsKindOf(ObjectClassId::FrameVehicle)) {
        rows.clear();
        return;
    }
    const auto* frame = static_cast<const Vehicle*>(seat);
    for (TerminalItem* row : rows) {
        // Mounts list pilot weapons under a sided name, so a row "x" is looked up as "x_left".
        // Gunner weapons are looked up under their plain type name.
        const StringRef name =
            page == kPilotWeapons
                ? InternName((std::string(row->typeName.c_str()) + "_left").c_str())
                : row->typeName;
        bool accepted = false;
        // The search ends at the first mount that takes the weapon. A frame without mount points
        // accepts none.
        for (size_t n = 0; n < frame->GetWeaponMountSlotCount() && !accepted; ++n) {
            const VehicleWeaponMountPoint* mount =
                frame->GetWeaponMountPoint(static_cast<int32_t>(n));
            if (mount == nullptr) {
                continue;
            }
            const std::vector<StringRef>& types = mount->GetMountableTypes();
            accepted = std::find(types.begin(), types.end(), name) != types.end();
        }
        if (!accepted) {
            row->flags &= ~TerminalItem::kAvailable;
        }
    }
}

// Fills the working lists for the selected page. Rows from AddForeignItems are appended before the
// filters so that they pass the same checks as the empire's own rows.
void ClientBFMTerminal::GetTerminalItems(Avatar* user) {
    RefreshItemList(user);
    Rows* list = PageList();
    // Leaving here skips ClearWorkingLists, so for a page without a list the working lists are not
    // touched by this method.
    if (list == nullptr) {
        return;
    }
    ClearWorkingLists();
    if (user != nullptr) {
        AddForeignItems(user, *list, FILE_LOCAL::OrderTypeOf(page));
    }
    FilterPurchasable(user, *list);
    MarkUsableItems(user, *list);
    MarkBuildingRequirements(user, *list);
    FilterBlackOps(user, *list);
    if (page == kChassis) {
        SortRowsByName(*list);
        // The split tests kAvailable, not kLocked, so a lock set by MarkBuildingRequirements does
        // not by itself move a frame to lockedRows. Sorting first keeps both halves in name order.
        for (TerminalItem* row : *list) {
            (row->Test(TerminalItem::kAvailable) ? availableRows : lockedRows).push_back(row);
        }
    } else {
        // Has to run before the rows are appended, because it can still empty the list or take
        // kAvailable away.
        CheckMounts(user, *list);
        SortRowsByName(*list);
        for (TerminalItem* row : *list) {
            AppendWithSubRows(row);
        }
    }
    JoinResultRows();
}

// Only ever sets kLocked and never clears it. Users in training, black-ops users and terminals
// whose root parent is not a building get no locks from here.
void ClientBFMTerminal::MarkBuildingRequirements(Avatar* user, Rows& rows) {
    if (user == nullptr || user->IsTraining() || FILE_LOCAL::IsBlackOps(*user)) {
        return;
    }
    GameObject* root = mGameObject->GetRootParent();
    if (root == nullptr || !root->IsKindOf(ObjectClassId::Building)) {
        return;
    }
    const BuildingRequirements building =
        BuildingRequirements::Read(root, GetClientManager(), Session());
    if (!building.found) {
        return;
    }
    const bool benefit =
        building.sanctuary || building.OwnerHasBenefit() ||
        (building.techPlant && building.state != BuildingRequirements::kContestedState);
    for (TerminalItem* row : rows) {
        if (row->typeProperties == nullptr) {
            continue;
        }
        const ItemProperties& type = *row->typeProperties;
        // A type that needs both is still tested for its module once the tech plant rule is met.
        // Cavern buildings skip the module rule altogether.
        if (NeedsTechPlant(type) && !benefit) {
            row->flags |= TerminalItem::kLocked;
        } else if (!building.cavern && NeedsModule(type) && !building.HasModuleFor(type)) {
            row->flags |= TerminalItem::kLocked;
        }
    }
}

// Searches chassisItems, so the answer is false until RefreshItemList has filled it, and it
// reflects the user that list was built for.
bool ClientBFMTerminal::IsFrameAvailable(StringRef typeName) const {
    for (const TerminalItem* row : chassisItems) {
        const ItemProperties* type = row->typeProperties;
        // A row that fails one of these tests does not settle the answer, as a later row may carry
        // the same type name. The first row to pass them all does.
        if (row->typeName != typeName || type == nullptr ||
            !type->TestItemFlag(ItemProperties::kAllowed) ||
            !type->TestItemFlag(ItemProperties::kCanBuy)) {
            continue;
        }
        SessionFace* session = Session();
        const GameObject* player = session != nullptr ? session->GetPlayerAvatar() : nullptr;
        if (player != nullptr && FILE_LOCAL::IsBlackOps(*player)) {
            return true;
        }
        // From here on a missing requirement, a root that is not a building or an unreadable
        // building state all count as available; only a building that was found can refuse the
        // frame.
        if (!NeedsTechPlant(*type) && !NeedsModule(*type)) {
            return true;
        }
        GameObject* root = mGameObject->GetRootParent();
        if (root == nullptr || !root->IsKindOf(ObjectClassId::Building)) {
            return true;
        }
        const BuildingRequirements building =
            BuildingRequirements::Read(root, GetClientManager(), session);
        if (!building.found) {
            return true;
        }
        const bool plant =
            building.sanctuary || !NeedsTechPlant(*type) ||
            (building.techPlant && (building.state != BuildingRequirements::kContestedState ||
                                    building.OwnerHasBenefit()));
        const bool module = !NeedsModule(*type) || building.cavern || building.HasModuleFor(*type);
        return plant && module;
    }
    return false;
}
