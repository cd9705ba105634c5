// The session's weapon rows answered by the client weapon: shots, muzzles,
// lock-on targets, reloads, the ballistic sight and the first-person view's
// description of the held weapon.
#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "knclient/game/KorvaneFirstPerson.h"
#include "knclient/objects/ClientFamilyLink.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/weapons/ClientWeapon.h"
#include "knclient/properties/ClientWeaponProperties.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {

ClientWeapon* WeaponOf(const GameObject& object) {
    return As<ClientWeapon>(ClientObjectLink::ClientOf(object));
}

// The muzzle bone of one barrel on the current mode's fire mesh.
bool BarrelPose(const ClientWeapon& client, int32_t barrel, Vector3d& position,
                std::array<int32_t, 3>& angles) {
    const ClientWeaponFireMode* mode = client.ClientMode();
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    if (mode == nullptr || engine == nullptr) {
        return false;
    }
    const bool common = mode->HasFlag(ClientWeaponFireMode::kCommonMesh);
    const int32_t m = common ? 0 : static_cast<int32_t>(client.CurrentMode());
    const engine3d::E3DHandle mesh =
        client.GetMeshSequence(static_cast<size_t>(client.GetFireMeshIndex(m)));
    if (mesh.IsNull()) {
        return false;
    }
    int32_t bone = 0;
    if (!mode->muzzleBones.empty()) {
        const auto count = static_cast<int32_t>(mode->muzzleBones.size());
        bone = mode->muzzleBones[static_cast<size_t>(((barrel % count) + count) % count)];
    }
    if (!engine->GetBonePos(mesh, bone, position)) {
        return false;
    }
    int32_t rotation[3] = {0, 0, 0};
    if (engine->GetBoneRot(mesh, bone, rotation)) {
        angles = {rotation[0], rotation[1], rotation[2]};
    }
    return true;
}

}  // namespace FILE_LOCAL
}  // namespace

void ClientFamilyLink::FireWeapon(Weapon& weapon, float charge, bool local, bool delayed) {
    (void)charge;
    if (ClientWeapon* client = FILE_LOCAL::WeaponOf(weapon)) {
        client->OnSessionShot(local, delayed);
    }
}

bool ClientFamilyLink::GetLastFireHintTime(Weapon& weapon, uint32_t& time) {
    ClientWeapon* client = FILE_LOCAL::WeaponOf(weapon);
    bool known = false;
    if (client != nullptr) {
        time = client->GetLastFireHint(known);
    }
    return known;
}

void ClientFamilyLink::SetLastFireHintTime(Weapon& weapon, uint32_t time) {
    if (ClientWeapon* client = FILE_LOCAL::WeaponOf(weapon)) {
        client->SetLastFireHint(time);
    }
}

bool ClientFamilyLink::AdvanceFireMesh(Weapon& weapon) {
    ClientWeapon* client = FILE_LOCAL::WeaponOf(weapon);
    if (client == nullptr) {
        return false;
    }
    const ClientWeaponFireMode* mode = client->ClientMode();
    const bool common = mode != nullptr && mode->HasFlag(ClientWeaponFireMode::kCommonMesh);
    const int32_t m = common ? 0 : static_cast<int32_t>(client->CurrentMode());
    if (client->GetMeshSequence(static_cast<size_t>(client->GetFireMeshIndex(m))).IsNull()) {
        return false;
    }
    client->AdvanceShotCounter();
    return true;
}

void ClientFamilyLink::PlayMuzzleEffect(Weapon& weapon) {
    if (ClientWeapon* client = FILE_LOCAL::WeaponOf(weapon)) {
        client->PlayMuzzleEffect();
    }
}

bool ClientFamilyLink::GetMuzzlePose(Weapon& weapon, Vector3d& position,
                                     std::array<int32_t, 3>& angles) {
    ClientWeapon* client = FILE_LOCAL::WeaponOf(weapon);
    return client != nullptr &&
           FILE_LOCAL::BarrelPose(*client, static_cast<int32_t>(client->GetShotCounter(-1)),
                                  position, angles);
}

