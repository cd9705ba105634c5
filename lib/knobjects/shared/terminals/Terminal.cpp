/*
 * Answers whether and why a user may use a terminal, with prompt codes from GetUseAction and
 * refusal codes from CheckUser. Each is a ladder of early returns with its own code set, where 0
 * means no objection; the first failing test decides, so the order of the tests is part of the
 * result. GetUseAction judges the direct parent, while CheckUser judges the topmost ancestor. The
 * remaining helpers give derived terminals their reach, carried-ball, proximity and creation-pad
 * logic.
 */
#include "knobjects/shared/terminals/Terminal.h"

#include "core/diagnostics/Log.h"
#include "core/math/Matrix.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/BallProperties.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/buildings/pads/VehicleCreationPad.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/terminals/TerminalProperties.h"

Terminal::Terminal(TerminalProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid), mTerminalProperties(properties) {}

Terminal::~Terminal() = default;

// Without a manager the constructor's record stays. With one, the lookup result replaces it
// unchecked, so the record readers below test for null.
void Terminal::ResolveProperties() {
    if (GetManager() != nullptr) {
        mTerminalProperties = GetManager()->FindTerminalProperties(GetClassName());
    }
}

void Terminal::SetEmpire(int32_t empire) {
    MapObject::SetEmpire(empire);
    for (uint32_t slot = 0; slot < GetSlotCount(); ++slot) {
        if (GameObject* child = GetChildAt(slot)) {
            child->SetEmpire(empire);
        }
    }
}

bool Terminal::HasTerminalFlag(uint32_t bit) const {
    return mTerminalProperties != nullptr && mTerminalProperties->TestTerminalFlag(bit);
}

float Terminal::GetPainTerminalAvatarZOffset() const {
    // The fallback equals the default of the record's own field.
    return mTerminalProperties != nullptr ? mTerminalProperties->painTerminalAvatarZOffset : 1.0f;
}

bool Terminal::IsDamageableSelf() const {
    return GetRecord().TestObjectFlag(GameObjectProperties::kDamageable);
}

bool Terminal::IsWithinUseRadius(const GameObject* user) const {
    const Vector3d d = user->GetPosition() - GetPosition();
    const float radius = GetUseRadius();
    // For a radius of 5 and an offset of (3, 4, 0) this compares 25 with 25 and passes.
    return d.x * d.x + d.y * d.y + d.z * d.z <= radius * radius;
}

uint32_t Terminal::GetUseAction(GameObject* user) const {
    if (user == nullptr) {
        return 0;
    }
    if (!user->CanAct()) {
        return 1;
    }
    GameObject* parent = GetParent();
    // Power state and flag 16 count here only under a building, and destruction only under a
    // vehicle. A terminal with no parent goes straight on to the user's requirements.
    if (parent != nullptr && parent->IsKindOf(Building::kTypeId)) {
        const auto* building = static_cast<const Building*>(parent);
        if (building->GetPowerState() == 1) {
            return 84;
        }
        if (TestFlag(kFlag16)) {
            return 83;
        }
        // A hacked terminal skips both prompts, so users of another empire get through to the
        // requirements. Without a capture terminal in the building the empires aren't compared
        // here at all.
        if (!IsHacked() && building->HasCaptureTerminal()) {
            if (building->IsBeingCaptured()) {
                return 85;
            }
            if (user->GetEmpire() != GetEmpire()) {
                return 86;
            }
        }
    } else if (parent != nullptr && parent->IsKindOf(ObjectClassId::Vehicle) &&
               parent->IsDestroyed()) {
        return 83;
    }
    // Must come before GetRequirementAction, which casts the user to Avatar without a check of its
    // own.
    if (!user->IsKindOf(Avatar::kTypeId)) {
        return 0;
    }
    return GetRequirementAction(user);
}

uint32_t Terminal::GetRequirementAction(const GameObject* user) const {
    bool awardsOnly = false;
    if (static_cast<const Avatar*>(user)->CanUseObject(this, &awardsOnly)) {
        return 0;
    }
    return awardsOnly ? 31 : 30;
}

void Terminal::StoreProximityUse(bool& mark, bool active) {
    if (mark == active) {
        return;
    }
    // Stored before the message goes out, so a receiver that reads the mark finds the new value.
    mark = active;
    SendMessage(Terminal_ProximityUseChanged);
}

const Building* Terminal::GetParentBuilding() const {
    GameObject* parent = GetParent();
    return parent != nullptr && parent->IsKindOf(Building::kTypeId)
               ? static_cast<const Building*>(parent)
               : nullptr;
}

