// Small operations of the hub that the HUD, the client objects and the UI
// module call: chat lines and centre messages, the player's empire, warp
// requests, map-use tests, the player's visibility and front-end objects.
#include <string>

#include "core/FileLocal.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/ObjectKind.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/messages/WarpgateRequest.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knshare/zones/ZoneTable.h"

namespace {
namespace FILE_LOCAL {

// The soldier's own stasis bit: he waits for his drop pod.
constexpr uint32_t kClientBitMapRestricted = 24;
constexpr int32_t kOrbitalVehicleType = 3;

}  // namespace FILE_LOCAL
}  // namespace

// Appends arguments to a text key, each opened by '^' and closed by '~'. The key "@Key" with "A^b"
// and "7" gives "@Key^Ab~^7~".
std::string SessionFace::KeyWithArguments(const char* key,
                                          std::initializer_list<std::string> args) {
    std::string text = key;
    for (const std::string& arg : args) {
        text += '^';
        for (char c : arg) {
            // The two marks are dropped from an argument because they would end or open an
            // argument too early. Control characters go as well. The unsigned cast keeps bytes
            // from 0x80 up, so UTF-8 text survives where char is signed.
            if (c != '^' && c != '~' && static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
                text += c;
            }
        }
        text += '~';
    }
    return text;
}

// Without a host the line is lost; it is not kept for later.
void KorvaneGame::PrintChatLine(const std::string& text) {
    if (mHost != nullptr) {
        mHost->PrintChat(text);
    }
}

void KorvaneGame::ShowHUDMessage(const std::string& key) {
    if (mHost != nullptr) {
        mHost->ShowCenterMessage(key, KorvaneGameFeedback::kCenterMessageMilliseconds);
    }
}

// Callers get the neutral empire when there is no avatar, so they need no null test of their own.
int32_t KorvaneGame::GetPlayerEmpire() const {
    const GameObject* avatar = GetPlayerAvatar();
    return avatar != nullptr ? avatar->GetEmpire() : GameObject::kNeutralEmpire;
}

// The map is restricted in two cases: the soldier's client state says so, or he sits in a flight
// vehicle of the orbital type within an orbital station zone. Without an avatar there is no
// restriction.
bool KorvaneGame::IsMapUseRestricted() const {
    using namespace FILE_LOCAL;
    GameObject* avatar = GetPlayerAvatar();
    if (avatar == nullptr) {
        return false;
    }
    if (mClientObjects != nullptr &&
        mClientObjects->ObjectOf(*avatar).TestClientStateBit(kClientBitMapRestricted)) {
        return true;
    }
    const GameObject* seat = avatar->GetParent();
    // The kind test must stand before the cast, because only then is the seat known to be a
    // vehicle.
    return IsOrbitalStationZone(mZone) && seat != nullptr &&
           seat->IsKindOf(ObjectClassId::FlightVehicle) &&
           static_cast<const Vehicle*>(seat)->GetVehicleType() == kOrbitalVehicleType;
}

// True while a respawn is pending or a dead state is set, even if the avatar still has health. A
// missing avatar alone does not count as incapacitated.
bool KorvaneGame::IsPlayerIncapacitated() const {
    if (mStateBits.Test(kBitRespawnPending) || mDeadState != 0) {
        return true;
    }
    const GameObject* avatar = GetPlayerAvatar();
    // Written as "not above zero", so health of exactly 0 counts as incapacitated.
    return avatar != nullptr && !(avatar->GetHealth() > 0.0f);
}

// Shows or hides the player's object together with its direct children. The two directions differ:
// showing works anywhere, hiding is refused while the object has a parent.
void KorvaneGame::SetPlayerVisible(bool visible) {
    if (mPlayerObject == nullptr || mClientObjects == nullptr) {
        return;
    }
    // Someone inside a container stays as the container shows him.
    if (!visible && mPlayerObject->GetParent() != nullptr) {
        return;
    }
    auto mark = [&](GameObject& object) {
        if (visible) {
            mClientObjects->ObjectOf(object).MarkVisible();
        } else {
            mClientObjects->ObjectOf(object).MarkHidden();
        }
    };
    // His children are marked with him; what the change decides (effects,
    // the aim sent again) is refreshed on him.
    mClientObjects->ObjectOf(*mPlayerObject).SetShown(visible);
    // Empty slots return null and are skipped. Children of children are not visited here.
    for (uint32_t i = 0; i < mPlayerObject->GetSlotCount(); ++i) {
        if (GameObject* child = mPlayerObject->GetChildAt(i)) {
            mark(*child);
        }
    }
}

// Creates an object by type name through the object manager and places it before returning it.
// Null comes back when the manager or the name is missing or the creation fails, so callers must
// test the result.
GameObject* KorvaneGame::CreateLocalObject(uint16_t guid, const char* typeName,
                                           const Vector3d& position,
                                           const std::array<int32_t, 3>& orientation, bool dead) {
    if (mObjectManager == nullptr || typeName == nullptr) {
        return nullptr;
    }
    GameObject* object = mObjectManager->CreateGameObject(StringRef(typeName), guid, 0);
    if (object == nullptr) {
        return nullptr;
    }
    object->SetPosition(position);
    object->SetOrientation(orientation[0], orientation[1], orientation[2]);
    if (dead) {
        object->SetHealth(0.0f);
    }
    return object;
}

// Registers an object with the clock so that a front-end preview is updated. The result is read
// back from the object's flag, not from the call, and is false for an object without a client side
// or a client manager.
bool KorvaneGame::AddPreviewObject(GameObject& object) {
    ClientGameObject* client = ClientGameObject::Of(&object);
    if (client == nullptr || client->GetClientManager() == nullptr) {
        return false;
    }
    // Registering twice is harmless: a registered object stays as it is.
    client->RegisterClockObserver();
    return client->TestFlag(ClientObjectFlags::kClockRegistered);
}

void KorvaneGame::RemoveFromSpatialWorld(GameObject& object) {
    if (mClientObjects != nullptr) {
        (void)mClientObjects->ObjectOf(object).RemoveFromSpatialWorld();
    }
}

// Removes only the hub's interest in the object's deletion. Null is accepted.
void KorvaneGameWatches::StopWatchingObject(GameObject* object) {
    if (object != nullptr) {
        object->RemoveObserver((&mGame), GameObject_Deleting);
    }
}

// Other colour codes do not touch the deployable icons and are ignored here.
void KorvaneGame::OnColorSchemeChanged(int32_t code) {
    if (code == kColorCodeDeployables) {
        mDeployFeedback.RecolourOwnDeployableIcons();
    }
}
