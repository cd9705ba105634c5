#include "PeerCharacters.h"

#include "core/Log.h"
#include "core/StringRef.h"
#include "core/TextConversion.h"
#include "knclient/messages/ConnectToWorldRequestMessage.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "testpeer/ObjectCreatePacket.h"

namespace peercharacters {

namespace {

struct Character {
    uint32_t id;
    uint16_t guid;
    const char16_t* name;
    int32_t empire;
    uint32_t secondsSinceOnline;
};

constexpr Character kCharacters[] = {{kFirstCharacterId, 0x0E01, u"Vessa", 1, 60},
                                     {kFirstCharacterId + 1, 0x0E02, u"Torun", 0, 3600}};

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
    if (placement.placed) {
        avatar->SetPosition(placement.at);
        avatar->SetOrientation(0, 0, placement.heading);
    }
    testpeer::Bytes packet = testpeer::ObjectCreatePacket(
        *model, objects.GetTypeIndex(InternName("avatar")), character.guid);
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
