/*
 * Applies the server's saved-favourite message to the avatar it names. The guid is resolved
 * through the session's object manager, then the message's kind picks which of the avatar's three
 * lists takes the line and name. The avatar's setters judge whether the line fits; a refusal is
 * logged and leaves nothing to undo here.
 */
#include "knclient/game/objects/SessionObjectMessages.h"

#include "core/diagnostics/Log.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/messages/FavoritesMessage.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/ImplantNameTable.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"

void SessionObjectMessages::SetFavorites(const FavoritesMessage& message) {
    GameObjectManager* objects = mGame.GetObjectManager();
    // A missing manager gives a null object too, so the one test below covers both cases. The guid
    // is cut to 16 bits for the lookup.
    GameObject* object = objects != nullptr
                             ? objects->GetObject(static_cast<uint16_t>(message.GetAvatarGuid()))
                             : nullptr;
    // Must come before the static_cast, which checks nothing at run time. This exit is silent,
    // unlike a refused line.
    if (object == nullptr || !object->IsKindOf(ObjectClassId::Avatar)) {
        return;
    }
    auto& avatar = static_cast<Avatar&>(*object);
    const uint32_t line = message.GetLine();
    // Stays false for an unlisted kind, so the default case reaches the same warning as a refused
    // line.
    bool stored = false;
    switch (message.GetFavoriteType()) {
        case FavoritesMessage::kInventory:
            // The armour code is the suit the loadout was saved in.
            stored = avatar.SetInventoryFavorite(line, message.GetName(), std::string(),
                                                 static_cast<int32_t>(message.GetArmor()), 0);
            break;
        case FavoritesMessage::kVehicle:
            stored = avatar.SetVehicleFavorite(line, message.GetName(), std::string());
            break;
        case FavoritesMessage::kBattleFrame:
            stored = avatar.SetBfmFavorite(
                line, message.GetName(), std::string(),
                BattleFrameNameFromType(static_cast<int>(message.GetFrameType())));
            break;
        default:
            break;
    }
    // The wire allows lines 0..15 and a fourth kind; the lists are shorter.
    if (!stored) {
        klog::Warning("SessionObjectMessages", "SetFavorites",
                      "Dropped favourites line %u of kind %u for avatar %u: no such line", line,
                      message.GetFavoriteType(), message.GetAvatarGuid());
    }
}
