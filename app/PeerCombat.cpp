#include "PeerCombat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "PeerCharacters.h"
#include "ProgramOutput.h"
#include "core/math/Matrix.h"
#include "core/text/StringRef.h"
#include "core/text/TextConversion.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/ConnectToWorldRequestMessage.h"
#include "knclient/messages/DamageMessage.h"
#include "knclient/messages/HitMessage.h"
#include "knclient/messages/KeepAliveMessage.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knclient/messages/PlayerStateMessage.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/messages/WeaponFireMessage.h"
#include "knclient/net/KorvaneBitStream.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/items/InventoryGrid.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/weapons/Ammunition.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "testpeer/ObjectCreatePacket.h"

namespace {
namespace FILE_LOCAL {

// A request of the client read with its own message class; false when the
// bytes are none of it.
template <class Message>
bool Read(const testpeer::Bytes& packet, Message& message) {
    KorvaneBitStream bytes(packet.data(), static_cast<uint32_t>(packet.size()));
    message.ReadFrom(bytes);
    return message.IsValid();
}

// The weapon of the guid in the world's objects, or null.
Weapon* WeaponOf(GameObjectManager* objects, uint16_t guid) {
    GameObject* object = objects != nullptr ? objects->GetObject(guid) : nullptr;
    return object != nullptr && object->IsKindOf(ObjectClassId::Weapon)
               ? static_cast<Weapon*>(object)
               : nullptr;
}

// "sample_rifle (guid 3600)", with its holder when it has one.
std::string Describe(GameObjectManager* objects, uint16_t guid) {
    const GameObject* object = objects != nullptr ? objects->GetObject(guid) : nullptr;
    if (object == nullptr) {
        return "a weapon it does not know (guid " + std::to_string(guid) + ")";
    }
    std::string text =
        std::string(object->GetClassName().c_str()) + " (guid " + std::to_string(guid) + ")";
    if (const GameObject* holder = object->GetParent(); holder != nullptr) {
        std::string name = holder->GetClassName().c_str();
        if (holder->IsKindOf(ObjectClassId::Avatar)) {
            (void)ToNarrowString(static_cast<const Avatar*>(holder)->GetNameText(), name);
        }
        text = name + "'s " + text;
    }
    return text;
}

// A soldier's name, or his type when the world gave him none.
std::string NameOf(const GameObject* object) {
    if (object == nullptr) {
        return "nobody";
    }
    std::string name;
    if (object->IsKindOf(ObjectClassId::Avatar)) {
        (void)ToNarrowString(static_cast<const Avatar*>(object)->GetNameText(), name);
    }
    return name.empty() ? std::string(object->GetClassName().c_str()) : name;
}

// The direction three angles (16384 units a turn) look along: the first row
// of their rotation, as the client aims its shots.
Vector3d Forward(const uint32_t angles[3]) {
    Matrix rotation;
    rotation.SetRotationAngles(static_cast<int32_t>(angles[0]), static_cast<int32_t>(angles[1]),
                               static_cast<int32_t>(angles[2]));
    return rotation.GetRow(0);
}

// Where a soldier's shot leaves and where it aims: his rifle's muzzle at
// shoulder height, half a metre out towards his target, and the target's
// chest.
constexpr float kMuzzleHeight = 1.5f;
constexpr float kMuzzleReach = 0.5f;
constexpr float kChestHeight = 1.2f;
// The guid of the stand-in a rifle is written on: above what the world hands
// out, and let go at once.
constexpr uint16_t kStandInGuid = 0xFFF3;

void Send(testpeer::TestPeer& peer, NetMessage& message, bool reliable = true) {
    (void)peer.SendToWorldClient(testpeer::TestPeer::Serialise(message), reliable);
}

}  // namespace FILE_LOCAL
}  // namespace

