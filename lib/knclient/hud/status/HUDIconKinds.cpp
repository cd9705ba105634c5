// The five status lights: what each adds to the base icon's avatar watch.
#include <cstring>

#include "knclient/hud/status/HUDIcon.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"

namespace {
namespace FILE_LOCAL {

// The crouch light hears the soldier crouch and stand, and his seat change.
constexpr uint32_t kCrouchCodes[] = {Avatar_CrouchStarted, Avatar_CrouchEnded,
                                     GameObject_ParentChanged};

// A prefix test over the prefix's own length; an empty prefix matches
// nothing.
bool StartsWith(const char* text, const char* prefix) {
    const size_t length = std::strlen(prefix);
    // The comparison is case-sensitive, and a null text matches nothing; the prefix itself must
    // not be null.
    return length != 0 && text != nullptr && std::strncmp(text, prefix, length) == 0;
}

bool IsCrouchedAvatar(const GameObject* player) {
    // The null and class tests guard the cast in the second half of the condition. A destroyed
    // avatar does not count as crouched, whatever its flag says.
    return player != nullptr && !player->IsDestroyed() && player->IsKindOf(ObjectClassId::Avatar) &&
           static_cast<const Avatar*>(player)->TestAvatarFlag(Avatar::kCrouched);
}

bool IsBattleFrame(const GameObject* object) {
    return object != nullptr && object->IsKindOf(ObjectClassId::FrameVehicle);
}

// A battle frame counts as crouched while its ready flag is set.
bool IsFrameCrouched(const GameObject* frame) {
    // The cast is unchecked, so callers have to pass IsBattleFrame first.
    return static_cast<const FrameVehicle*>(frame)->IsMountReady();
}

const char* TypeName(const GameObject* object) {
    // Takes a non-null object; one without properties is known by its class name instead.
    const GameObjectProperties* properties = object->GetProperties();
    return properties != nullptr ? properties->GetName().c_str() : object->GetClassName().c_str();
}

}  // namespace FILE_LOCAL
}  // namespace

// --- the bomb lights ----------------------------------------------------------

HUDIconBombEnabled::HUDIconBombEnabled(UIManager& manager) : HUDIcon("BombOKIndicator", manager) {
    (void)AddIconName("BombIcon");
}

void HUDIconBombEnabled::Subscribe() {
    // The base calls this override on each avatar change, so the extra code moves to the new
    // avatar with the others. Unsubscribe has to name the same codes, or the old avatar would keep
    // reporting here.
    HUDIcon::Subscribe();
    SubscribePlayerCode(GameObject_ParentChanged);
}

void HUDIconBombEnabled::Unsubscribe() {
    HUDIcon::Unsubscribe();
    UnsubscribePlayerCode(GameObject_ParentChanged);
}

void HUDIconBombEnabled::OnMessage(GameObjectMessage* message) {
    HUDIcon::OnMessage(message);
    // The base ignores this code. The new parent is not read, so getting in and getting out both
    // fade the light.
    if (message->mCode == GameObject_ParentChanged) {
        FadeOut();
    }
}

// Both bomb lights use the same image name; the lookup runs under each light's own indicator page,
// so they do not clash.
HUDIconBombDisabled::HUDIconBombDisabled(UIManager& manager) : HUDIcon("BombNOIndicator", manager) {
    (void)AddIconName("BombIcon");
}

void HUDIconBombDisabled::Subscribe() {
    HUDIcon::Subscribe();
    SubscribePlayerCode(GameObject_ParentChanged);
}

void HUDIconBombDisabled::Unsubscribe() {
    HUDIcon::Unsubscribe();
    UnsubscribePlayerCode(GameObject_ParentChanged);
}

void HUDIconBombDisabled::OnMessage(GameObjectMessage* message) {
    HUDIcon::OnMessage(message);
    if (message->mCode == GameObject_ParentChanged) {
        FadeOut();
    }
}

// --- the air-radar light ------------------------------------------------------

HUDIconMosquito::HUDIconMosquito(UIManager& manager) : HUDIcon("MosquitoIndicator", manager) {
    (void)AddIconName("MosquitoIcon");
}

void HUDIconMosquito::Subscribe() {
    HUDIcon::Subscribe();
    SubscribePlayerCode(GameObject_ParentChanged);
}

void HUDIconMosquito::Unsubscribe() {
    HUDIcon::Unsubscribe();
    UnsubscribePlayerCode(GameObject_ParentChanged);
}

void HUDIconMosquito::OnMessage(GameObjectMessage* message) {
    // All other codes take the base's path, including the avatar change that ends the deafness
    // described below.
    if (message->mCode != GameObject_ParentChanged) {
        HUDIcon::OnMessage(message);
        return;
    }
    // Mounted: the light goes and stays deaf to this avatar until the next
    // avatar change subscribes it again.
    FadeOut();
    Unsubscribe();
}

// --- the detected light ---------------------------------------------------------

HUDIconRadar::HUDIconRadar(UIManager& manager) : HUDIcon("RadarIndicator", manager) {
    (void)AddIconName("RadarIcon");
}

// No Subscribe override is needed, as GameObject_StateChanged is among the codes the base already
// hears.
void HUDIconRadar::OnMessage(GameObjectMessage* message) {
    HUDIcon::OnMessage(message);
    if (message->mCode != GameObject_StateChanged) {
        return;
    }
    const auto* change = static_cast<const GameObjectStateChangedMessage*>(message);
    // Other states coming or going leave the light as it is.
    if (change->mKind != kDetectedState) {
        return;
    }
    GameObject* player = GetPlayer();
    // An added state lights the icon only if the player's list still holds it at this moment. A
    // removal fades it without looking at the list.
    if (change->mAdded != 0 && player != nullptr &&
        player->GetStates().FindState(kDetectedState) != nullptr) {
        Show();
    } else {
        FadeOut();
    }
}