int32_t ClientFamilyLink::TakeMuzzleBarrel(Weapon& weapon) {
    ClientWeapon* client = FILE_LOCAL::WeaponOf(weapon);
    const ClientWeaponFireMode* mode = client != nullptr ? client->ClientMode() : nullptr;
    if (mode == nullptr) {
        return 0;
    }
    const uint32_t count = static_cast<uint32_t>(mode->muzzleBones.size());
    const int32_t barrel = count > 1 ? static_cast<int32_t>(client->GetShotCounter(-1) % count) : 0;
    client->AdvanceShotCounter();
    return barrel;
}

bool ClientFamilyLink::GetBarrelMuzzlePose(Weapon& weapon, int32_t barrel, Vector3d& position,
                                           std::array<int32_t, 3>& angles) {
    ClientWeapon* client = FILE_LOCAL::WeaponOf(weapon);
    return client != nullptr && FILE_LOCAL::BarrelPose(*client, barrel, position, angles);
}

bool ClientFamilyLink::IsFireModeFlagged(Weapon& weapon, uint32_t flag) {
    ClientWeapon* client = FILE_LOCAL::WeaponOf(weapon);
    const ClientWeaponFireMode* mode = client != nullptr ? client->ClientMode() : nullptr;
    return mode != nullptr && mode->HasFlag(flag);
}

bool ClientFamilyLink::RunFireAction(Weapon& weapon) {
    ClientWeapon* client = FILE_LOCAL::WeaponOf(weapon);
    return client != nullptr && (client->FireSpecial() || client->RunToolAction());
}

void ClientFamilyLink::SetToolChoice(GameObject& tool, int32_t choice) {
    if (ClientWeapon* client = FILE_LOCAL::WeaponOf(tool)) {
        client->SetToolChoice(choice);
    }
}

GameObject* ClientFamilyLink::GetWeaponTarget(Weapon& weapon, uint32_t& hitLocation) {
    hitLocation = 0;
    ClientWeapon* client = FILE_LOCAL::WeaponOf(weapon);
    return client != nullptr ? client->GetAimTarget() : nullptr;
}

void ClientFamilyLink::ClearWeaponTarget(Weapon& weapon) {
    if (ClientWeapon* client = FILE_LOCAL::WeaponOf(weapon)) {
        client->SetAimTarget(nullptr);
    }
}

void ClientFamilyLink::SetWeaponTarget(Weapon& weapon, GameObject* target) {
    if (ClientWeapon* client = FILE_LOCAL::WeaponOf(weapon)) {
        client->SetAimTarget(target);
    }
}

void ClientFamilyLink::GetLockCapableWeapons(GameObject& avatar, std::vector<Weapon*>& out) {
    // The held weapon; a seat's weapons come with the client vehicles.
    if (!avatar.IsKindOf(ObjectClassId::Avatar)) {
        return;
    }
    GameObject* held = static_cast<Avatar&>(avatar).GetHeldObject();
    if (held != nullptr && held->IsKindOf(ObjectClassId::Weapon) &&
        FILE_LOCAL::WeaponOf(*held) != nullptr) {
        out.push_back(static_cast<Weapon*>(held));
    }
}

bool ClientFamilyLink::GetWeaponAimPoint(Weapon& weapon, Vector3d& point) {
    ClientWeapon* client = FILE_LOCAL::WeaponOf(weapon);
    if (client == nullptr) {
        return false;
    }
    if (client->TestWeaponFlag(ClientWeapon::kTrackedPoint)) {
        point = client->GetTrackedPoint();
        return true;
    }
    if (client->IsFireModeFlagged(-1)) {
        point = client->GetBallisticAimPoint();
        return true;
    }
    return false;
}

int32_t ClientFamilyLink::GetAlternateModeValue(Weapon& weapon) {
    // An OICW's grenade sight is up while it is zoomed.
    ClientWeapon* client = FILE_LOCAL::WeaponOf(weapon);
    return client != nullptr && weapon.IsOICW() && client->GetZoomIndex() != 0 ? 0 : 1;
}

