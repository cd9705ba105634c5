/*
 * Keeps a module in a child slot, reports its coming and going to the parent building, and decides
 * what a player may do with it. GetUseAction collects range, empire and building state, then
 * passes them to the typed or the untyped rules, whose answer is a use code. OnAction takes such a
 * code and moves modules between the slot and the avatar. GetModule looks the slot up on each
 * call, so there is no second pointer to keep in step with the child list.
 */
#include "knobjects/shared/buildings/zure/ZureReceptacle.h"

#include <cstring>

#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/BallProperties.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/buildings/zure/ZureModule.h"
#include "knobjects/shared/buildings/zure/ZureReceptacleProperties.h"
#include "knobjects/shared/registry/GameObjectManager.h"

ZureReceptacle::ZureReceptacle(ZureReceptacleProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid), mZureReceptacleProperties(properties) {}

ZureReceptacle::~ZureReceptacle() = default;

// The record found by class name replaces the one given to the constructor. Without a manager the
// constructor's record stays in use.
void ZureReceptacle::ResolveProperties() {
    MapObject::ResolveProperties();
    if (GetManager() != nullptr) {
        mZureReceptacleProperties = GetManager()->FindZureReceptacleProperties(GetClassName());
    }
}

// The kind check comes before the cast because the slot is read as a plain GameObject; a child of
// another kind counts as no module.
ZureModule* ZureReceptacle::GetModule() const {
    GameObject* child = GetChildAt(kModuleSlot);
    return child != nullptr && child->IsKindOf(ZureModule::kTypeId)
               ? static_cast<ZureModule*>(child)
               : nullptr;
}

bool ZureReceptacle::HasModuleType() const {
    if (mZureReceptacleProperties == nullptr) {
        return false;
    }
    // The null test has to come before the first character is read. Just the whole text "-1" means
    // no type; "-10" would count as a type name.
    const char* type = mZureReceptacleProperties->moduleType.c_str();
    return type != nullptr && type[0] != '\0' && std::strcmp(type, "-1") != 0;
}

// The base call runs first, since both the parent test and GetModule below depend on the child
// being attached. Checking the parent afterwards keeps the message from going out when the child
// did not end up here.
void ZureReceptacle::AddChild(GameObject* child, uint32_t slot) {
    MapObject::AddChild(child, slot);
    if (child != nullptr && child->IsKindOf(ZureModule::kTypeId) && child->GetParent() == this) {
        SendMessage(ZureReceptacle_ModuleChanged);
    }
    GameObject* parent = GetParent();
    ZureModule* module = GetModule();
    if (parent != nullptr && parent->IsKindOf(Building::kTypeId) && module != nullptr) {
        // A timer that has already run out counts as none left.
        const int32_t remaining = module->GetTimerRemaining();
        // The clamp matters because the count is passed unsigned: a remaining time of -250 cast
        // directly would become 4294967046 ms instead of 0.
        static_cast<Building*>(parent)->AddZureModule(
            module->GetModuleType(), remaining > 0 ? static_cast<uint32_t>(remaining) : 0u);
    }
}

// Works in the reverse order of AddChild: the building is told while the module is still in its
// slot and its type can be read, then the child is detached, then the message goes out.
void ZureReceptacle::RemoveChild(GameObject* child) {
    // Noted before the base call, because the child's parent can no longer be relied on after it.
    // It also covers null: wasMine is false for a null child, so the later IsKindOf call is not
    // reached.
    const bool wasMine = child != nullptr && child->GetParent() == this;
    GameObject* parent = GetParent();
    ZureModule* module = GetModule();
    if (parent != nullptr && parent->IsKindOf(Building::kTypeId) && module != nullptr) {
        static_cast<Building*>(parent)->RemoveZureModule(module->GetModuleType());
    }
    MapObject::RemoveChild(child);
    if (wasMine && child->IsKindOf(ZureModule::kTypeId)) {
        SendMessage(ZureReceptacle_ModuleChanged);
    }
}

uint32_t ZureReceptacle::GetUseAction(GameObject* user) const {
    if (user == nullptr || !user->IsKindOf(Avatar::kTypeId)) {
        return 0;
    }
    const float radius = GetUseRadius();
    const Vector3d offset = user->GetPosition() - GetPosition();
    // Compares squared distances to avoid a square root, and the edge is out of range: with radius
    // 5 and offset (3, 4, 0), 25 < 25 fails and the answer is 0. The negated form also turns a NaN
    // distance into 0.
    if (!(offset.Dot(offset) < radius * radius)) {
        return 0;
    }
    const auto& avatar = static_cast<const Avatar&>(*user);
    const bool sameEmpire = user->GetEmpire() == GetEmpire();
    bool captured = false;
    bool unpowered = false;
    bool domeUp = false;
    const GameObject* parent = GetParent();
    // Without a building as parent the three flags stay false, so an untyped receptacle holding a
    // module then answers kUseInfo. A building with no generator base is not counted as unpowered.
    if (parent != nullptr && parent->IsKindOf(Building::kTypeId)) {
        const auto* building = static_cast<const Building*>(parent);
        captured = building->IsBeingCaptured();
        unpowered = building->GetGeneratorBase() != nullptr && building->GetPowerState() == 1;
        domeUp = building->IsForceDomeUp();
    }
    // Both conditions are needed, as the typed rules call the callback without testing it. A typed
    // receptacle with no callback set follows the untyped rules.
    if (HasModuleType() && mReceptacleCallback != nullptr) {
        return GetTypedUseAction(avatar, sameEmpire, captured);
    }
    return GetUntypedUseAction(avatar, sameEmpire, captured, unpowered, domeUp);
}