std::vector<int> PeerCombat::ServedRequests() {
    // The client's own reports of what its projectiles hit and of their
    // end need no answer: the world traces each shot itself.
    return {ChangeFireStateMessage::kOpcode,
            ChangeFireStateMessage::kSecondOpcode,
            WeaponFireMessage::kOpcode,
            ReloadMessage::kOpcode,
            HitMessage::kOpcode,
            HitHint::kOpcode,
            RequestDestroyMessage::kOpcode,
            ReleaseAvatarRequestMessage::kOpcode};
}

void PeerCombat::SetPlayer(uint16_t guid, Vector3d spawn, Respawn respawn) {
    mPlayer = guid;
    mSpawn = spawn;
    mRespawn = std::move(respawn);
}

void PeerCombat::KillPlayer(testpeer::TestPeer& peer, GameObject& player, uint16_t killer) {
    DestroyMessage death;
    death.mDestroyedGuid = player.GetGuid();
    death.mSecondGuid = killer;
    const Vector3d& at = player.GetPosition();
    death.mPosition[0] = at.x;
    death.mPosition[1] = at.y;
    death.mPosition[2] = at.z;
    FILE_LOCAL::Send(peer, death);
    // Dead: the respawn menu runs down the time to his release.
    AvatarDeadStateMessage dead;
    dead.mState = 1;
    dead.mTimeA = static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(kReleaseTime).count());
    dead.mTimeB = dead.mTimeA;
    FILE_LOCAL::Send(peer, dead);
    mPlayerState = PlayerState::kDead;
    mPlayerSince = std::chrono::steady_clock::now();
    program_output::Detail("The built-in world's %s was shot dead; released in %lld s.\n",
                           FILE_LOCAL::NameOf(&player).c_str(),
                           static_cast<long long>(kReleaseTime.count()));
}

void PeerCombat::ReleasePlayer(testpeer::TestPeer& peer) {
    if (mPlayerState != PlayerState::kDead) {
        return;
    }
    // Released: the map shows where he will stand and the wait for it.
    AvatarDeadStateMessage released;
    released.mState = 2;
    released.mTimeB = static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(kRespawnDelay).count());
    released.mPosition[0] = mSpawn.x;
    released.mPosition[1] = mSpawn.y;
    released.mPosition[2] = mSpawn.z;
    FILE_LOCAL::Send(peer, released);
    mPlayerState = PlayerState::kReleased;
    mPlayerSince = std::chrono::steady_clock::now();
    program_output::Detail("The built-in world released the player; he stands again in %lld s.\n",
                           static_cast<long long>(kRespawnDelay.count()));
}

void PeerCombat::StepPlayerDeath(testpeer::TestPeer& peer, GameObjectManager& objects) {
    const auto now = std::chrono::steady_clock::now();
    if (mPlayerState == PlayerState::kDead && now >= mPlayerSince + kReleaseTime) {
        ReleasePlayer(peer);
    }
    if (mPlayerState != PlayerState::kReleased || now < mPlayerSince + kRespawnDelay) {
        return;
    }
    // His body goes, his new soldier stands at the spawn and is his, and
    // he lives again.
    ObjectDeleteMessage gone(mPlayer, 0);
    FILE_LOCAL::Send(peer, gone);
    if (mRespawn) {
        for (const testpeer::Bytes& packet : mRespawn(objects)) {
            (void)peer.SendToWorldClient(packet);
        }
    }
    AvatarDeadStateMessage alive;
    alive.mState = 0;
    FILE_LOCAL::Send(peer, alive);
    mPlayerState = PlayerState::kAlive;
    program_output::Detail("The built-in world's player stands again at (%.1f, %.1f, %.1f).\n",
                           mSpawn.x, mSpawn.y, mSpawn.z);
}

void PeerCombat::AddSoldier(uint16_t guid, testpeer::Bytes create) {
    for (const Soldier& soldier : mSoldiers) {
        if (soldier.guid == guid) {
            return;
        }
    }
    Soldier soldier;
    soldier.guid = guid;
    soldier.create = std::move(create);
    mSoldiers.push_back(std::move(soldier));
}

