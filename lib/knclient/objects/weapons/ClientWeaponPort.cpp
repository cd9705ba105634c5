// The session's weapon port as the client weapons answer it: shots,
// muzzles, lock-on targets, reloads, the ballistic sight and the
// first-person view's description of the held weapon.
#include "core/GameClock.h"
#include "game_engine/Engine3d.h"
#include "knclient/game/view/KorvaneFirstPerson.h"
#include "knclient/objects/weapons/ClientHandGrenade.h"
#include "knclient/objects/weapons/ClientLazer.h"
#include "knclient/objects/weapons/ClientWeapon.h"
#include "knclient/properties/ClientWeaponProperties.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/weapons/ProjectileProperties.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {

// The muzzle bone of one barrel on the current mode's fire mesh.
bool BarrelPose(const ClientWeapon& client, int32_t barrel, Vector3d& position,
                std::array<int32_t, 3>& angles) {
    // A weapon without a client fire mode or an engine has no muzzle pose; every false return up
    // to the mesh test leaves both outputs as the caller set them.
    const ClientWeaponFireMode* mode = client.ClientMode();
    engine3d::Engine3d* engine = client.Engine();
    if (mode == nullptr || engine == nullptr) {
        return false;
    }
    // Modes flagged with kCommonMesh share the fire mesh of mode 0, so in mode 1 such a weapon
    // still looks up index 0.
    const bool common = mode->HasFlag(ClientWeaponFireMode::kCommonMesh);
    const int32_t m = common ? 0 : static_cast<int32_t>(client.CurrentMode());
    const engine3d::E3DHandle mesh =
        client.GetMeshSequence(static_cast<size_t>(client.GetFireMeshIndex(m)));
    if (mesh.IsNull()) {
        return false;
    }
    // A mode that lists no muzzle bones fires from bone 0.
    int32_t bone = 0;
    if (!mode->muzzleBones.empty()) {
        const auto count = static_cast<int32_t>(mode->muzzleBones.size());
        // The double remainder keeps the index in range for negative barrels too: with 3 bones,
        // barrel 7 gives 1, and barrel -1 gives -1, then 2, then 2.
        bone = mode->muzzleBones[static_cast<size_t>(((barrel % count) + count) % count)];
    }
    if (!engine->GetBonePos(mesh, bone, position)) {
        return false;
    }
    int32_t rotation[3] = {0, 0, 0};
    // Only the position is required. If the rotation cannot be read, the call still succeeds and
    // the caller's angles stay as they were.
    if (engine->GetBoneRot(mesh, bone, rotation)) {
        angles = {rotation[0], rotation[1], rotation[2]};
    }
    return true;
}

}  // namespace FILE_LOCAL
}  // namespace

void ClientWeapon::FireWeapon(float charge, bool local, bool delayed) {
    (void)charge;
    // The charge does not change how the shot looks. Of the two flags, OnSessionShot acts on the
    // delayed one alone.
    OnSessionShot(local, delayed);
}

bool ClientWeapon::GetLastFireHintTime(uint32_t& time) {
    bool known = false;
    // The time is written even when no hint is known, so the caller has to test the result before
    // using it.
    time = GetLastFireHint(known);
    return known;
}

void ClientWeapon::SetLastFireHintTime(uint32_t time) {
    SetLastFireHint(time);
}

bool ClientWeapon::AdvanceFireMesh() {
    const ClientWeaponFireMode* mode = ClientMode();
    const bool common = mode != nullptr && mode->HasFlag(ClientWeaponFireMode::kCommonMesh);
    const int32_t m = common ? 0 : static_cast<int32_t>(CurrentMode());
    // The counter moves only when the fire mesh exists; a missing mesh leaves the choice of barrel
    // where it was.
    if (GetMeshSequence(static_cast<size_t>(GetFireMeshIndex(m))).IsNull()) {
        return false;
    }
    AdvanceShotCounter();
    return true;
}

bool ClientWeapon::GetMuzzlePose(Vector3d& position, std::array<int32_t, 3>& angles) {
    // The shot counter picks the barrel but is not moved here, so repeated calls give the same
    // barrel until something advances it.
    return FILE_LOCAL::BarrelPose(*this, static_cast<int32_t>(GetShotCounter(-1)), position,
                                  angles);
}

int32_t ClientWeapon::TakeMuzzleBarrel() {
    const ClientWeaponFireMode* mode = ClientMode();
    if (mode == nullptr) {
        return 0;
    }
    const uint32_t count = static_cast<uint32_t>(mode->muzzleBones.size());
    // The barrel is taken before the counter moves: with two bones and a counter of 5 this shot
    // gets barrel 1. One bone or none gives barrel 0, and the counter still advances; without a
    // mode it does not.
    const int32_t barrel = count > 1 ? static_cast<int32_t>(GetShotCounter(-1) % count) : 0;
    AdvanceShotCounter();
    return barrel;
}

