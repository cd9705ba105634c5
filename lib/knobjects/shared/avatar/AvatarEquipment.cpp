// The avatar's exosuit and armour, holsters, carried ball, held item,
// controlled vehicle, squad-order checks and queued events.
#include <cstring>
#include <memory>

#include "core/FileLocal.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/AvatarMessages.h"
#include "knobjects/shared/avatar/Implants.h"
#include "knobjects/shared/buildings/Ball.h"
#include "knobjects/shared/buildings/BallProperties.h"
#include "knobjects/shared/buildings/zure/ZureModule.h"
#include "knobjects/shared/items/Armor.h"
#include "knobjects/shared/items/InventoryGrid.h"
#include "knobjects/shared/items/InventoryObject.h"
#include "knobjects/shared/items/ItemProperties.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/registry/GameObjectStates.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleTypes.h"

namespace {
namespace FILE_LOCAL {

// The ball's kind from its record's "ball_type" word: 1 logic unit,
// 2 monolith unit, 3 module.
int32_t BallKind(const GameObject* ball) {
    // Null and objects that are no ball give 0, so callers can pass the result of GetCarriedBall
    // unchecked.
    if (ball == nullptr || !ball->IsKindOf(Ball::kTypeId)) {
        return 0;
    }
    return static_cast<const Ball*>(ball)->GetBallType();
}

bool IsInventoryObject(const GameObject* object) {
    return object != nullptr && object->IsKindOf(InventoryObject::kTypeId);
}

}  // namespace FILE_LOCAL
}  // namespace

// --- exosuit and armour ----------------------------------------------------------------

void Avatar::SetExosuit(int32_t type, int32_t loadout) {
    // An unchanged pair stops here, which spares the armour record and the inventory grid a
    // needless rebuild.
    if (type == mExosuitType && loadout == mWeaponLoadoutId) {
        return;
    }
    // Anchoring and autorun end while the old suit type is still stored, before the change takes
    // effect.
    if (TestAvatarFlag(kAnchored)) {
        SetAnchored(false);
    }
    if (TestAvatarFlag(kAutorun)) {
        SetAutorun(false);
    }
    mExosuitType = type;
    mWeaponLoadoutId = loadout;
    // UpdateArmor builds the model name from the two fields just stored, so it has to come after
    // them.
    UpdateArmor();
}

int32_t Avatar::GetArmorType() const {
    // The armour record decides while there is one; without it the type last asked for through
    // SetExosuit stands in.
    return mArmor != nullptr ? static_cast<int32_t>(mArmor->GetArmortype()) : mExosuitType;
}

int32_t Avatar::GetWeaponLoadoutId() const {
    return mArmor != nullptr ? mArmor->GetWeaponloadoutid() : mWeaponLoadoutId;
}

void Avatar::UpdateArmor() {
    std::string model;
    // When no model name can be formed, the current armour record, grid and cloak stay as they are
    // and no message goes out.
    if (!GetAvatarModelName(GetEmpire(), mExosuitType, mSex, model, mWeaponLoadoutId)) {
        return;
    }
    // This runs while mArmor is still the old record, because HasOverdrive has to be asked of the
    // suit being taken off. The flag is cleared before the message, so a receiver that reads it
    // finds it off.
    if (TestAvatarFlag(kCapacitorEngaged)) {
        AssignAvatarFlag(kCapacitorEngaged, false);
        if (mArmor != nullptr && mArmor->HasOverdrive()) {
            SelectHeldFireModeGroup(false);
        }
        SendMessage(Avatar_CapacitorEngagedChanged);
    }
    GameObjectManager* manager = GetManager();
    Armor* armor =
        manager != nullptr ? manager->CreateArmorRecord(InternName(model.c_str())) : nullptr;
    // The old record goes back to the manager here, so a pointer to it kept from before this call
    // must not be used afterwards.
    if (mArmor != nullptr && manager != nullptr) {
        manager->DestroyArmorRecord(mArmor);
    }
    mArmor = armor;
    // The grid takes its size from mArmor and therefore follows the swap. The armour message comes
    // last, when the new record and its grid are both in place.
    InitInventoryGrid();
    Uncloak();
    AvatarArmorChangedMessage message(this, mArmor);
    Deliver(message);
}