bool PeerCombat::IsHeld(const testpeer::Bytes& packet) const {
    if (packet.empty() || packet[0] != PlayerStateMessage::kOpcode) {
        return false;
    }
    PlayerStateMessage state;
    if (!FILE_LOCAL::Read(packet, state)) {
        return false;
    }
    for (const Soldier& soldier : mSoldiers) {
        if (soldier.guid == state.mObjectGuid) {
            return soldier.dead;
        }
    }
    return false;
}

void PeerCombat::AnglesTowards(const Vector3d& from, const Vector3d& to, uint32_t angles[3]) {
    // The inverse of the rotation's first row (cos p cos y, cos p sin y,
    // -sin p): yaw from the ground plane, pitch down positive.
    constexpr double kUnitsPerRadian = 16384.0 / 6.283185307179586;
    const double dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
    const double ground = std::sqrt(dx * dx + dy * dy);
    const double yaw = std::atan2(dy, dx);
    const double pitch = std::atan2(-dz, ground);
    const auto units = [&](double radians) {
        return static_cast<uint32_t>(static_cast<int32_t>(std::lround(radians * kUnitsPerRadian)) +
                                     16384) &
               0x3FFFu;
    };
    angles[0] = 0;
    angles[1] = units(pitch);
    angles[2] = units(yaw);
}

void PeerCombat::Arm(testpeer::TestPeer& peer, GameObjectManager& objects, Soldier& soldier) {
    GameObject* object = objects.GetObject(soldier.guid);
    if (object == nullptr || !object->IsKindOf(ObjectClassId::Avatar) || object->IsDestroyed()) {
        return;  // not made yet (or made afresh and not arrived): later
    }
    soldier.armed = true;
    auto& avatar = static_cast<Avatar&>(*object);
    if (GameObject* held = avatar.GetHeldObject();
        held != nullptr && held->IsKindOf(ObjectClassId::Weapon)) {
        soldier.rifle = held->GetGuid();
        return;
    }
    const uint32_t holster = peercharacters::kRifleHolster;
    if (avatar.GetChildAt(holster) != nullptr || mNextArmsGuid + 1 > kLastArmsGuid) {
        return;  // no room for a rifle: he shoots back unseen
    }
    int32_t suit = avatar.GetArmorType();
    if (!avatar.HasHolster(holster)) {
        if (avatar.GetArmor() != nullptr) {
            return;  // his suit has no holster for it
        }
        // A soldier without a suit is dressed in the standard light one
        // first, as the world's own soldiers go.
        suit = 0;
        ArmorChangedMessage dressed;
        dressed.mAvatarGuid = soldier.guid;
        dressed.mExosuit = static_cast<uint32_t>(suit);
        dressed.mSubtype = 0;
        FILE_LOCAL::Send(peer, dressed);
    }
    const auto rifleGuid = mNextArmsGuid;
    const auto magazineGuid = static_cast<uint16_t>(mNextArmsGuid + 1);
    // The rifle is written in the holster of a stand-in of him in that
    // suit (his own copy may not wear it yet) under his guid, as the
    // world's create of a carried item is; both are let go again and the
    // client makes the rifle from the message.
    GameObject* stand =
        objects.CreateGameObject(avatar.GetClassName(), FILE_LOCAL::kStandInGuid, 0);
    Weapon* rifle = stand != nullptr && stand->IsKindOf(ObjectClassId::Avatar)
                        ? peercharacters::MakeRifle(objects, rifleGuid, magazineGuid)
                        : nullptr;
    testpeer::Bytes create;
    if (rifle != nullptr) {
        static_cast<Avatar*>(stand)->SetExosuit(suit, 0);
        if (rifle->SetParent(stand, holster)) {
            create = testpeer::ObjectCreatePacket(
                *rifle, objects.GetTypeIndex(InternName(peercharacters::kRifleType)), rifleGuid,
                false, soldier.guid);
            (void)rifle->SetParent(nullptr, 0);
        }
        objects.DestroyGameObject(rifle, true);
    }
    if (stand != nullptr) {
        objects.DestroyGameObject(stand, true);
    }
    objects.ProcessFrame();
    if (create.empty()) {
        return;
    }
    mNextArmsGuid = static_cast<uint16_t>(mNextArmsGuid + 2);
    (void)peer.SendToWorldClient(create);
    ObjectHeldMessage holds(static_cast<int32_t>(holster), soldier.guid, 0);
    FILE_LOCAL::Send(peer, holds);
    soldier.rifle = rifleGuid;
    program_output::Detail("The built-in world arms its %s (guid %u) with %s (guid %u).\n",
                           FILE_LOCAL::NameOf(object).c_str(), static_cast<unsigned>(soldier.guid),
                           peercharacters::kRifleType, static_cast<unsigned>(rifleGuid));
}

