// The session's terminal rows, answered by the terminal client objects.
#include "knclient/objects/ClientFamilyLink.h"
#include "knclient/objects/terminals/ClientCaptureTerminal.h"
#include "knclient/objects/terminals/ClientMainTerminal.h"
#include "knclient/objects/terminals/ClientPainTerminal.h"
#include "knclient/objects/terminals/ClientShieldGenerator.h"
#include "knclient/objects/terminals/ClientTerminal.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/terminals/AncientWeaponRechargeTerminal.h"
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

float ClientFamilyLink::GetHackSeconds(GameObject& terminal) {
    auto* capture = As<ClientCaptureTerminal>(ClientOf(terminal));
    return capture != nullptr ? capture->GetHackSeconds() : 0.0f;
}

bool ClientFamilyLink::SetMeshState(GameObject& terminal, int32_t state) {
    auto* client = As<ClientTerminal>(ClientOf(terminal));
    return client != nullptr && client->SetMeshState(state);
}

void ClientFamilyLink::SetMonolithAlert(GameObject& terminal, bool on) {
    if (auto* client = As<ClientMainTerminal>(ClientOf(terminal))) {
        client->SetMonolithAlert(on);
    }
}

void ClientFamilyLink::SetProximityUse(GameObject& terminal, uint8_t state) {
    if (auto* client = As<ClientTerminal>(ClientOf(terminal))) {
        client->SetInUse(state != 0);
    }
}

int32_t ClientFamilyLink::TestProximityTerminal(GameObject& terminal, GameObject& object) {
    // The terminal's own refusal test: 0 when it serves the object now.
    const auto* shared = As<const Terminal>(&terminal);
    return shared != nullptr ? static_cast<int32_t>(shared->CheckUser(&object)) : -1;
}

// The pain terminal tests the session's player, whom the nearby-object
// scan passes here too.
bool ClientFamilyLink::PainTerminalAffects(GameObject& terminal, GameObject& player) {
    (void)player;
    const auto* pain = As<const ClientPainTerminal>(ClientOf(terminal));
    return pain != nullptr && pain->IsPlayerAffected();
}

bool ClientFamilyLink::PainTerminalDamages(GameObject& terminal, GameObject& player) {
    (void)player;
    const auto* pain = As<const ClientPainTerminal>(ClientOf(terminal));
    if (pain == nullptr) {
        return false;
    }
    bool inField = false;
    bool inWarning = false;
    pain->TestPainField(inField, inWarning);
    return inField;
}

bool ClientFamilyLink::CanRecharge(GameObject& terminal, GameObject& weapon) {
    const auto* recharge = As<const AncientWeaponRechargeTerminal>(&terminal);
    return recharge != nullptr && recharge->CanRechargeWeapon(&weapon);
}

int32_t ClientFamilyLink::GetUseHint(GameObject& target, GameObject& player) {
    const auto* terminal = As<const Terminal>(&target);
    // The crosshair's ray reaches far beyond a hand's reach: a terminal out
    // of its use radius, or one that would refuse the player, offers nothing.
    if (terminal == nullptr || terminal->CheckUser(&player) != 0) {
        return 0;
    }
    const Vector3d offset = target.GetPosition() - player.GetRootParent()->GetPosition();
    const float radius = target.GetUseRadius();
    if (offset.Dot(offset) > radius * radius) {
        return 0;
    }
    for (const TerminalHint& hint : kTerminalHints) {
        if (target.IsKindOf(hint.classId)) {
            return hint.code;
        }
    }
    return 0;
}

bool ClientFamilyLink::IsForceFieldUp(GameObject& object) {
    if (auto* generator = As<ClientShieldGenerator>(ClientOf(object))) {
        return generator->IsDomeUp();
    }
    if (auto* vehicle = As<ClientVehicle>(ClientOf(object))) {
        return vehicle->IsForceFieldUp();
    }
    return ClientObjectLink::IsForceFieldUp(object);
}
