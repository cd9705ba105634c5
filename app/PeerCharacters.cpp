#include "PeerCharacters.h"

#include "core/Log.h"
#include "core/StringRef.h"
#include "knclient/messages/ConnectToWorldRequestMessage.h"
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

// The create message of the avatar as the server sends it; empty when the
// object could not be made.
testpeer::Bytes CreatePacket(GameObjectManager& objects, const Character& character) {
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
    testpeer::Bytes packet = testpeer::ObjectCreatePacket(
        *model, objects.GetTypeIndex(InternName("avatar")), character.guid);
    objects.DestroyGameObject(model, true);
    objects.ProcessFrame();
    return packet;
}

}  // namespace

std::vector<testpeer::Bytes> Build(GameObjectManager& objects) {
    const Character characters[] = {{kFirstCharacterId, 0x0E01, u"Vessa", 1, 60},
                                    {kFirstCharacterId + 1, 0x0E02, u"Torun", 0, 3600}};
    std::vector<testpeer::Bytes> packets;
    for (const Character& character : characters) {
        testpeer::Bytes create = CreatePacket(objects, character);
        if (create.empty()) {
            return {};
        }
        packets.push_back(std::move(create));
    }
    for (const Character& character : characters) {
        CharacterInfoMessage entry(character.id, character.guid, 4, character.secondsSinceOnline);
        packets.push_back(testpeer::TestPeer::Serialise(entry));
    }
    CharacterInfoMessage end(0, 0, 0, 0);
    packets.push_back(testpeer::TestPeer::Serialise(end));
    return packets;
}

}  // namespace peercharacters
