/*
 * Splits the care of a computer-run soldier by whether a world server is connected. Offline, the
 * message that the bot's own object became active leads through EquipBot, which picks sex and suit
 * and usually a weapon for GiveWeapon, to the adding of the bot's AI state. Targets arrive through
 * MarkContacts or directly in SetTarget, which asks the same connection question before it trusts
 * an identifier. Update stands apart from both: it corrects the bot's height after the base class
 * has run.
 */
#include "knclient/objects/avatar/ClientAvatarBot.h"

#include <cstring>

#include "core/diagnostics/Log.h"
#include "core/math/CRandom.h"
#include "knclient/engine/CollisionSystem.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knobjects/shared/avatar/AvatarBot.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
constexpr uint32_t kGroundedFlag = GameObject::kFlagVisible;  // flag 15: keep on the ground
}  // namespace

ClientAvatarBot::ClientAvatarBot(GameObject* object, ClientGameObjectProperties* properties)
    : ClientAvatar(object, properties) {}

ClientAvatarBot::~ClientAvatarBot() = default;

// The kind test is what makes the cast valid; EquipBot does nothing when the answer is null.
AvatarBot* ClientAvatarBot::GetBot() const {
    return mGameObject != nullptr && mGameObject->IsKindOf(ObjectClassId::AvatarBot)
               ? static_cast<AvatarBot*>(mGameObject)
               : nullptr;
}

bool ClientAvatarBot::IsWorldConnected() const {
    SessionFace* game = Session();
    KorvaneGameHost* host = game != nullptr ? game->GetGameHost() : nullptr;
    return host != nullptr && host->IsWorldConnected();
}

void ClientAvatarBot::Notify(GameObjectMessage* message) {
    ClientAvatar::Notify(message);
    // The message is also sent when activity ends, so the flag is read to let only the switch to
    // active through.
    if (message == nullptr || message->mSubject != mGameObject ||
        message->mCode != GameObject_ActiveChanged ||
        !mGameObject->TestFlag(GameObject::kFlagActive)) {
        return;
    }
    // Online the world server dresses, arms and runs its bots.
    if (IsWorldConnected()) {
        return;
    }
    EquipBot();
    (void)mGameObject->AddBotAiState();
}

// The comparison is exact and minds case: "heavy" gives 2, but "Heavy" gives 4, the standard suit.
// The word "none" is a choice of its own (5) and differs from a missing word, which gives 4.
int32_t ClientAvatarBot::SuitOfArmorWord(StringRef word) {
    struct Row {
        const char* word;
        int32_t suit;
    };
    static constexpr Row kRows[] = {{"light", kSuitLight},
                                    {"medium", kSuitMedium},
                                    {"heavy", kSuitHeavy},
                                    {"stealth", kSuitStealth},
                                    {"none", kSuitNone}};
    if (word.IsNull() || word.IsEmpty()) {
        return kSuitStandard;
    }
    for (const Row& row : kRows) {
        if (std::strcmp(word.c_str(), row.word) == 0) {
            return row.suit;
        }
    }
    return kSuitStandard;
}

void ClientAvatarBot::EquipBot() {
    AvatarBot* bot = GetBot();
    if (bot == nullptr) {
        return;
    }
    const StringRef armor = bot->PickBotArmor();
    CRandom& random = CRandom::Global();
    // The remainder is 0 or 1, so the sex is 1 or 2; a draw of 7 gives 2. The heavy suit's second
    // argument below runs from 1 to 3 in the same way.
    bot->SetSex(random.Next() % 2 + 1);
    const int32_t suit = SuitOfArmorWord(armor);
    if (suit == kSuitHeavy) {
        // The heavy suit's loadout is its armament: no weapon besides.
        bot->SetExosuit(kSuitHeavy, random.Next() % 3 + 1);
        return;
    }
    bot->SetExosuit(suit, 0);
    GiveWeapon(*bot, bot->PickBotWeapon());
}

void ClientAvatarBot::GiveWeapon(AvatarBot& bot, StringRef weaponName) {
    GameObjectManager* objects = bot.GetManager();
    if (objects == nullptr || weaponName.IsNull() || weaponName.IsEmpty()) {
        return;
    }
    GameObject* object = objects->CreateGameObjectAt(weaponName, Vector3d(), 0, 0, 0);
    if (object == nullptr) {
        return;
    }
    if (object->IsKindOf(Weapon::kTypeId)) {
        static_cast<Weapon*>(object)->CreateStandardAmmo(true);
        // Takes the lowest slot that the bot has and that is empty: with slot 0 absent and slot 1
        // filled, the weapon goes to slot 2. Returning from here is the only way the new object is
        // kept.
        for (uint32_t slot = 0; slot < kHolsterSlotCount; ++slot) {
            if (bot.HasHolster(slot) && bot.GetSlotObject(slot) == nullptr) {
                bot.AddChild(object, slot);
                bot.SetHeldObject(object);
                return;
            }
        }
    }
    // Not a weapon, or nowhere to put it: nothing of it stays behind.
    klog::Debug("ClientAvatarBot", "EquipBot", "no holster slot takes \"%s\"", weaponName.c_str());
    objects->DestroyGameObject(object, true);
}

// Only the front entry counts. If it is null, later contacts are not tried and the present target
// stays.
void ClientAvatarBot::MarkContacts(const std::vector<GameObject*>& contacts) {
    if (!contacts.empty() && contacts.front() != nullptr) {
        SetTarget(contacts.front()->GetGuid());
    }
}

void ClientAvatarBot::SetTarget(uint16_t guid) {
    if (mGameObject == nullptr) {
        return;
    }
    if (mGameObject->IsDestroyed()) {
        mGameObject->StopAutoTargeting();
        return;
    }
    if (IsWorldConnected()) {
        // An identifier no object has clears the bot's target.
        (void)mGameObject->StartAutoTargeting(guid);
        return;
    }
    // Offline an unknown identifier or a destroyed object changes nothing, so the bot keeps the
    // target it had, unlike the online case above.
    GameObjectManager* objects = mGameObject->GetManager();
    GameObject* target = objects != nullptr ? objects->GetObject(guid) : nullptr;
    if (target != nullptr && !target->IsDestroyed()) {
        (void)mGameObject->StartAutoTargeting(guid);
    }
}

bool ClientAvatarBot::Update(float dt) {
    // The base class runs first, so the ground is looked up under the position it leaves behind;
    // its result is returned unchanged.
    const bool result = ClientAvatar::Update(dt);
    if (mGameObject != nullptr && !mGameObject->IsDestroyed() &&
        mGameObject->TestFlag(kGroundedFlag)) {
        const Vector3d& at = mGameObject->GetPosition();
        int32_t tilt[3] = {0, 0, 0};
        const float z = CollisionSystem::Instance().GetGroundZ(at, tilt);
        // Only the height is replaced; x and y stay as they were.
        mGameObject->SetPosition(Vector3d(at.x, at.y, z));
    }
    return result;
}
