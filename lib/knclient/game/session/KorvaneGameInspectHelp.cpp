// What the scan and the frame tell the player about the things around him:
// the building a use hint speaks of, first-time help for what he looks at,
// and the overlays and name tags of the draw step.
#include <limits>
#include <vector>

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

void KorvaneGame::FindNearestHintBuilding() {
    // Watched while chosen, so a building going away between scans is
    // forgotten at once.
    if (mUseHintBuilding != nullptr && mObjectManager != nullptr) {
        mObjectManager->RemoveObjectObserver(this, mUseHintBuilding, GameObject_Deleting);
    }
    mUseHintBuilding = nullptr;
    GameObject* avatar = GetPlayerAvatar();
    if (avatar == nullptr || avatar->GetParent() != nullptr || mObjectManager == nullptr ||
        mClientObjects == nullptr) {
        return;
    }
    const GameObjectManager::TypeList* list = mObjectManager->GetTypeList(ObjectClassId::Building);
    if (list == nullptr) {
        return;
    }
    float nearest = std::numeric_limits<float>::max();
    // The scan only reads the list; the nearest is watched after it.
    for (GameObject* building : *list) {
        if (!mClientObjects->BuildingOf(*building).HasBuildingHint()) {
            continue;
        }
        const Vector3d offset = building->GetPosition() - avatar->GetPosition();
        const float d2 = offset.Dot(offset);
        if (d2 < nearest) {
            nearest = d2;
            mUseHintBuilding = building;
        }
    }
    if (mUseHintBuilding != nullptr) {
        mObjectManager->AddObjectObserver(this, mUseHintBuilding, GameObject_Deleting);
    }
}

void KorvaneGame::UpdateInspectHelp(float dt) {
    if (!mStateBits.Test(kBitInspectHelp)) {
        return;
    }
    if (mHud == nullptr || mHud->notices->IsHelpBlocked()) {
        mInspectTimer = 0.0f;
        return;
    }
    GameObject* avatar = GetPlayerAvatar();
    GameObject* target = mInspectedObject;
    if (avatar == nullptr || target == nullptr || mClientObjects == nullptr) {
        return;
    }
    const auto empire = static_cast<int32_t>(target->GetEmpire());
    if (!mClientObjects->HasHelpMark(*target) &&
        (target->IsKindOf(ObjectClassId::Vehicle) ||
         (empire != GameObject::kNeutralEmpire && empire != GetPlayerEmpire()))) {
        return;
    }
    const float radius = target->GetUseRadius();
    const Vector3d offset = target->GetPosition() - avatar->GetPosition();
    if (offset.Dot(offset) >= radius * radius) {
        return;
    }
    mInspectTimer += dt;
    GameProperties* properties = GetGameProperties();
    const float wait = properties != nullptr ? properties->firstTimeHelpInspectTime
                                             : GameProperties().firstTimeHelpInspectTime;
    if (mInspectTimer > wait && mClientObjects->ShowInspectHelp(*avatar, *target)) {
        mStateBits.Clear(kBitInspectHelp);
    }
}

void KorvaneGame::DrawObjectOverlays(const Vector3d& camera, int32_t mode) {
    mNameDisplayMode = mode;
    if (mClientObjects != nullptr) {
        mClientObjects->Scene().DrawObjectOverlays(camera, mPlayerObject,
                                                   mClientObjects->Scene().IsViewExternal());
    }
    if (mPhysicsDebugDraw && mWorld != nullptr) {
        mWorld->DrawPhysicsDebug();
    }
}

void KorvaneGame::DrawNameTags() {
    GameObject* avatar = GetPlayerAvatar();
    if (mHud != nullptr && avatar != nullptr && !mHud->windows->IsFullScreenPageUp()) {
        mHud->combat->DrawNameTags(*avatar, mNameDisplayMode);
    }
}
