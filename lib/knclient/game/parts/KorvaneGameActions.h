#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"

class KorvaneGame;
class GameObject;
class Avatar;

// The player's game actions: the use action by its mode, the use of an item on
// a target, shortcuts and the class checks of a flagged use.
class KorvaneGameActions {
public:
    explicit KorvaneGameActions(KorvaneGame& game) : mGame(game) {}
    KorvaneGameActions(const KorvaneGameActions&) = delete;
    KorvaneGameActions& operator=(const KorvaneGameActions&) = delete;

    static constexpr int kActionUse = 33;
    bool DoAction(int action);
    // Uses the target with the held item (or none); with the flag the item
    // is applied as its class says.
    void UseItem(GameObject* target, GameObject* item, bool flag);
    // The shortcut key of the slot.
    void UseShortcut(int32_t slot);
    // How many times the use action ran (the use itself belongs to the
    // client avatar).
    uint32_t GetUseCount() const { return mUseCount; }
    // Without a server the player's use of an object is answered here: the
    // object's interface opens by its class, as the server's answer to the
    // use (user, item, object) would open it.  False when nothing opened
    // (an unknown object, a user who is not the player, no HUD).
    bool OpenObjectView(uint16_t userGuid, uint16_t itemGuid, uint16_t objectGuid);

private:
    friend class KorvaneGame;
    friend class GameMessageReceiver;
    KorvaneGame& mGame;
    void SendUse(uint16_t userGuid, uint16_t itemGuid, const GameObject* target);
    void UseImplantShortcut(Avatar& avatar, const std::string& name);
    void UseByMode();
    // Class checks of a flagged use; true when the use goes on to the avatar.
    bool CheckItemUse(Avatar& avatar, GameObject* target, GameObject& item);
    bool CanUseHintVehicle(Avatar& avatar, GameObject& vehicle);
    uint32_t mUseCount = 0;
};