// The order of the tests sets which refusal a player sees when several apply: a privileged user in
// a hacked building gets 117, not 116. The callback is asked last, once the other checks have
// passed.
uint32_t ZureReceptacle::GetTypedUseAction(const Avatar& user, bool sameEmpire,
                                           bool captured) const {
    if (!HasModule()) {
        return 0;
    }
    if (user.TestFlag(kFlagPrivileged)) {
        return kUsePrivileged;
    }
    if (captured) {
        return kUseBuildingHacked;
    }
    if (!sameEmpire) {
        return kUseWrongEmpireTyped;
    }
    if (user.HasCarriedBall()) {
        return ByBallType<uint32_t>(user.GetCarriedBallType(), kUseHasCaptureFlag,
                                    kUseHasMonolithUnit, kUseHasModule, kUseHasBall);
    }
    if (user.GetExosuitType() == 2) {
        return kUseHeavyArmor;
    }
    // Any result other than 1 or 2 counts as permission, not just 0.
    switch (mReceptacleCallback->CheckUse(const_cast<Avatar*>(&user))) {
        case 1:
            return kUseTooManyInWorld;
        case 2:
            return kUseTooManyInTransit;
        default:
            return kUseTake;
    }
}

uint32_t ZureReceptacle::GetUntypedUseAction(const Avatar& user, bool sameEmpire, bool captured,
                                             bool unpowered, bool domeUp) const {
    if (HasModule()) {
        // A module can be taken when the building is being captured, by either side, or when it is
        // unpowered and the user is of another empire. The owner's own soldier at an unpowered,
        // uncaptured building still gets 98.
        if (!(captured || (unpowered && !sameEmpire))) {
            return kUseInfo;
        }
        if (user.GetExosuitType() == 2) {
            return ZureModule::kUseHeavyArmor;
        }
        if (!user.HasCarriedBall()) {
            if (sameEmpire) {
                return kUseRemove;
            }
            // A raised force dome blocks stealing but not removal by the same empire, which has
            // returned above.
            return domeUp ? 39u : kUseSteal;
        }
        return ZureModule::CarriedBallUse(user.GetCarriedBallType());
    }
    if (user.IsCarryingModule()) {
        if (!sameEmpire) {
            return kUseWrongEmpire;
        }
        // Types 0 and 1 are invalid and empty, so carrying one gives 106, a code OnAction ignores;
        // type 2 (bind) gives 99.
        const int32_t carried = user.GetCarriedModuleType();
        return carried != 0 && carried != 1 ? kUsePlace : kUseNothingShown;
    }
    return kUseInfo;
}

// The settled bit is off for the whole move and comes back on once the avatar has been given the
// module. The module must not be null; OnAction checks that.
void ZureReceptacle::MoveModuleToAvatar(ZureModule* module, Avatar* avatar) {
    module->SetSettled(false);
    module->RemoveFromParent();
    avatar->PickUpBall(module);
    module->SetSettled(true);
}

// Detaches the module from its old parent before AddChild puts it in slot 0, and AddChild then
// informs the building.
void ZureReceptacle::MoveModuleHere(ZureModule* module) {
    module->SetSettled(false);
    module->RemoveFromParent();
    AddChild(module, kModuleSlot);
    module->SetSettled(true);
}

void ZureReceptacle::OnAction(GameObject* user, int32_t code) {
    if (user == nullptr || !user->IsKindOf(Avatar::kTypeId)) {
        return;
    }
    auto* avatar = static_cast<Avatar*>(user);
    ZureModule* outgoing = nullptr;
    ZureModule* incoming = nullptr;
    auto carriedModule = [avatar]() -> ZureModule* {
        GameObject* carried = avatar->GetCarriedModule();
        return carried != nullptr && carried->IsKindOf(ZureModule::kTypeId)
                   ? static_cast<ZureModule*>(carried)
                   : nullptr;
    };
    // Replace works with either module missing: with no carried module it acts as a removal, with
    // an empty slot as a placement. Place with nothing carried falls through and does nothing.
    switch (code) {
        case kUsePlace:
            incoming = carriedModule();
            break;
        case kUseReplace:
            outgoing = GetModule();
            incoming = carriedModule();
            break;
        case kUseRemove:
        case kUseSteal:
            outgoing = GetModule();
            if (outgoing == nullptr) {
                return;
            }
            break;
        case kUseTake:
            // Tested again here because the action arrives in a separate call from GetUseAction,
            // and the callback can be changed or cleared between the two.
            if (HasModuleType() && mReceptacleCallback != nullptr) {
                mReceptacleCallback->Use(avatar);
            }
            return;
        default:
            return;
    }
    if (outgoing != nullptr && incoming != nullptr) {
        // A swap: the incoming module leaves the carried slot first, so that
        // the outgoing one finds it free.
        incoming->SetSettled(false);
        incoming->RemoveFromParent();
    }
    // The outgoing module must go before the incoming one is installed, since both use slot 0.
    if (outgoing != nullptr) {
        MoveModuleToAvatar(outgoing, avatar);
    }
    if (incoming != nullptr) {
        MoveModuleHere(incoming);
    }
}