void Avatar::InitInventoryGrid() {
    GameObjectManager* manager = GetManager();
    // The grid object is created once and then kept; a later change of suit lays the same object
    // out again through Init.
    if (mInventoryGrid == nullptr && manager != nullptr) {
        mInventoryGrid = manager->CreateInventoryGrid();
    }
    if (mInventoryGrid == nullptr || mArmor == nullptr) {
        return;
    }
    const int32_t width = mArmor->GetInventoryXDim();
    const int32_t height = mArmor->GetInventoryYDim();
    // The dimensions are signed. A negative one would become a huge number in the cast to
    // unsigned, so both are tested before Init sees them.
    const bool laidOut = width >= 0 && height >= 0 &&
                         mInventoryGrid->Init(kGridFirstSlot, static_cast<uint32_t>(width),
                                              static_cast<uint32_t>(height));
    if (laidOut) {
        // Children keep their slots through a change of suit, and those whose slot lies within the
        // new grid are placed again. The base class count is named outright because Avatar's own
        // GetSlotCount stops at five.
        for (uint32_t slot = kGridFirstSlot; slot < GameObject::GetSlotCount() && IsInGrid(slot);
             ++slot) {
            if (GameObject* child = GetChildAt(slot)) {
                mInventoryGrid->Place(child, slot);
            }
        }
    }
    // This is sent even when the layout failed, but not when the grid or the armour is missing.
    SendMessage(Avatar_InventoryGridRebuilt);
}

bool Avatar::IsInGrid(uint32_t slot) const {
    // Slots below the first grid slot must be ruled out here, since the unsigned subtraction
    // further down would wrap to a large number.
    if (mInventoryGrid == nullptr || slot < kGridFirstSlot) {
        return false;
    }
    // The product is taken in 64 bits so that it can't overflow. A grid of 9 by 6 has 54 cells:
    // offsets 0 to 53 from kGridFirstSlot are inside, 54 is not.
    const uint64_t cells =
        static_cast<uint64_t>(mInventoryGrid->GetWidth()) * mInventoryGrid->GetHeight();
    return slot - kGridFirstSlot < cells;
}

void Avatar::SetArmorIntegrity(float value, bool force) {
    if (TestAvatarFlag(kSpectator) || mArmor == nullptr) {
        return;
    }
    // The old value is read before it is overwritten because the message carries it. A difference
    // of at most 1e-7 counts as no change unless force is set.
    const float previous = mArmor->GetIntegrity();
    if (!force && std::abs(value - previous) <= 1e-7f) {
        return;
    }
    mArmor->SetIntegrity(value);
    TouchChangeTime();
    ArmorIntegrityChangedMessage message(this, previous);
    Deliver(message);
}

float Avatar::GetArmorIntegrity() const {
    return mArmor != nullptr ? mArmor->GetIntegrity() : 0.0f;
}

float Avatar::GetMaxArmorIntegrity() const {
    // The bonus is a fraction of the base value: a maximum of 100 with a bonus of 0.25 gives 125.
    return mArmor != nullptr ? mArmor->GetMaxIntegrity() * (1.0f + mArmor->GetBonus()) : 0.0f;
}

void Avatar::SetMaxArmorIntegrity(float value) {
    if (mArmor == nullptr || value == GetMaxArmorIntegrity()) {
        return;
    }
    mArmor->SetMaxIntegrity(value);
    SendMessage(Avatar_MaxArmorIntegrityChanged);
}

// --- holsters and children -------------------------------------------------------------------

