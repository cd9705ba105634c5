// The local player's list of active key-map sets: which sets answer the key
// maps' questions in his situation and in which order (the key-map manager
// walks the list from its last entry, so global is always asked first).
#include "knclient/game/links/GameHud.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/ui/KorvaneUI.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/ObjectClassId.h"

void ClientAvatar::RebuildKeyMapStack(bool mapOpen) {
    if (!IsLocalPlayer()) {
        return;
    }
    mKeyMapSets.clear();
    const Avatar& avatar = *GetAvatar();
    if (mapOpen) {
        mKeyMapSets.push_back(kKeyMapOverhead);
    } else if (!avatar.IsDestroyed()) {
        const GameObject* container = avatar.GetParent();
        if (container == nullptr) {
            mKeyMapSets.push_back(kKeyMapSoldier);
            if (avatar.GetArmorType() == kHeavyExosuit) {
                mKeyMapSets.push_back(kKeyMapSoldierMax);
            }
        } else if (container->IsKindOf(ObjectClassId::FrameVehicle)) {
            mKeyMapSets.push_back(kKeyMapFrame);
        } else if (container->IsKindOf(ObjectClassId::FlightVehicle) ||
                   container->IsKindOf(ObjectClassId::HoverVehicle)) {
            mKeyMapSets.insert(mKeyMapSets.end(), {kKeyMapAir, kKeyMapVehicle});
        } else if (container->IsKindOf(ObjectClassId::Vehicle)) {
            mKeyMapSets.insert(mKeyMapSets.end(), {kKeyMapGround, kKeyMapVehicle});
        }
        mKeyMapSets.push_back(kKeyMapGeneral);
    }
    mKeyMapSets.push_back(kKeyMapGlobal);
    // The HUD shows the keys of the sets now in force.
    if (KorvaneUI* ui = KorvaneUI::GetInstance()) {
        ui->RefreshKeyLabels();
    }
}

void ClientAvatar::RefreshCameraModes(bool locked) {
    const SessionFace* game = Session();
    const GameHud* hud = game != nullptr ? game->GetHud() : nullptr;
    RebuildKeyMapStack(locked || (hud != nullptr && hud->map->IsOverheadMapOpen()));
}
