#include "PeerCombat.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/TextConversion.h"
#include "knclient/messages/HitMessage.h"
#include "knclient/messages/WeaponFireMessage.h"
#include "knclient/net/KorvaneBitStream.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/items/InventoryGrid.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/weapons/Ammunition.h"
#include "knobjects/shared/weapons/Weapon.h"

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

}  // namespace FILE_LOCAL
}  // namespace

std::vector<int> PeerCombat::ServedRequests() {
    return {ChangeFireStateMessage::kOpcode, ChangeFireStateMessage::kSecondOpcode,
            WeaponFireMessage::kOpcode, ReloadMessage::kOpcode};
}

void PeerCombat::Step(testpeer::TestPeer& peer, GameObjectManager* objects) {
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
                OnShot(packet, objects);
                break;
            case ReloadMessage::kOpcode:
                OnReload(peer, packet, objects);
                break;
            default:
                break;
        }
    });
}

void PeerCombat::OnFireState(const testpeer::Bytes& packet, GameObjectManager* objects) {
    ChangeFireStateMessage state;
    if (!FILE_LOCAL::Read(packet, state)) {
        std::printf("The built-in world heard a change of fire state it could not read.\n");
        std::fflush(stdout);
        return;
    }
    const bool started = state.GetOpcode() == ChangeFireStateMessage::kOpcode;
    const std::string weapon = FILE_LOCAL::Describe(objects, state.mWeaponGuid);
    if (started) {
        mShots[state.mWeaponGuid] = 0;
        std::printf("The built-in world heard %s start firing.\n", weapon.c_str());
    } else {
        std::printf("The built-in world heard %s stop firing after %u shots.\n", weapon.c_str(),
                    mShots[state.mWeaponGuid]);
    }
    std::fflush(stdout);
}

void PeerCombat::OnShot(const testpeer::Bytes& packet, GameObjectManager* objects) {
    WeaponFireMessage shot;
    if (!FILE_LOCAL::Read(packet, shot)) {
        std::printf("The built-in world heard a shot it could not read.\n");
        std::fflush(stdout);
        return;
    }
    ++mShots[shot.mWeaponGuid];
    std::printf(
        "The built-in world heard a shot of %s from (%.1f, %.1f, %.1f), projectile guid %u.\n",
        FILE_LOCAL::Describe(objects, shot.mWeaponGuid).c_str(), shot.mPosition[0],
        shot.mPosition[1], shot.mPosition[2], static_cast<unsigned>(shot.mProjectileGuid));
    std::fflush(stdout);
}

void PeerCombat::OnReload(testpeer::TestPeer& peer, const testpeer::Bytes& packet,
                          GameObjectManager* objects) {
    ReloadMessage request;
    if (!FILE_LOCAL::Read(packet, request)) {
        std::printf("The built-in world heard a reload request it could not read.\n");
        std::fflush(stdout);
        return;
    }
    Weapon* weapon = FILE_LOCAL::WeaponOf(objects, request.mWeaponGuid);
    Ammunition* loaded = weapon != nullptr ? weapon->GetAmmoBox(-1) : nullptr;
    GameObject* holder = weapon != nullptr ? weapon->GetParent() : nullptr;
    const InventoryGrid* grid = holder != nullptr ? holder->GetInventoryGrid() : nullptr;
    if (loaded == nullptr || grid == nullptr) {
        std::printf(
            "The built-in world refuses to reload %s: it is no held weapon with a "
            "magazine.\n",
            FILE_LOCAL::Describe(objects, request.mWeaponGuid).c_str());
        std::fflush(stdout);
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
    std::printf("The built-in world reloaded %s: %d rounds loaded, %d left in the backpack.\n",
                FILE_LOCAL::Describe(objects, request.mWeaponGuid).c_str(), rounds, left);
    std::fflush(stdout);
}