uint32_t Avatar::GetSlotIndexByName(StringRef name) const {
    // The position in this table is the slot number, so "rightback" gives 2 and "knife" gives 4.
    // The order must agree with the slot numbers used elsewhere, such as slot 2 in
    // HasTwoHolsterBackItem.
    static const char* const kHolsters[5] = {"righthip", "lefthip", "rightback", "leftback",
                                             "knife"};
    const char* text = name.c_str();
    for (uint32_t slot = 0; text != nullptr && slot < 5; ++slot) {
        if (std::strcmp(text, kHolsters[slot]) == 0) {
            return slot;
        }
    }
    // An unknown or null name gives the first grid slot, which callers can tell from the holster
    // numbers 0 to 4.
    return kGridFirstSlot;
}

bool Avatar::HasHolster(uint32_t slot) const {
    return mArmor != nullptr && mArmor->HasHolster(slot);
}

bool Avatar::CanAddChild(GameObject* child, uint32_t slot) const {
    // Slots 0 to 4 depend on the suit: without armour, or with a suit that lacks the holster,
    // nothing can go there.
    if (slot < 5 && !HasHolster(slot)) {
        return false;
    }
    // A ball is refused in a holster or the grid, because GetCarriedBall looks for it in kBallSlot
    // alone.
    if (child != nullptr && child->IsKindOf(Ball::kTypeId) && slot != kBallSlot) {
        return false;
    }
    return GameObject::CanAddChild(child, slot);
}

void Avatar::AddChild(GameObject* child, uint32_t slot) {
    GameObject::AddChild(child, slot);
    // IsInGrid is false without a grid, so mInventoryGrid needs no null test of its own here.
    if (FILE_LOCAL::IsInventoryObject(child) && IsInGrid(slot)) {
        mInventoryGrid->Place(child, slot);
    }
    if (child != nullptr && child->IsKindOf(Ball::kTypeId)) {
        const int32_t kind = FILE_LOCAL::BallKind(child);
        GameObjectBallCarrierStateMessage message(this, static_cast<uint32_t>(kind));
        Deliver(message);
        // A module has a further message of its own, and picking one up ends the avatar's cloak.
        if (kind == 3) {
            SendMessage(GameObject_ModuleCarrierChanged);
            Uncloak();
        }
    }
}

void Avatar::ChangeChildSlotIndex(GameObject* child, uint32_t slot) {
    if (FILE_LOCAL::IsInventoryObject(child) && child->GetParent() == this) {
        // Both answers are needed before the base call below changes the child's slot. Grid to
        // grid is a move, holster to grid a placement, grid to holster a removal, and holster to
        // holster leaves the grid alone.
        const bool newInGrid = IsInGrid(slot);
        const bool oldInGrid = IsInGrid(child->GetSlotIndex());
        if (newInGrid && oldInGrid) {
            mInventoryGrid->Move(child, slot);
        } else if (newInGrid) {
            mInventoryGrid->Place(child, slot);
        } else if (oldInGrid) {
            mInventoryGrid->Remove(child);
        }
    }
    GameObject::ChangeChildSlotIndex(child, slot);
}

void Avatar::RemoveChild(GameObject* child) {
    // The hand is emptied while the object is still a child, so mHeldObject does not go on
    // pointing at something the avatar has lost.
    if (child != nullptr && child == mHeldObject) {
        ReleaseHeld(child, true);
    }
    // The cell is cleared before the base removal, as the test relies on the child's present
    // parent and slot.
    if (FILE_LOCAL::IsInventoryObject(child) && child->GetParent() == this &&
        IsInGrid(child->GetSlotIndex())) {
        mInventoryGrid->Remove(child);
    }
    const bool ball = child != nullptr && child->IsKindOf(Ball::kTypeId);
    // The kind is read ahead of the removal, so the messages after it need not touch the child
    // again.
    const int32_t kind = ball ? FILE_LOCAL::BallKind(child) : 0;
    GameObject::RemoveChild(child);
    if (ball) {
        if (kind == 3) {
            SendMessage(GameObject_ModuleCarrierChanged);
        }
        GameObjectBallCarrierStateMessage message(this, static_cast<uint32_t>(kind));
        Deliver(message);
    }
}