uint32_t Terminal::CheckUser(GameObject* user) const {
    // The terminal's own state is tested before the user, so a destroyed terminal answers 3 even
    // for a null user.
    if (IsDestroyed()) {
        return 3;
    }
    if (TestFlag(kFlag16)) {
        return 4;
    }
    if (user == nullptr) {
        return 2;
    }
    if (user->IsDestroyed()) {
        return 5;
    }
    if (user->GetParent() != nullptr && !HasTerminalFlag(TerminalProperties::kUserCanHaveParent)) {
        return 6;
    }
    // Position and empire are taken from the user's topmost ancestor, since a record with
    // kUserCanHaveParent admits users that are attached to something.
    GameObject* userRoot = user->GetRootParent();
    if (HasTerminalFlag(TerminalProperties::kUserMustFaceFront)) {
        Matrix rotation;
        const auto& angles = GetOrientation();
        rotation.SetRotationAngles(angles[0], angles[1], angles[2] + 4096);
        const Vector3d d = userRoot->GetPosition() - GetPosition();
        // Only the sign along the rotated first axis matters, so d needs no normalising. With a
        // first row of (1, 0, 0), an offset of (2, 5, 0) gives 2 and is refused, while (-2, 5, 0)
        // gives -2 and passes; exactly 0 passes too.
        const float dot = rotation.m[0][0] * d.x + rotation.m[0][1] * d.y + rotation.m[0][2] * d.z;
        if (dot > 0.0f) {
            return 11;
        }
    }
    GameObject* root = const_cast<Terminal*>(this)->GetRootParent();
    const Building* building = nullptr;
    if (root->IsKindOf(Building::kTypeId)) {
        // A crystal in a building is exempt from the power, capture and empire tests below; one on
        // a vehicle is not.
        if (HasTerminalFlag(TerminalProperties::kIsCrystal)) {
            return 0;
        }
        building = static_cast<const Building*>(root);
    } else if (!root->IsKindOf(ObjectClassId::Vehicle)) {
        return 0;
    } else if (root->GetEmpire() != userRoot->GetEmpire()) {
        return 9;
    }
    if (building != nullptr && building->GetPowerState() == 1) {
        return 7;
    }
    // A vehicle's terminal gets here with a null building and still has its own empire compared.
    // For a terminal of empire 1, a user of empire 2 gets 8, or 0 once it is hacked; a user of
    // empire 1 gets 10 while the building is being captured, unless it is hacked.
    const bool sameEmpire = GetEmpire() == userRoot->GetEmpire();
    if (sameEmpire && building != nullptr && building->IsBeingCaptured() && !IsHacked()) {
        return 10;
    }
    if (!sameEmpire && !IsHacked()) {
        return 8;
    }
    return 0;
}

VehicleCreationPad* Terminal::FindCreationPad(float radius, int32_t logLevel,
                                              const char* category) const {
    GameObject* pad =
        GetManager() != nullptr
            ? GetManager()->FindNearestObject(GetPosition(), VehicleCreationPad::kTypeId, radius)
            : nullptr;
    if (pad == nullptr) {
        klog::Log(logLevel, category, "NotifyObjectChanged", "%s",
                  "Could not locate a nearby vehicle creation pad to control, this terminal "
                  "will not function");
        return nullptr;
    }
    return static_cast<VehicleCreationPad*>(pad);
}

uint32_t Terminal::CarriedBallAction(const GameObject* user, uint32_t noBallCode,
                                     std::initializer_list<uint32_t> pilotFlags) {
    if (!user->HasCarriedBall()) {
        return noBallCode;
    }
    // The carried ball sits in the carrier's ball slot.
    const GameObject* ball = nullptr;
    // The loop runs to the end, so the last child reporting the ball slot counts.
    for (GameObject* child : user->GetStreamedChildren(true)) {
        if (child != nullptr && child->GetSlotIndex() == Avatar::kBallSlot) {
            ball = child;
        }
    }
    const auto* record =
        ball != nullptr ? dynamic_cast<const BallProperties*>(ball->GetProperties()) : nullptr;
    if (record == nullptr) {
        return 0;
    }
    // One matching flag is enough to let the carrier through.
    for (uint32_t flag : pilotFlags) {
        if (record->TestBallFlag(flag)) {
            return 0;
        }
    }
    return ByBallType<uint32_t>(user->GetCarriedBallType(), 3, 5, 4, 6);
}