void PeerCombat::ShowShot(testpeer::TestPeer& peer, GameObjectManager& objects,
                          const Soldier& soldier, const GameObject& body,
                          const GameObject& target) {
    // Seen only once the client has the rifle in his hands, with its
    // magazine.
    const GameObject* rifle = soldier.rifle != 0 ? objects.GetObject(soldier.rifle) : nullptr;
    if (rifle == nullptr || !rifle->IsKindOf(ObjectClassId::Weapon) ||
        static_cast<const Weapon*>(rifle)->GetAmmoBox(-1) == nullptr ||
        !body.IsKindOf(ObjectClassId::Avatar) ||
        static_cast<const Avatar&>(body).GetHeldObject() != rifle) {
        return;
    }
    const Vector3d& feet = body.GetPosition();
    const Vector3d aim = target.GetPosition() + Vector3d(0.0f, 0.0f, FILE_LOCAL::kChestHeight);
    Vector3d muzzle = feet + Vector3d(0.0f, 0.0f, FILE_LOCAL::kMuzzleHeight);
    const float gx = aim.x - muzzle.x, gy = aim.y - muzzle.y;
    const float ground = std::sqrt(gx * gx + gy * gy);
    if (ground > 1e-3f) {
        muzzle = muzzle + Vector3d(gx / ground * FILE_LOCAL::kMuzzleReach,
                                   gy / ground * FILE_LOCAL::kMuzzleReach, 0.0f);
    }
    uint32_t angles[3] = {};
    AnglesTowards(muzzle, aim, angles);
    FireHintMessage hint;
    hint.SetWeaponGuid(soldier.rifle);
    hint.SetPosition(muzzle.x, muzzle.y, muzzle.z);
    hint.SetOrientation(angles[0], angles[1], angles[2]);
    hint.SetLaunchKind(0);
    FILE_LOCAL::Send(peer, hint, false);
    program_output::Detail("The built-in world's %s (guid %u) fires his %s (guid %u) at %s.\n",
                           FILE_LOCAL::NameOf(&body).c_str(), static_cast<unsigned>(soldier.guid),
                           rifle->GetClassName().c_str(), static_cast<unsigned>(soldier.rifle),
                           FILE_LOCAL::NameOf(&target).c_str());
}

bool PeerCombat::ShotHits(const Vector3d& from, const Vector3d& direction, const Vector3d& feet,
                          float range, float& distance) {
    // Where the shot's line comes nearest the body's axis, seen from above:
    // the entry into the circle of the body's radius.
    const float dx = direction.x, dy = direction.y;
    const float ox = from.x - feet.x, oy = from.y - feet.y;
    const float a = dx * dx + dy * dy;
    if (a < 1e-8f) {
        return false;  // straight up or down: no soldier stands in its way
    }
    const float b = 2.0f * (ox * dx + oy * dy);
    const float c = ox * ox + oy * oy - kBodyRadius * kBodyRadius;
    const float discriminant = b * b - 4.0f * a * c;
    if (discriminant < 0.0f) {
        return false;
    }
    const float root = std::sqrt(discriminant);
    const float enter = (-b - root) / (2.0f * a);
    const float leave = (-b + root) / (2.0f * a);
    if (leave < 0.0f || enter > range) {
        return false;
    }
    // Along that stretch the shot must pass between his feet and his head.
    const float length = std::sqrt(a + direction.z * direction.z);
    const float t0 = std::max(enter, 0.0f), t1 = std::min(leave, range);
    const float z0 = from.z + direction.z * t0 - feet.z;
    const float z1 = from.z + direction.z * t1 - feet.z;
    if (std::max(z0, z1) < 0.0f || std::min(z0, z1) > kBodyHeight) {
        return false;
    }
    distance = t0 * length;
    return true;
}

