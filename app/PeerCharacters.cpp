#include "PeerCharacters.h"

#include "core/diagnostics/Log.h"
#include "core/text/StringRef.h"
#include "core/text/TextConversion.h"
#include "knclient/messages/ConnectToWorldRequestMessage.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/items/InventoryObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "testpeer/ObjectCreatePacket.h"

namespace peercharacters {

namespace {

struct Character {
    uint32_t id;
    uint16_t guid;
    const char16_t* name;
    int32_t empire;
    int32_t sex;  // 1 male, 2 female
    uint32_t secondsSinceOnline;
    int32_t head;  // the head model number (the appearance's bits 4 to 6)
};

constexpr Character kCharacters[] = {{kFirstCharacterId, 0x0E01, u"Vessa", 1, 2, 60, 1},
                                     {kFirstCharacterId + 1, 0x0E02, u"Torun", 0, 1, 3600, 2}};

// The kit the world hands a soldier it places: the sample records' rifle in
// the right back holster with a box in its magazine, and two boxes of rounds
// in the backpack.  Guids of the kit follow the soldier's own (0x0E10 on),
// below the map objects' range.
constexpr const char* kAmmoType = "sample_ammo";
struct PackedBox {
    uint32_t slot;
    int32_t rounds;
};
constexpr PackedBox kPackedBoxes[] = {{Avatar::kGridFirstSlot, 60},
                                      {Avatar::kGridFirstSlot + 2, 25}};
constexpr int32_t kMagazineRounds = 30;

uint16_t KitGuid(const Character& character, uint16_t n) {
    return static_cast<uint16_t>(0x0E10 + (character.guid & 0x0F) * 0x10 + n);
}

// A box of `rounds` of the sample ammunition; null without its record.
GameObject* MakeBox(GameObjectManager& objects, uint16_t guid, int32_t rounds) {
    GameObject* box = objects.HasType(InternName(kAmmoType))
                          ? objects.CreateGameObject(InternName(kAmmoType), guid, 0)
                          : nullptr;
    if (box != nullptr && box->IsKindOf(ObjectClassId::InventoryObject)) {
        static_cast<InventoryObject*>(box)->SetQuantity(rounds);
    }
    return box;
}

}  // namespace

Weapon* MakeRifle(GameObjectManager& objects, uint16_t rifleGuid, uint16_t magazineGuid) {
    if (!objects.HasType(InternName(kRifleType))) {
        return nullptr;
    }
    GameObject* rifle = objects.CreateGameObject(InternName(kRifleType), rifleGuid, 0);
    if (rifle == nullptr || !rifle->IsKindOf(Weapon::kTypeId)) {
        if (rifle != nullptr) {
            objects.DestroyGameObject(rifle, true);
        }
        return nullptr;
    }
    auto* weapon = static_cast<Weapon*>(rifle);
    const uint32_t magazine = weapon->GetAmmoSlot(0);
    if (weapon->GetChildAt(magazine) == nullptr) {
        if (GameObject* box = MakeBox(objects, magazineGuid, kMagazineRounds)) {
            weapon->AddChild(box, magazine);
        }
    }
    return weapon;
}

namespace {

// Dresses the model in the standard light suit and packs the kit.  Whatever
// the records lack is left out; the soldier goes without it.
void Equip(GameObjectManager& objects, Avatar& avatar, const Character& character) {
    avatar.SetSex(character.sex);
    avatar.SetExosuit(0, 0);
    if (!avatar.HasHolster(kRifleHolster)) {
        klog::Info("PeerCharacters", "Equip", "No holster or rifle for the soldier's kit");
        return;
    }
    Weapon* rifle = MakeRifle(objects, KitGuid(character, 0), KitGuid(character, 1));
    if (rifle == nullptr) {
        klog::Info("PeerCharacters", "Equip", "No holster or rifle for the soldier's kit");
        return;
    }
    avatar.AddChild(rifle, kRifleHolster);
    uint16_t n = 2;
    for (const PackedBox& packed : kPackedBoxes) {
        if (GameObject* box = MakeBox(objects, KitGuid(character, n++), packed.rounds)) {
            avatar.AddChild(box, packed.slot);
        }
    }
}

// Where the soldier stands when the world places him; the character list's
// soldiers stand nowhere in particular.
struct Placement {
    bool placed = false;
    Vector3d at;
    int32_t heading = 0;
};

// The create message of the avatar as the server sends it; empty when the
// object could not be made.
testpeer::Bytes CreatePacket(GameObjectManager& objects, const Character& character,
                             const Placement& placement = {}) {
    // The object manager is the records' properties manager too.
    if (!objects.HasType(InternName("avatar"))) {
        klog::Info("PeerCharacters", "CreatePacket", "The records have no avatar type (%u types)",
                   objects.GetTypeCount());
        return {};
    }
    // A model with a guid of its own, written and let go again.
    constexpr uint16_t kModelGuid = 0xFFF0;
    GameObject* model = objects.CreateGameObject(InternName("avatar"), kModelGuid, 0);
    if (model == nullptr || !model->IsKindOf(ObjectClassId::Avatar)) {
        klog::Info("PeerCharacters", "CreatePacket", "No avatar could be made");
        if (model != nullptr) {
            objects.DestroyGameObject(model, true);
            objects.ProcessFrame();
        }
        return {};
    }
    auto* avatar = static_cast<Avatar*>(model);
    avatar->SetName(character.name);
    avatar->SetEmpire(character.empire);
    // The character's id travels with its soldier: the squad messages name
    // members by it, and the client finds itself among them by it.
    avatar->SetDatabaseId(character.id);
    // The character list shows him in his suit and with his head.
    avatar->SetSex(character.sex);
    avatar->SetExosuit(0, 0);
    avatar->SetAppearance(character.head << 4);
    if (placement.placed) {
        avatar->SetPosition(placement.at);
        avatar->SetOrientation(0, 0, placement.heading);
        Equip(objects, *avatar, character);
    }
    testpeer::Bytes packet = testpeer::ObjectCreatePacket(
        *model, objects.GetTypeIndex(InternName("avatar")), character.guid, placement.placed);
    objects.DestroyGameObject(model, true);
    objects.ProcessFrame();
    return packet;
}

}  // namespace

std::vector<testpeer::Bytes> Build(GameObjectManager& objects) {
    std::vector<testpeer::Bytes> packets;
    for (const Character& character : kCharacters) {
        testpeer::Bytes create = CreatePacket(objects, character);
        if (create.empty()) {
            return {};
        }
        packets.push_back(std::move(create));
    }
    for (const Character& character : kCharacters) {
        CharacterInfoMessage entry(character.id, character.guid, 4, character.secondsSinceOnline);
        packets.push_back(testpeer::TestPeer::Serialise(entry));
    }
    CharacterInfoMessage end(0, 0, 0, 0);
    packets.push_back(testpeer::TestPeer::Serialise(end));
    return packets;
}

PlayedSoldier BuildPlayedSoldier(GameObjectManager& objects, uint32_t characterId,
                                 const Vector3d& at, int32_t heading) {
    PlayedSoldier soldier;
    for (const Character& character : kCharacters) {
        if (character.id != characterId) {
            continue;
        }
        soldier.guid = character.guid;
        (void)ToNarrowString(std::u16string(character.name), soldier.name);
        soldier.create = CreatePacket(objects, character, {true, at, heading});
        SetCurrentAvatarMessage current;
        current.mObjectGuid = character.guid;
        soldier.current = testpeer::TestPeer::Serialise(current);
        break;
    }
    if (soldier.create.empty()) {
        soldier.current.clear();
    }
    return soldier;
}

}  // namespace peercharacters