bool ClientWeapon::GetBarrelMuzzlePose(int32_t barrel, Vector3d& position,
                                       std::array<int32_t, 3>& angles) {
    // Here the caller names the barrel, for example one handed out by TakeMuzzleBarrel, and the
    // shot counter plays no part.
    return FILE_LOCAL::BarrelPose(*this, barrel, position, angles);
}

bool ClientWeapon::IsFireModeFlagged(uint32_t flag) const {
    const ClientWeaponFireMode* mode = ClientMode();
    return mode != nullptr && mode->HasFlag(flag);
}

bool ClientWeapon::RunFireAction() {
    // The tool action runs only when FireSpecial reports that it did nothing.
    return FireSpecial() || RunToolAction();
}

GameObject* ClientWeapon::GetWeaponTarget(uint32_t& hitLocation) {
    // The aim target carries no hit location, so callers get 0 with or without a target.
    hitLocation = 0;
    return GetAimTarget();
}

void ClientWeapon::ClearWeaponTarget() {
    SetAimTarget(nullptr);
}

void ClientWeapon::SetWeaponTarget(GameObject* target) {
    SetAimTarget(target);
}

bool ClientWeapon::GetWeaponAimPoint(Vector3d& point) {
    // A tracked point wins over the ballistic one. When neither applies, the point is left
    // untouched.
    if (TestWeaponFlag(kTrackedPoint)) {
        point = GetTrackedPoint();
        return true;
    }
    if (IsFireModeFlagged(-1)) {
        point = GetBallisticAimPoint();
        return true;
    }
    return false;
}

int32_t ClientWeapon::GetAlternateModeValue() {
    const Weapon* weapon = GetWeapon();
    // The condition binds looser than the tests, so 0 comes back only for an OICW weapon with a
    // zoom step other than 0. Everything else, a missing weapon included, gives 1.
    return weapon != nullptr && weapon->IsOICW() && GetZoomIndex() != 0 ? 0 : 1;
}

std::string ClientWeapon::GetLockSound(bool locked) {
    const ClientWeaponProperties* record = GetWeaponRecord();
    if (record == nullptr) {
        return std::string();
    }
    const SoundEntry& entry = locked ? record->GetLockSound() : record->GetSeekingSound();
    // A null name is caught here so that no string is built from it.
    return entry.name.IsNull() ? std::string() : std::string(entry.name.c_str());
}

void ClientWeapon::DropFirstPersonState() {
    ResetZoom();
    StopLoopingFire();
}

bool ClientWeapon::DescribeFirstPersonWeapon(GameObject& avatar, FirstPersonWeapon& out) {
    (void)avatar;
    const ClientWeaponProperties* record = GetWeaponRecord();
    const Weapon* weapon = GetWeapon();
    if (record == nullptr || weapon == nullptr) {
        return false;
    }
    const ClientWeaponFireMode* mode = ClientMode();
    // A missing mode reads as having no flags set, so the description is still filled in without
    // one.
    const auto has = [&](uint32_t flag) { return mode != nullptr && mode->HasFlag(flag); };
    out.fireLoop = has(ClientWeaponFireMode::kLoopingFireAnim);
    out.charge = HasChargeTime();
    out.chargeUp = has(ClientWeaponFireMode::kChargeupFireEffect);
    out.heavyWeapon = weapon->GetTypeId() == ObjectClassId::HeavyWeapon;
    out.laze = weapon->GetTypeId() == ObjectClassId::Lazer;
    out.beam = weapon->UsesEffectRaytrace(-1);
    // The loaded rounds' projectile type may travel inside shields; without
    // rounds the beam keeps to the shield zones.
    const ProjectileProperties* projectile = LoadedProjectile();
    out.beamTravelsInsideShields =
        projectile != nullptr &&
        projectile->TestProjectileFlag(ProjectileProperties::kBfmTravelInsideShield);
    out.delaysShot = has(ClientWeaponFireMode::kDelayFireFx);
    out.melee = weapon->IsMelee();
    out.dualCycler = weapon->GetClassName() == InternName("hvytr_dualcycler");
    out.shotCount = GetShotCounter(-1);
    out.fireIndex = GetFireAnimState();
    out.reloadTime = weapon->GetReloadTime();
    out.equipTime = GetEquipTime();
    out.holsterTime = GetHolsterTime();
    out.fadeTime = record->activeEffectFadeOutTime;
    // The offset is optional; without it the caller's modelOffset keeps the value it came with.
    if (record->fpOffset) {
        const auto& offset = *record->fpOffset;
        out.modelOffset = Vector3d(offset[0], offset[1], offset[2]);
    }
    out.rotationOffset = {0, 0, record->fpRot};
    out.effects = record->fpAmbientEffects;
    return true;
}

float ClientHandGrenade::GetThrowSpeed() {
    // The shot is made when the key comes up: the speed is the time held.
    return UpdateThrowSpeed(GameClock::Get()->now);
}

bool ClientLazer::GetLazePoint(Vector3d& point) {
    if (!HasTargetPosition()) {
        return false;
    }
    point = GetTargetPosition();
    return true;
}
