// The crosshair's inspect label: what the player looks at, how far it is
// and whether the held weapon reaches it.
#include <cstdio>
#include <string>
#include <vector>

#include "core/FileLocal.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/ClientScenePort.h"
#include "knclient/game/objects/HeldWeapon.h"
#include "knclient/game/objects/WeaponPort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {

// Builds the text beside the crosshair and decides which objects may be inspected.
// UpdateInspectText first settles whether the object may be shown, measures its distance from the
// camera, weighs that against the held weapon and hands the HUD a name and a detail string; an
// object that is hidden or too far clears the line instead. FilterInspectedObject returns the
// object it was given, the object linked to it, or null. Both read the client objects and the
// player's empire from the game session and keep nothing of their own between calls.
constexpr const char* kGreen = "#00FF00";
constexpr const char* kRed = "#FF0000";
// Client flag: the object takes no damage.
constexpr uint32_t kClientInvulnerable = 1u << 10;

}  // namespace FILE_LOCAL
}  // namespace

// The line is rebuilt from scratch on each call, so passing null clears it.
void KorvaneGameCrosshair::UpdateInspectText(GameObject* object) {
    if (mGame.mHud == nullptr) {
        return;
    }
    std::string name;
    float inspectRange = 0.0f;
    Vector3d camera;
    std::array<int32_t, 3> angles{};
    // The order of the chain matters: the null tests guard the calls after them, and
    // GetInspectInfo and GetCameraPose fill name, inspectRange and camera on the way. The object
    // that contains the player is left out, and a cloaked object of another empire needs the
    // special view.
    const bool shown =
        object != nullptr && mGame.mClientObjects != nullptr &&
        mGame.mClientObjects->ObjectOf(*object).GetInspectInfo(name, inspectRange) &&
        !(mGame.mPlayerObject != nullptr && mGame.mPlayerObject->GetParent() == object) &&
        (static_cast<int32_t>(object->GetEmpire()) == mGame.GetPlayerEmpire() ||
         !object->IsCloaked() ||
         (ClientSettings::Get().stateFlags & ClientSettings::kStateSpecialView) != 0) &&
        mGame.mClientObjects->Scene().GetCameraPose(camera, angles);
    // The camera position is known only when the whole chain passed, so nothing is measured
    // otherwise.
    const float distance = shown ? (object->GetPosition() - camera).Length() : 0.0f;
    // The inspect range is inclusive: with a range of 50, an object at exactly 50 keeps its label
    // and one at 50.5 loses it.
    if (!shown || inspectRange < distance) {
        mGame.mHud->notices->ClearInspectLine();
        return;
    }
    auto* avatar = mGame.PlayerAvatar();
    Weapon* weapon = HeldWeapon(avatar);
    // An OICW's grenades reach beyond its bullets: the label turns red only
    // within the grenades' range.
    const bool outOfRange =
        weapon == nullptr ||
        (weapon->GetRange() <= distance &&
         (!weapon->IsOICW() || distance <= mGame.mClientObjects->GetSecondRange(*weapon)));
    const bool reaches = !outOfRange;
    uint32_t location = 0;
    const bool tracked =
        weapon != nullptr &&
        mGame.mClientObjects->WeaponOf(*weapon).GetWeaponTarget(location) == object;
    char metres[32];
    std::snprintf(metres, sizeof(metres), "%.1f", static_cast<double>(distance));
    // Each part puts its colour code ahead of its text: an object in reach at 37.46 gives
    // "#00FF00[37.5m]".
    std::string detail = reaches ? FILE_LOCAL::kGreen : FILE_LOCAL::kRed;
    detail += "[";
    detail += metres;
    detail += "m]";
    if (object->IsKindOf(ObjectClassId::Avatar) && mGame.mHost != nullptr &&
        mGame.mHost->IsWorldConnected()) {
        const uint32_t age = mGame.mClientObjects->ObjectOf(*object).GetStateAge();
        detail += " ";
        detail += age > kStaleStateMilliseconds ? FILE_LOCAL::kRed : FILE_LOCAL::kGreen;
        detail += std::to_string(age);
        detail += "ms";
    }
    if (mGame.mClientObjects->ObjectOf(*object).TestClientFlags(FILE_LOCAL::kClientInvulnerable)) {
        detail += FILE_LOCAL::kRed;
        detail += "(Invulnerable)";
    }
    mGame.mHud->notices->ShowInspectLine(tracked ? "@TrackObject" : "@InspectObject",
                                         {name, detail});
}

GameObject* KorvaneGameCrosshair::FilterInspectedObject(GameObject* object) {
    if (object == nullptr || mGame.mClientObjects == nullptr) {
        return object;
    }
    // The special view lifts only the cloak test below; the destroyed, empire and context tests
    // still apply.
    const bool specialView =
        (ClientSettings::Get().stateFlags & ClientSettings::kStateSpecialView) != 0;
    const auto empire = static_cast<int32_t>(object->GetEmpire());
    // A cloaked enemy shows itself only by a flicker the label must not give
    // away; a wreck is nothing to inspect.
    if ((object->IsCloaked() && empire != mGame.GetPlayerEmpire() && !specialView &&
         mGame.mClientObjects->GetOpacity(*object) != 255) ||
        object->TestFlag(GameObject::kFlagDestroyedSubState)) {
        return nullptr;
    }
    // Objects of another empire pass only if neutral or marked with the any-empire flag.
    if (!mGame.mClientObjects->ObjectOf(*object).TestClientFlags(kClientFlagAnyEmpire) &&
        empire != mGame.GetPlayerEmpire() && empire != GameObject::kNeutralEmpire) {
        return nullptr;
    }
    if (GameObject* avatar = mGame.GetPlayerAvatar()) {
        GameObject* container = object->GetParent();
        // For a contained object both it and its container must share the avatar's context.
        // Without a player avatar this test is skipped.
        if (!mGame.mClientObjects->SharesContext(*object, *avatar) ||
            (container != nullptr && !mGame.mClientObjects->SharesContext(*container, *avatar))) {
            return nullptr;
        }
    }
    // The tests above judge the map object itself; the caller then receives what it is linked to,
    // or the map object if there is no link.
    if (object->IsKindOf(ObjectClassId::MapObject)) {
        if (GameObject* linked = mGame.mClientObjects->GetLinkedObject(*object)) {
            return linked;
        }
    }
    return object;
}
