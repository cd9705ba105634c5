// What the scan and the frame tell the player about the things around him:
// the building a use hint speaks of, first-time help for what he looks at,
// and the overlays and name tags of the draw step.
#include <limits>
#include <vector>

#include "knclient/engine/ClientSettings.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/links/GameWorldHost.h"
#include "knclient/game/objects/BuildingPort.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/ClientScenePort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/registry/ObjectClassId.h"

// Picks the building for the use hint, times the first-time help and forwards the drawing of
// overlays and name tags. The hint scan keeps its choice in the game session and observes it for
// deletion, so each scan first drops the old observer and adds one for the new choice at the end.
// The help timer adds up frame time while the inspected object is close enough. DrawObjectOverlays
// stores the name display mode that DrawNameTags reads, so it has to run first for the tags to use
// the current mode.
void KorvaneGameWorldDraw::FindNearestHintBuilding() {
    // Watched while chosen, so a building going away between scans is
    // forgotten at once.
    if (mGame.mUseHintBuilding != nullptr && mGame.mObjectManager != nullptr) {
        // Observer, object and code must match the registration at the end of the scan. Without
        // this, the session would go on watching a building it no longer points to.
        mGame.mObjectManager->RemoveObjectObserver((&mGame), mGame.mUseHintBuilding,
                                                   GameObject_Deleting);
    }
    // Cleared ahead of the early returns, so a player who is inside something, or has no avatar,
    // ends up with no hint building.
    mGame.mUseHintBuilding = nullptr;
    GameObject* avatar = mGame.GetPlayerAvatar();
    if (avatar == nullptr || avatar->GetParent() != nullptr || mGame.mObjectManager == nullptr ||
        mGame.mClientObjects == nullptr) {
        return;
    }
    const GameObjectManager::TypeList* list =
        mGame.mObjectManager->GetTypeList(ObjectClassId::Building);
    if (list == nullptr) {
        return;
    }
    float nearest = std::numeric_limits<float>::max();
    // The scan only reads the list; the nearest is watched after it.
    for (GameObject* building : *list) {
        if (!mGame.mClientObjects->BuildingOf(*building).HasBuildingHint()) {
            continue;
        }
        const Vector3d offset = building->GetPosition() - avatar->GetPosition();
        const float d2 = offset.Dot(offset);
        // Squared distances are enough to find the nearest. The strict comparison keeps the first
        // building in the list when two are equally far.
        if (d2 < nearest) {
            nearest = d2;
            mGame.mUseHintBuilding = building;
        }
    }
    if (mGame.mUseHintBuilding != nullptr) {
        mGame.mObjectManager->AddObjectObserver((&mGame), mGame.mUseHintBuilding,
                                                GameObject_Deleting);
    }
}

// Does its work only while the inspect-help bit is set, and clears that bit once help was shown.
void KorvaneGameWorldDraw::UpdateInspectHelp(float dt) {
    if (!mGame.mStateBits.Test(kBitInspectHelp)) {
        return;
    }
    // Blocked help starts the wait over. The later returns leave the timer as it is, so looking
    // away or stepping back only pauses it.
    if (mGame.mHud == nullptr || mGame.mHud->notices->IsHelpBlocked()) {
        mInspectTimer = 0.0f;
        return;
    }
    GameObject* avatar = mGame.GetPlayerAvatar();
    GameObject* target = mGame.mInspectedObject;
    if (avatar == nullptr || target == nullptr || mGame.mClientObjects == nullptr) {
        return;
    }
    const auto empire = static_cast<int32_t>(target->GetEmpire());
    // A help mark overrides both exclusions; without one, vehicles and objects of a hostile empire
    // give no help.
    if (!mGame.mClientObjects->HasHelpMark(*target) &&
        (target->IsKindOf(ObjectClassId::Vehicle) ||
         (empire != GameObject::kNeutralEmpire && empire != mGame.GetPlayerEmpire()))) {
        return;
    }
    const float radius = target->GetUseRadius();
    const Vector3d offset = target->GetPosition() - avatar->GetPosition();
    // Compares squares to avoid a root. With a use radius of 5, a distance of 4 gives 16 against
    // 25 and counts as near, while exactly 5 does not.
    if (offset.Dot(offset) >= radius * radius) {
        return;
    }
    mInspectTimer += dt;
    GameProperties* properties = mGame.GetGameProperties();
    // Without loaded properties, the wait comes from a default-constructed GameProperties.
    const float wait = properties != nullptr ? properties->firstTimeHelpInspectTime
                                             : GameProperties().firstTimeHelpInspectTime;
    // The wait must be exceeded: with a wait of 2 and frames of 0.5, the fourth frame reaches 2.0
    // and the fifth triggers. If ShowInspectHelp returns false the bit stays set, and the next
    // frame that gets this far tries again.
    if (mInspectTimer > wait && mGame.mClientObjects->ShowInspectHelp(*avatar, *target)) {
        mGame.mStateBits.Clear(kBitInspectHelp);
    }
}

void KorvaneGameWorldDraw::DrawObjectOverlays(const Vector3d& camera, int32_t mode) {
    mGame.mNameDisplayMode = mode;
    if (mGame.mClientObjects != nullptr) {
        mGame.mClientObjects->Scene().DrawObjectOverlays(
            camera, mGame.mPlayerObject, mGame.mClientObjects->Scene().IsViewExternal());
    }
    // The show-physics switch: the session's own, or the console's
    // "showphysics".
    const bool showPhysics = mGame.mPhysicsDebugDraw || (ClientSettings::Get().stateFlags &
                                                         ClientSettings::kStateShowPhysics) != 0;
    if (showPhysics && mGame.mWorld != nullptr) {
        mGame.mWorld->DrawPhysicsDebug();
    }
}

void KorvaneGameWorldDraw::DrawNameTags() {
    GameObject* avatar = mGame.GetPlayerAvatar();
    // A full-screen page suppresses the tags.
    if (mGame.mHud != nullptr && avatar != nullptr && !mGame.mHud->windows->IsFullScreenPageUp()) {
        mGame.mHud->combat->DrawNameTags(*avatar, mGame.mNameDisplayMode);
    }
}