void PeerCombat::Step(testpeer::TestPeer& peer, GameObjectManager* objects) {
    if (objects == nullptr) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    StepPlayerDeath(peer, *objects);
    for (Soldier& soldier : mSoldiers) {
        if (!soldier.armed && !soldier.dead && now >= soldier.armAt) {
            Arm(peer, *objects, soldier);
        }
        ReturnFire(peer, objects, soldier);
        if (!soldier.dead || now < soldier.diedAt + kSoldierReturn || soldier.create.empty()) {
            continue;
        }
        // He comes back: the body goes and the soldier is made afresh where
        // the world first placed him.
        ObjectDeleteMessage gone(soldier.guid, 0);
        FILE_LOCAL::Send(peer, gone);
        (void)peer.SendToWorldClient(soldier.create);
        soldier.dead = false;
        soldier.health = kSoldierHealth;
        // Made afresh without the rifle he held: armed again once the
        // client has him (a second on).
        soldier.armed = false;
        soldier.rifle = 0;
        soldier.armAt = now + std::chrono::seconds(1);
        program_output::Detail("The built-in world's soldier (guid %u) stands again.\n",
                               static_cast<unsigned>(soldier.guid));
    }
    mSeen = peer.VisitWorldPacketsSince(mSeen, [&](const testpeer::Bytes& packet) {
        if (packet.empty()) {
            return;
        }
        switch (packet[0]) {
            case ChangeFireStateMessage::kOpcode:
            case ChangeFireStateMessage::kSecondOpcode:
                OnFireState(packet, objects);
                break;
            case WeaponFireMessage::kOpcode:
                OnShot(peer, packet, objects);
                break;
            case ReloadMessage::kOpcode:
                OnReload(peer, packet, objects);
                break;
            case ReleaseAvatarRequestMessage::kOpcode:
                // The respawn menu's OK: released before his time ran out.
                program_output::Detail("The built-in world heard the player ask to be released.\n");
                ReleasePlayer(peer);
                break;
            default:
                break;
        }
    });
}

void PeerCombat::OnFireState(const testpeer::Bytes& packet, GameObjectManager* objects) {
    ChangeFireStateMessage state;
    if (!FILE_LOCAL::Read(packet, state)) {
        program_output::Detail(
            "The built-in world heard a change of fire state it could not read.\n");
        return;
    }
    const bool started = state.GetOpcode() == ChangeFireStateMessage::kOpcode;
    const std::string weapon = FILE_LOCAL::Describe(objects, state.mWeaponGuid);
    if (started) {
        mShots[state.mWeaponGuid] = 0;
        program_output::Detail("The built-in world heard %s start firing.\n", weapon.c_str());
    } else {
        program_output::Detail("The built-in world heard %s stop firing after %u shots.\n",
                               weapon.c_str(), mShots[state.mWeaponGuid]);
    }
    std::fflush(stdout);
}