void Avatar::RemoveAllChildren() {
    if (mHeldObject != nullptr) {
        // With false the weapon is not told to stop and mPreviousHeldObject keeps its value,
        // unlike in RemoveChild.
        ReleaseHeld(mHeldObject, false);
    }
    GameObject::RemoveAllChildren();
}

void Avatar::ReleaseHeld(GameObject* object, bool recordPrevious) {
    if (recordPrevious) {
        mPreviousHeldObject = object;
        StopFiringIfWeapon(object);
    }
    // The field is cleared before the message is delivered, so a receiver that asks for the held
    // object gets null; the message itself still names the old one.
    mHeldObject = nullptr;
    AvatarHeldObjectChangedMessage message(this, nullptr, object);
    Deliver(message);
}

uint32_t Avatar::GetSlotCount() const {
    // A released corpse offers no slots. Otherwise the count covers the holsters alone: a base
    // count of 40 gives 5, a base count of 3 stays 3.
    if (TestAvatarFlag(kCorpseReleased)) {
        return 0;
    }
    const uint32_t count = GameObject::GetSlotCount();
    return count < 5 ? count : 5;
}

bool Avatar::IsValidSlot(uint32_t slot) const {
    // The ball slot lies beyond the count above and has to be named separately.
    return slot == kBallSlot || slot < GetSlotCount();
}

GameObject* Avatar::GetSlotObject(uint32_t slot) const {
    // Slots are indexes of the child table, not counted children: the
    // carried ball sits in slot 252 however few children there are.
    return GetChildAt(slot);
}

StringRef Avatar::GetKnifeTypeName() const {
    GameObject* knife = GetSlotObject(kKnifeSlot);
    return knife != nullptr ? knife->GetClassName() : StringRef::NullName();
}

bool Avatar::HasTwoHolsterBackItem() const {
    // Slot 2 is the right back holster. An empty slot gives null, which the cast passes on as
    // null.
    const auto* item = dynamic_cast<const InventoryObject*>(GetSlotObject(2));
    return item != nullptr && item->UsesTwoBackHolsters();
}

int32_t Avatar::CountItemsOfType(const GameObject* object, bool includeHolsters) const {
    if (object == nullptr || mInventoryGrid == nullptr) {
        return 0;
    }
    // The end of the grid is computed in 64 bits, so large dimensions can't wrap it round to a
    // small slot number.
    const uint64_t last = kGridFirstSlot + static_cast<uint64_t>(mInventoryGrid->GetWidth()) *
                                               mInventoryGrid->GetHeight();  // one past the grid
    int32_t count = 0;
    // The loop stops at the end of the grid or of the child table, whichever comes first. It needs
    // the base class count, because the override would end it after the holsters.
    for (uint32_t slot = includeHolsters ? 0 : kGridFirstSlot;
         slot < last && slot < GameObject::GetSlotCount(); ++slot) {
        const GameObject* child = GetChildAt(slot);
        // The object asked about is left out of its own count. With two other stacks showing 50
        // and 30 the result is 80.
        if (child != nullptr && child != object &&
            child->GetClassName() == object->GetClassName() && !child->IsBeingDestroyed()) {
            count += child->GetShownQuantity();
        }
    }
    return count;
}

