// The session's terminal port as the client terminals answer it.
#include "knclient/objects/terminals/ClientMainTerminal.h"
#include "knclient/objects/terminals/ClientPainTerminal.h"
#include "knclient/objects/terminals/ClientProximityTerminals.h"
#include "knclient/objects/terminals/ClientTerminal.h"
#include "knobjects/shared/items/Locker.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/terminals/AncientWeaponRechargeTerminal.h"
#include "knobjects/shared/terminals/MainTerminal.h"
#include "knobjects/shared/terminals/Terminal.h"

namespace {

// The use-hint codes of the terminals whose screen the use key opens, by
// their class (the most derived first).
struct TerminalHint {
    uint32_t classId;
    int32_t code;
};
constexpr TerminalHint kTerminalHints[] = {
    {ObjectClassId::VehiclePurchaseTerminal, 2}, {ObjectClassId::SpawnTerminal, 22},
    {ObjectClassId::CertificationTerminal, 24},  {ObjectClassId::OrderTerminal, 25},
    {ObjectClassId::RearmTerminal, 27},          {ObjectClassId::BFMTerminal, 28},
};

}  // namespace

void ClientTerminal::SetProximityUse(uint8_t state) {
    SetInUse(state != 0);
}

int32_t ClientTerminal::TestProximityTerminal(GameObject& object) {
    const auto* shared = As<const Terminal>(mGameObject);
    return shared != nullptr ? static_cast<int32_t>(shared->CheckUser(&object)) : -1;
}

int32_t ClientTerminal::GetUseHint(GameObject& player) {
    const auto* terminal = As<const Terminal>(mGameObject);
    // A locker prompts as it answers itself: its empire opens it within its
    // use radius, another empire is told it is not theirs.
    if (const auto* locker = As<const Locker>(mGameObject)) {
        return static_cast<int32_t>(locker->GetUseAction(&player));
    }
    // The crosshair's ray reaches far beyond a hand's reach: a terminal out
    // of its use radius, or one that would refuse the player, offers nothing.
    if (terminal == nullptr || terminal->CheckUser(&player) != 0) {
        return 0;
    }
    const Vector3d offset = mGameObject->GetPosition() - player.GetRootParent()->GetPosition();
    const float radius = mGameObject->GetUseRadius();
    if (offset.Dot(offset) > radius * radius) {
        return 0;
    }
    for (const TerminalHint& hint : kTerminalHints) {
        if (mGameObject->IsKindOf(hint.classId)) {
            return hint.code;
        }
    }
    return 0;
}

int32_t ClientMainTerminal::GetUseHint(GameObject& player) {
    const auto* terminal = As<const MainTerminal>(mGameObject);
    return terminal != nullptr ? static_cast<int32_t>(terminal->GetUseAction(&player)) : 0;
}

bool ClientPainTerminal::PainTerminalAffects(GameObject& player) {
    (void)player;
    return IsPlayerAffected();
}

bool ClientPainTerminal::PainTerminalDamages(GameObject& player) {
    (void)player;
    bool inField = false;
    bool inWarning = false;
    TestPainField(inField, inWarning);
    return inField;
}

bool ClientAncientWeaponRechargeTerminal::CanRecharge(GameObject& weapon) {
    const auto* recharge = As<const AncientWeaponRechargeTerminal>(mGameObject);
    return recharge != nullptr && recharge->CanRechargeWeapon(&weapon);
}