void PeerCombat::OnShot(testpeer::TestPeer& peer, const testpeer::Bytes& packet,
                        GameObjectManager* objects) {
    WeaponFireMessage shot;
    if (!FILE_LOCAL::Read(packet, shot)) {
        program_output::Detail("The built-in world heard a shot it could not read.\n");
        return;
    }
    ++mShots[shot.mWeaponGuid];
    const Vector3d from(shot.mPosition[0], shot.mPosition[1], shot.mPosition[2]);
    program_output::Detail(
        "The built-in world heard a shot of %s from (%.1f, %.1f, %.1f), projectile guid %u.\n",
        FILE_LOCAL::Describe(objects, shot.mWeaponGuid).c_str(), from.x, from.y, from.z,
        static_cast<unsigned>(shot.mProjectileGuid));
    const GameObject* weapon = objects != nullptr ? objects->GetObject(shot.mWeaponGuid) : nullptr;
    const GameObject* shooter = weapon != nullptr ? weapon->GetParent() : nullptr;
    // The first living soldier along the shot takes it.
    const Vector3d direction = FILE_LOCAL::Forward(shot.mAngles);
    Soldier* hit = nullptr;
    float nearest = kShotRange;
    for (Soldier& soldier : mSoldiers) {
        const GameObject* body = objects != nullptr ? objects->GetObject(soldier.guid) : nullptr;
        float distance = 0.0f;
        if (soldier.dead || body == nullptr || body == shooter ||
            !ShotHits(from, direction, body->GetPosition(), nearest, distance)) {
            continue;
        }
        nearest = distance;
        hit = &soldier;
    }
    if (hit != nullptr) {
        OnHit(peer, objects, *hit, shooter != nullptr ? shooter->GetGuid() : 0, shot.mWeaponGuid);
    }
}

void PeerCombat::OnHit(testpeer::TestPeer& peer, GameObjectManager* objects, Soldier& soldier,
                       uint16_t shooter, uint16_t weapon) {
    GameObject* body = objects->GetObject(soldier.guid);
    soldier.health = std::max(soldier.health - kShotDamage, 0);
    // His health as the world holds it, and the shooter's line of what he
    // hit ("You hit NAME for N health").
    KorvaneAttributeMessage health(soldier.guid, 0, static_cast<uint32_t>(soldier.health));
    FILE_LOCAL::Send(peer, health);
    DamageFeedbackMessage feedback;
    feedback.mTemplate = 4;
    feedback.mTargetIsObject = 1;
    feedback.mTargetGuid = soldier.guid;
    feedback.mStat = 0;
    feedback.mAmount = static_cast<uint32_t>(kShotDamage);
    feedback.mAction = 0;
    FILE_LOCAL::Send(peer, feedback);
    const std::string name = FILE_LOCAL::NameOf(body);
    const auto now = std::chrono::steady_clock::now();
    if (soldier.health > 0) {
        program_output::Detail("The built-in world's %s (guid %u) was hit: health %d.\n",
                               name.c_str(), static_cast<unsigned>(soldier.guid), soldier.health);
        // He turns on whoever shot him and answers at once.
        if (soldier.target != shooter || now >= soldier.angryUntil) {
            soldier.nextShot = now;
        }
        soldier.target = shooter;
        soldier.angryUntil = now + kReturnFire;
        std::fflush(stdout);
        return;
    }
    // His death as the world reports it: who killed him, with what, where.
    DestroyMessage death;
    death.mDestroyedGuid = soldier.guid;
    death.mSecondGuid = shooter;
    death.mThirdGuid = weapon;
    const Vector3d& at = body->GetPosition();
    death.mPosition[0] = at.x;
    death.mPosition[1] = at.y;
    death.mPosition[2] = at.z;
    FILE_LOCAL::Send(peer, death);
    soldier.dead = true;
    soldier.diedAt = now;
    soldier.angryUntil = now;
    program_output::Detail("The built-in world's %s (guid %u) was shot dead by %s.\n", name.c_str(),
                           static_cast<unsigned>(soldier.guid),
                           FILE_LOCAL::NameOf(objects->GetObject(shooter)).c_str());
}