float ClientFamilyLink::GetSecondRange(Weapon& weapon) {
    return weapon.IsOICW() ? weapon.GetRange() : 0.0f;
}

std::string ClientFamilyLink::GetLockSound(Weapon& weapon, bool locked) {
    ClientWeapon* client = FILE_LOCAL::WeaponOf(weapon);
    const ClientWeaponProperties* record = client != nullptr ? client->GetWeaponRecord() : nullptr;
    if (record == nullptr) {
        return std::string();
    }
    const SoundEntry& entry = locked ? record->GetLockSound() : record->GetSeekingSound();
    return entry.name.IsNull() ? std::string() : std::string(entry.name.c_str());
}

bool ClientFamilyLink::MayReloadNow(Weapon& weapon) {
    ClientWeapon* client = FILE_LOCAL::WeaponOf(weapon);
    return client != nullptr && client->MayReloadNow();
}

bool ClientFamilyLink::RequestReload(GameObject& avatar) {
    auto* client = As<ClientAvatar>(ClientObjectLink::ClientOf(avatar));
    return client != nullptr && client->Reload();
}

void ClientFamilyLink::ReloadSeatWeapons(GameObject& avatar) {
    auto* client = As<ClientAvatar>(ClientObjectLink::ClientOf(avatar));
    GameObject* seat = avatar.GetParent();
    auto* vehicle =
        seat != nullptr ? As<ClientVehicle>(ClientObjectLink::ClientOf(*seat)) : nullptr;
    // The last request waits for its answer (or its time) first.
    if (client == nullptr || vehicle == nullptr || client->GetWeaponActionEvent() != nullptr) {
        return;
    }
    (void)vehicle->ReloadSeatWeapons(*client);
}

void ClientFamilyLink::DropFirstPersonState(GameObject& weapon) {
    if (ClientWeapon* client = FILE_LOCAL::WeaponOf(weapon)) {
        client->ResetZoom();
        client->StopLoopingFire();
    }
}

bool ClientFamilyLink::DescribeFirstPersonWeapon(GameObject& avatar, Weapon& weapon,
                                                 FirstPersonWeapon& out) {
    (void)avatar;
    ClientWeapon* client = FILE_LOCAL::WeaponOf(weapon);
    const ClientWeaponProperties* record = client != nullptr ? client->GetWeaponRecord() : nullptr;
    if (record == nullptr) {
        return false;
    }
    const ClientWeaponFireMode* mode = client->ClientMode();
    const auto has = [&](uint32_t flag) { return mode != nullptr && mode->HasFlag(flag); };
    out.fireLoop = has(ClientWeaponFireMode::kLoopingFireAnim);
    out.charge = client->HasChargeTime();
    out.chargeUp = has(ClientWeaponFireMode::kChargeupFireEffect);
    out.heavyWeapon = weapon.GetTypeId() == ObjectClassId::HeavyWeapon;
    out.laze = weapon.GetTypeId() == ObjectClassId::Lazer;
    out.beam = weapon.UsesEffectRaytrace(-1);
    out.delaysShot = has(ClientWeaponFireMode::kDelayFireFx);
    out.melee = weapon.IsMelee();
    out.dualCycler = weapon.GetClassName() == InternName("hvytr_dualcycler");
    out.shotCount = client->GetShotCounter(-1);
    out.fireIndex = client->GetFireAnimState();
    out.reloadTime = weapon.GetReloadTime();
    out.equipTime = client->GetEquipTime();
    out.holsterTime = client->GetHolsterTime();
    out.fadeTime = record->activeEffectFadeOutTime;
    if (record->fpOffset) {
        const auto& offset = *record->fpOffset;
        out.modelOffset = Vector3d(offset[0], offset[1], offset[2]);
    }
    out.rotationOffset = {0, 0, record->fpRot};
    out.effects = record->fpAmbientEffects;
    return true;
}