// --- the crouch light -------------------------------------------------------------

HUDIconCrouch::HUDIconCrouch(UIManager& manager) : HUDIcon("CrouchIndicator", manager) {
    (void)AddIconName("CrouchIcon");
    (void)AddIconName("AphelionIcon");
    (void)AddIconName("ColossusIcon");
    (void)AddIconName("PeregrineIcon");
}

int32_t HUDIconCrouch::ImageForFrameType(const char* typeName) {
    if (FILE_LOCAL::StartsWith(typeName, "aphelion")) {
        return kAphelion;
    }
    if (FILE_LOCAL::StartsWith(typeName, "colossus")) {
        return kColossus;
    }
    // Also the answer for a null or unknown name, so a frame of any other type shows this picture.
    return kPeregrine;
}

void HUDIconCrouch::Subscribe() {
    HUDIcon::Subscribe();
    for (const uint32_t code : FILE_LOCAL::kCrouchCodes) {
        SubscribePlayerCode(code);
    }
    // The codes report only later changes, so an avatar that is already crouching has to be
    // checked for here. A null player fails the test.
    if (FILE_LOCAL::IsCrouchedAvatar(GetPlayer())) {
        Show();
    }
}

void HUDIconCrouch::Unsubscribe() {
    HUDIcon::Unsubscribe();
    for (const uint32_t code : FILE_LOCAL::kCrouchCodes) {
        UnsubscribePlayerCode(code);
    }
    // A watched frame belongs to the old avatar's mount, so its observers go together with the
    // player's.
    StopWatchingFrame();
    FadeOut();
    // The next Show, perhaps for a soldier on foot, must not bring back a frame's picture. The
    // image now fading is not swapped, since only Show applies the selection.
    SetSelectedIcon(kCrouch);
    if (!FILE_LOCAL::IsCrouchedAvatar(GetPlayer())) {
        FadeOut();
    }
}

void HUDIconCrouch::WatchFrame(GameObject* object) {
    // Leaving one frame for another, or for none, first removes the old observers and fades its
    // light. The selection returns to the soldier's picture in case nothing new is watched.
    if (mWatchedFrame != nullptr) {
        StopWatchingFrame();
        FadeOut();
        SetSelectedIcon(kCrouch);
    }
    if (!FILE_LOCAL::IsBattleFrame(object)) {
        return;
    }
    mWatchedFrame = object;
    // Selected before the Show below, which makes only the chosen image visible.
    SetSelectedIcon(ImageForFrameType(FILE_LOCAL::TypeName(object)));
    // A frame that is already crouched sends no change for it, so its present state is read once
    // here.
    if (FILE_LOCAL::IsFrameCrouched(object)) {
        Show();
    }
    (void)object->AddObserver(this, FrameVehicle_ReadyChanged);
    (void)object->AddObserver(this, GameObject_Deleting);
}

void HUDIconCrouch::StopWatchingFrame() {
    if (mWatchedFrame != nullptr) {
        mWatchedFrame->RemoveObserver(this, FrameVehicle_ReadyChanged);
        mWatchedFrame->RemoveObserver(this, GameObject_Deleting);
        // Cleared with the removal, so a second call does nothing.
        mWatchedFrame = nullptr;
    }
}

void HUDIconCrouch::OnMessage(GameObjectMessage* message) {
    // A frame that goes away while watched is forgotten, never read again;
    // the player's own going away is the base's.
    if (message->mCode == GameObject_Deleting && message->mSubject != nullptr &&
        message->mSubject == mWatchedFrame && mWatchedFrame != GetPlayer()) {
        // Handled before the base and not passed on: the base takes any GameObject_Deleting for
        // the player's, and would unsubscribe from and forget an avatar that is still there.
        StopWatchingFrame();
        FadeOut();
        SetSelectedIcon(kCrouch);
        return;
    }
    // On an avatar change the base calls this class's Unsubscribe and Subscribe in here, so the
    // switch below already sees the new player.
    HUDIcon::OnMessage(message);
    switch (message->mCode) {
        case Game_PlayerAvatarChanged:
            // A new avatar always starts with a fading light, even one that
            // already crouches (Subscribe's check lit it from full): the light
            // stays up only through the avatar's next crouch.
            FadeOut();
            break;
        // Needs no subject check, as this class subscribes to both crouch codes on the player
        // alone.
        case Avatar_CrouchStarted:
            Show();
            break;
        case Avatar_CrouchEnded:
            FadeOut();
            break;
        case GameObject_ParentChanged:
            // Only the player's own seat counts. On leaving a seat the new parent is null or no
            // battle frame, and WatchFrame then just stops watching.
            if (message->mSubject != nullptr && message->mSubject == GetPlayer()) {
                WatchFrame(static_cast<GameObjectParentChangedMessage*>(message)->mNewParent);
            }
            break;
        case FrameVehicle_ReadyChanged:
            if (message->mSubject != nullptr && message->mSubject == mWatchedFrame &&
                FILE_LOCAL::IsBattleFrame(mWatchedFrame)) {
                // The state is read from the frame itself, the same test WatchFrame makes at the
                // start.
                if (FILE_LOCAL::IsFrameCrouched(mWatchedFrame)) {
                    Show();
                } else {
                    FadeOut();
                }
            }
            break;
        default:
            break;
    }
}