void PeerCombat::ReturnFire(testpeer::TestPeer& peer, GameObjectManager* objects,
                            Soldier& soldier) {
    const auto now = std::chrono::steady_clock::now();
    if (soldier.dead || now >= soldier.angryUntil || now < soldier.nextShot) {
        return;
    }
    soldier.nextShot = now + std::chrono::seconds(1);
    GameObject* body = objects->GetObject(soldier.guid);
    GameObject* target = objects->GetObject(soldier.target);
    if (body == nullptr || target == nullptr || target->IsDestroyed() ||
        target->GetHealth() <= 0.0f) {
        soldier.angryUntil = now;
        return;
    }
    // The hit as the world reports it to its victim: the hint of who shot,
    // the damage from his direction and the health it leaves.
    ShowShot(peer, *objects, soldier, *body, *target);
    HitHint hint(soldier.guid, soldier.target);
    FILE_LOCAL::Send(peer, hint, false);
    DamageMessage damage;
    damage.mObjectGuid = soldier.target;
    damage.mDamage = static_cast<uint32_t>(kReturnDamage);
    damage.mAttackerGuid = soldier.guid;
    damage.mNoDirection = 0;
    FILE_LOCAL::Send(peer, damage);
    const int32_t left = std::max(static_cast<int32_t>(target->GetHealth()) - kReturnDamage, 0);
    KorvaneAttributeMessage health(soldier.target, 0, static_cast<uint32_t>(left));
    FILE_LOCAL::Send(peer, health);
    program_output::Detail("The built-in world's %s (guid %u) shoots back at %s: health %d.\n",
                           FILE_LOCAL::NameOf(body).c_str(), static_cast<unsigned>(soldier.guid),
                           FILE_LOCAL::NameOf(target).c_str(), left);
    if (left == 0 && soldier.target == mPlayer && mPlayerState == PlayerState::kAlive) {
        soldier.angryUntil = now;
        KillPlayer(peer, *target, soldier.guid);
    }
}

void PeerCombat::OnReload(testpeer::TestPeer& peer, const testpeer::Bytes& packet,
                          GameObjectManager* objects) {
    ReloadMessage request;
    if (!FILE_LOCAL::Read(packet, request)) {
        program_output::Detail("The built-in world heard a reload request it could not read.\n");
        return;
    }
    Weapon* weapon = FILE_LOCAL::WeaponOf(objects, request.mWeaponGuid);
    Ammunition* loaded = weapon != nullptr ? weapon->GetAmmoBox(-1) : nullptr;
    GameObject* holder = weapon != nullptr ? weapon->GetParent() : nullptr;
    const InventoryGrid* grid = holder != nullptr ? holder->GetInventoryGrid() : nullptr;
    if (loaded == nullptr || grid == nullptr) {
        program_output::Detail(
            "The built-in world refuses to reload %s: it is no held weapon with a "
            "magazine.\n",
            FILE_LOCAL::Describe(objects, request.mWeaponGuid).c_str());
        return;
    }
    // The magazine takes rounds of its own kind from the holder's backpack,
    // box by box, as far as it holds them.
    const int32_t capacity = static_cast<int32_t>(weapon->GetMaxAmmo(-1));
    int32_t rounds = std::max(loaded->GetQuantity(), 0);
    int32_t left = 0;
    const uint64_t end = std::min<uint64_t>(grid->GetEndSlot(), holder->GameObject::GetSlotCount());
    for (uint64_t slot = grid->GetFirstSlot(); slot < end; ++slot) {
        GameObject* box = holder->GetChildAt(static_cast<uint32_t>(slot));
        if (box == nullptr || !box->IsKindOf(ObjectClassId::Ammunition) ||
            box->GetClassName() != loaded->GetClassName() || box->GetQuantity() <= 0) {
            continue;
        }
        const int32_t take = std::min(capacity - rounds, box->GetQuantity());
        if (take > 0) {
            rounds += take;
            QuantityUpdateMessage quantity;
            quantity.mObjectGuid = box->GetGuid();
            quantity.mValue = static_cast<uint32_t>(box->GetQuantity() - take);
            (void)peer.SendToWorldClient(testpeer::TestPeer::Serialise(quantity));
        }
        left += box->GetQuantity() - std::max(take, 0);
    }
    ReloadMessage answer(request.mWeaponGuid);
    answer.mValue1 = static_cast<uint32_t>(rounds);
    answer.mValue2 = weapon->GetFireMode();
    (void)peer.SendToWorldClient(testpeer::TestPeer::Serialise(answer));
    program_output::Detail(
        "The built-in world reloaded %s: %d rounds loaded, %d left in the backpack.\n",
        FILE_LOCAL::Describe(objects, request.mWeaponGuid).c_str(), rounds, left);
}