bool Avatar::IsItemAllowedForEmpire(const ItemProperties* item, bool skipWhenPrivileged) const {
    if (item == nullptr) {
        return false;
    }
    const bool privileged = TestFlag(kFlagPrivileged);
    if (!skipWhenPrivileged || !privileged) {
        const int32_t empire = GetEmpire();
        // A neutral avatar belongs to none of the three purchase empires.
        if (empire < 0 || empire > 2) {
            return false;
        }
        // One bit per empire: a mask of 5 (binary 101) admits empires 0 and 2. For empire 1 the
        // shift leaves 2, whose lowest bit is 0, so the item must be on the exempt list. The range
        // test above keeps the shift between 0 and 2.
        if (((item->purchaseEmpires >> empire) & 1u) == 0) {
            bool exempt = false;
            // Without a properties manager or game properties there are no exemptions, and the
            // item is refused.
            if (PropertiesManager* properties = PropertiesManager::Instance()) {
                if (GameProperties* game = properties->GetGameProperties()) {
                    for (StringRef name : game->GetPurchaseExemptItems(empire)) {
                        exempt = exempt || name == item->GetName();
                    }
                }
            }
            if (!exempt) {
                return false;
            }
        }
    }
    // A privileged avatar needs the item flag even when the empire test was passed or skipped; for
    // others that test alone decides.
    return !privileged || item->TestItemFlag(ItemProperties::kBlackopsCompatible);
}

bool Avatar::IsItemAllowedForEmpire(const GameObject* item, bool skipWhenPrivileged) const {
    if (item == nullptr || item->GetProperties() == nullptr) {
        return false;
    }
    // The cast is not checked, so callers must pass an object whose properties really are
    // ItemProperties.
    return IsItemAllowedForEmpire(static_cast<const ItemProperties*>(item->GetProperties()),
                                  skipWhenPrivileged);
}

// --- held object ------------------------------------------------------------------------------

void Avatar::SetHeldObject(GameObject* object) {
    // Setting the same object again must not get past here, or it would be recorded as its own
    // predecessor and a firing weapon would be stopped.
    if (object == mHeldObject) {
        return;
    }
    GameObject* previous = mHeldObject;
    mPreviousHeldObject = previous;
    // The old weapon stops before the hand changes, while it is still the held object.
    StopFiringIfWeapon(previous);
    mHeldObject = object;
    AvatarHeldObjectChangedMessage message(this, object, previous);
    Deliver(message);
}

void Avatar::SetHeldObjectIfAllowed(GameObject* object) {
    uint32_t slot = 0;
    // The block concerns weapons alone; other items and null, which empties the hand, pass
    // through. The slot that is found is not needed.
    if (object != nullptr && object->IsKindOf(ObjectClassId::Weapon) &&
        FindWeaponBlockingImplant(slot)) {
        return;
    }
    SetHeldObject(object);
}

bool Avatar::CheckHeldObjectUse(std::string& reason) const {
    // Training avatars and those with a parent, such as a vehicle, need nothing in hand. The
    // reason is written on refusal and otherwise left untouched.
    if (IsTraining() || GetParent() != nullptr || mHeldObject != nullptr) {
        return true;
    }
    reason = "@nouse_noheldobject";
    return false;
}

void Avatar::BeginAutoHolster() {
    // Removing the state first lets a repeated call begin with a fresh one.
    GetStates().RemoveState(GameObjectState::kAutoHolstering);
    GetStates().AddState(std::make_unique<GameObjectStateAutoHolstering>());
    // HandleEvent answers kind 8 by emptying the hand, provided the avatar has no parent by then.
    PostEvent(8, 0, 0);
}

void Avatar::EndAutoHolster() {
    GetStates().RemoveState(GameObjectState::kAutoHolstering);
}

void Avatar::SetGuidedObject(GameObject* object) {
    if (object != nullptr) {
        GetStates().AddState(std::make_unique<GameObjectStateGuiding>(object));
    } else {
        GetStates().RemoveState(GameObjectState::kGuiding);
    }
}

void Avatar::NotifyAdvancedAceHeld() {
    // The name's text can be null, so it is tested before strcmp reads it.
    if (mHeldObject != nullptr && mHeldObject->GetClassName().c_str() != nullptr &&
        std::strcmp(mHeldObject->GetClassName().c_str(), "advanced_ace") == 0) {
        SendMessage(Avatar_AdvancedAceChanged);
    }
}

void Avatar::NotifyUsedObject(GameObject* object) {
    AvatarUsedObjectMessage message(this, object);
    Deliver(message);
}

// --- ball and module
// ------------------------------------------------------------------------------

