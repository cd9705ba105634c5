#pragma once
#include <cstdint>
#include <vector>

#include "core/text/StringRef.h"
#include "knclient/objects/avatar/ClientAvatar.h"

class AvatarBot;

// The client half of a computer-run soldier.  Without a world server the
// client dresses and arms the bot itself when it becomes active and hands it
// the bot logic; the session passes it the target its detection chose; and
// while the shared bot asks for it (flag 15) it stands on the ground.
class ClientAvatarBot : public ClientAvatar {
public:
    // As<ClientAvatarBot> finds this class and those derived from it.
    static constexpr ClientFamily kFamily = ClientFamily::kAvatarBot;
    bool IsOfFamily(ClientFamily family) const override {
        return family == kFamily || ClientAvatar::IsOfFamily(family);
    }
    // Exosuit types of the armour words.
    static constexpr int32_t kSuitLight = 0;
    static constexpr int32_t kSuitMedium = 1;
    static constexpr int32_t kSuitHeavy = 2;
    static constexpr int32_t kSuitStealth = 3;
    static constexpr int32_t kSuitStandard = 4;
    static constexpr int32_t kSuitNone = 5;
    // The holster slots a bot's weapon may go to, in order.
    static constexpr uint32_t kHolsterSlotCount = 6;

    ClientAvatarBot(GameObject* object, ClientGameObjectProperties* properties);
    ~ClientAvatarBot() override;

    void Notify(GameObjectMessage* message) override;
    bool Update(float dt) override;

    // The session's target order: a destroyed bot drops its target; online
    // the order stands as given; offline only a live object is taken.
    void SetTarget(uint16_t guid);
    // The detection's contacts: the bot takes the first as its target.
    void MarkContacts(const std::vector<GameObject*>& contacts) override;
    // Dresses and arms the bot from its record's bot_armor and bot_weapon.
    void EquipBot();

    AvatarBot* GetBot() const;
    // The exosuit type an armour word selects (anything unknown: standard).
    static int32_t SuitOfArmorWord(StringRef word);

private:
    bool IsWorldConnected() const;
    void GiveWeapon(AvatarBot& bot, StringRef weaponName);
};