GameObject* Avatar::GetCarriedBall() const {
    GameObject* ball = GetSlotObject(kBallSlot);
    // The type is checked as well as the slot, which is what permits the cast to Ball in
    // GetCarriedBallHome.
    return ball != nullptr && ball->IsKindOf(Ball::kTypeId) ? ball : nullptr;
}

GameObject* Avatar::GetCarriedModule() const {
    GameObject* ball = GetCarriedBall();
    return FILE_LOCAL::BallKind(ball) == 3 ? ball : nullptr;
}

int32_t Avatar::GetCarriedBallType() const {
    return FILE_LOCAL::BallKind(GetCarriedBall());
}

GameObject* Avatar::GetCarriedBallHome() const {
    const auto* ball = static_cast<const Ball*>(GetCarriedBall());
    return ball != nullptr ? ball->GetBallSource() : nullptr;
}

bool Avatar::IsCarriedModuleFlagSet() const {
    GameObject* ball = GetCarriedBall();
    // Not every ball is a ZureModule, hence this second type test ahead of the cast.
    return ball != nullptr && ball->IsKindOf(ZureModule::kTypeId) &&
           static_cast<const ZureModule*>(ball)->GetFlag4();
}

int32_t Avatar::GetCarriedModuleType() const {
    return ZureModule::TypeOf(GetCarriedBall());
}

// --- vehicle
// ----------------------------------------------------------------------------------------

void Avatar::SetControlledVehicle(GameObject* vehicle) {
    if (vehicle == mControlledVehicle) {
        return;
    }
    // The cast selects the SetOwner seen through Vehicle when the target is one, and the
    // GameObject one otherwise. The target must not be null; both callers test it.
    auto setOwner = [](GameObject* target, GameObject* owner) {
        if (auto* asVehicle = dynamic_cast<Vehicle*>(target)) {
            asVehicle->SetOwner(owner);
        } else {
            target->SetOwner(owner);
        }
    };
    GameObject* previous = mControlledVehicle;
    // The old vehicle is let go completely before the new one is taken. The two observers removed
    // here match the two added below, and the lists have to stay in step, or a former vehicle
    // would still notify this avatar.
    if (previous != nullptr) {
        setOwner(previous, nullptr);
        previous->RemoveObserver(this, GameObject_Destroyed);
        previous->RemoveObserver(this, GameObject_Deleting);
    }
    mControlledVehicle = vehicle;
    if (vehicle != nullptr) {
        vehicle->AddObserver(this, GameObject_Destroyed);
        vehicle->AddObserver(this, GameObject_Deleting);
        setOwner(vehicle, this);
    }
    // Sent once the field and both owners are up to date; the message carries the previous
    // vehicle, which may be null.
    AvatarControlledVehicleChanged message(this, previous);
    Deliver(message);
}

bool Avatar::IsInOrbitalShuttle() const {
    const auto* vehicle = dynamic_cast<const Vehicle*>(GetParent());
    return vehicle != nullptr && vehicle->GetVehicleType() == kVehicleOrbitalShuttle;
}

// --- squad orders
// -------------------------------------------------------------------------------------

bool Avatar::CanReceiveSquadOrder() const {
    // A dead avatar can still get orders once its corpse is released, but not before.
    if (IsDestroyed() && !TestAvatarFlag(kCorpseReleased)) {
        return false;
    }
    return GetParent() == nullptr && GetCarriedBall() == nullptr &&
           !TestAvatarFlag(kChargingModule) && !TestAvatarFlag(kImprinting);
}

bool Avatar::CanBeMovedBySquad(std::string& reason, bool rematrix) const {
    // The prefix and a suffix form the text key: a recall refused because of a parent gives
    // "@SquadOrder_RecallBlocked_Vehicle".
    const char* prefix = rematrix ? "@SquadOrder_RematrixBlocked_" : "@SquadOrder_RecallBlocked_";
    // For a dead avatar the corpse flag alone decides. Parent and ball are not looked at and the
    // reason stays as the caller left it.
    if (IsDestroyed()) {
        return TestAvatarFlag(kCorpseReleased);
    }
    if (GetParent() != nullptr) {
        reason = std::string(prefix) + "Vehicle";
        return false;
    }
    // A carried ball is checked before the charging and imprinting flags, so its more specific
    // reason wins when both apply.
    if (GetCarriedBall() != nullptr) {
        reason = std::string(prefix) +
                 ByBallType(GetCarriedBallType(), "LLU", "MonolithUnit", "Module", "Generic");
        return false;
    }
    if (TestAvatarFlag(kChargingModule) || TestAvatarFlag(kImprinting)) {
        reason = std::string(prefix) + "Generic";
        return false;
    }
    return true;
}

bool Avatar::CanBeRecalled(std::string& reason) const {
    return CanBeMovedBySquad(reason, false);
}

bool Avatar::CanBeRematrixed(std::string& reason) const {
    return CanBeMovedBySquad(reason, true);
}

// --- events
// ---------------------------------------------------------------------------------------------

void Avatar::HandleEvent(int32_t kind, int32_t a, int32_t b) {
    GameObjectManager* manager = GetManager();
    switch (kind) {
        case 4:
            SendMessage(Avatar_EventKind4);
            break;
        case 5:
            SendMessage(Avatar_ReloadRequested);
            break;
        case 6: {
            // The low 16 bits are the object's id: a = 0x10005 gives 5.
            const uint16_t guid = static_cast<uint16_t>(a & 0xFFFF);
            GameObject* target = manager != nullptr ? manager->GetObject(guid) : nullptr;
            // An avatar already in that parent is not added twice. The return also skips the base
            // handler at the end.
            if (GetParent() != nullptr && target == GetParent()) {
                return;
            }
            if (target != nullptr) {
                target->AddChild(this, static_cast<uint32_t>(b));
            }
            break;
        }
        case 7:
        case 20: {
            GameObject* parent = GetParent();
            if (parent == nullptr) {
                return;
            }
            // The holder is whatever carries the parent, for example a vehicle with this one in
            // its hold. A passenger leaves the parent alone; the driver of a carried vehicle takes
            // it along.
            GameObject* holder = parent->GetParent();
            const auto* vehicle = dynamic_cast<const Vehicle*>(parent);
            if (holder != nullptr && vehicle != nullptr && vehicle->GetDriver() == this) {
                // The driver takes the whole vehicle out of the cargo hold.
                holder->RemoveChild(parent);
            } else {
                parent->RemoveChild(this);
            }
            break;
        }
        case 8:
            // With a parent the hand is left as it is, and the base handler is not reached.
            if (GetParent() != nullptr) {
                return;
            }
            SetHeldObject(nullptr);
            break;
        case 9: {
            if (GetParent() != nullptr) {
                return;
            }
            GameObject* item =
                manager != nullptr ? manager->GetObject(static_cast<uint16_t>(a)) : nullptr;
            // The id comes with the event, so the object has to prove to be this avatar's own
            // inventory item. If not, it becomes null, and the call below then empties the hand.
            if (item != nullptr &&
                (item->GetParent() != this || !item->IsKindOf(InventoryObject::kTypeId))) {
                item = nullptr;
            }
            // While a module is being charged or an imprint is running, the hand does not change.
            if (!TestAvatarFlag(kChargingModule) && !TestAvatarFlag(kImprinting)) {
                SetHeldObject(item);
            }
            break;
        }
        case 10:
            SendMessage(Avatar_EventKind10);
            break;
        case 15:
            SendMessage(Avatar_AmmoChangeRequested);
            break;
        case 18:
            mDamageTaken = static_cast<float>(a);
            break;
        case 21:
            GetStates().RemoveState(12);
            break;
        default:
            break;
    }
    // Kinds without a case get here too; the branches that return early do not.
    GameObject::HandleEvent(kind, a, b);
}
