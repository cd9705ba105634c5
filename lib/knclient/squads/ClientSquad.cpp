/*
 * Ties a squad member record to the avatar whose database id equals the member's id, and answers
 * from stored values when there is none. Setting an id searches the avatars through LinkAvatar;
 * after that, notices from gGameObjectManager reach NotifyObjectChanged, which makes or drops the
 * link. CopyFrom saves the avatar's values whenever the link changes, so the getters still have an
 * answer afterwards. Colour and icon flash are separate state that does not depend on the avatar.
 */
#include "knclient/squads/ClientSquad.h"

#include <vector>

#include "core/math/Vector3d.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/AvatarMessages.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/registry/ObjectClassId.h"

ClientSquad::ClientSquad(SquadManager& manager, int32_t id) {
    SetManager(&manager, id);
}

namespace {
namespace FILE_LOCAL {

// current / maximum x 100; 0 when the maximum is 0, negative or not a number.
float Percent(float current, float maximum) {
    return maximum > 0.0f ? current / maximum * 100.0f : 0.0f;
}

}  // namespace FILE_LOCAL
}  // namespace

// Without a manager nothing is observed, and the member then gets an avatar only through
// LinkAvatar.
ClientSquadMember::ClientSquadMember() {
    // Soldiers appear, change id and go all over the world.
    if (gGameObjectManager != nullptr) {
        (void)gGameObjectManager->AddCodeObserver(this, Avatar_DatabaseIdChanged);
        (void)gGameObjectManager->AddCodeObserver(this, GameObject_Destroyed);
        (void)gGameObjectManager->AddCodeObserver(this, GameObject_Deleting);
    }
    UpdateColor();
}

void ClientSquadMember::SetCharacterId(uint32_t id) {
    if (id == GetCharacterId()) {
        return;
    }
    // The base must hold the new id first, because LinkAvatar searches by GetCharacterId().
    SquadMember::SetCharacterId(id);
    LinkAvatar();
}

bool ClientSquadMember::IsLive() const {
    return mAvatar != nullptr && !mAvatar->TestFlag(GameObject::kFlagDestroyed);
}

const std::u16string& ClientSquadMember::GetName() const {
    // Unlike the position, the name is still read from the avatar while it is destroyed but
    // linked.
    return mAvatar != nullptr ? mAvatar->GetNameText() : SquadMember::GetName();
}

bool ClientSquadMember::GetPosition(float xyz[3]) const {
    if (!IsLive()) {
        return SquadMember::GetPosition(xyz);
    }
    const Vector3d& at = mAvatar->GetPosition();
    xyz[0] = static_cast<float>(at.x);
    xyz[1] = static_cast<float>(at.y);
    xyz[2] = static_cast<float>(at.z);
    return true;
}

bool ClientSquadMember::GetPosition2D(float xy[2]) const {
    float xyz[3];
    (void)GetPosition(xyz);
    xy[0] = xyz[0];
    xy[1] = xyz[1];
    return true;
}

float ClientSquadMember::GetHealthPercent() const {
    // Only the player object's health is read live; for other avatars the stored percentage
    // answers, even while they are linked.
    if (mAvatar != nullptr && mAvatar->TestFlag(GameObject::kFlagPlayerObject)) {
        return FILE_LOCAL::Percent(mAvatar->GetHealth(), mAvatar->GetMaxHealth());
    }
    return SquadMember::GetHealthPercent();
}

float ClientSquadMember::GetArmourPercent() const {
    if (mAvatar != nullptr && mAvatar->TestFlag(GameObject::kFlagPlayerObject)) {
        return FILE_LOCAL::Percent(mAvatar->GetArmorIntegrity(), mAvatar->GetMaxArmorIntegrity());
    }
    return SquadMember::GetArmourPercent();
}

Avatar* ClientSquadMember::GetAvatar(bool skipFlagged) const {
    return skipFlagged && !IsLive() ? nullptr : mAvatar;
}

void ClientSquadMember::CopyFrom(const Avatar& avatar) {
    SetName(avatar.GetNameText());
    SetHealthPercent(FILE_LOCAL::Percent(avatar.GetHealth(), avatar.GetMaxHealth()));
    SetArmourPercent(
        FILE_LOCAL::Percent(avatar.GetArmorIntegrity(), avatar.GetMaxArmorIntegrity()));
    const Vector3d& at = avatar.GetPosition();
    const float xyz[3] = {static_cast<float>(at.x), static_cast<float>(at.y),
                          static_cast<float>(at.z)};
    SetPosition(xyz);
}

void ClientSquadMember::LinkAvatar() {
    Avatar* found = nullptr;
    // Id 0 means no character, so it never matches an avatar and drops the present link.
    if (gGameObjectManager != nullptr && GetCharacterId() != 0) {
        std::vector<GameObject*> avatars;
        gGameObjectManager->GetObjectsOfType(static_cast<uint32_t>(ObjectClassId::Avatar), avatars);
        for (GameObject* object : avatars) {
            auto* avatar = As<Avatar>(object);
            if (avatar != nullptr && avatar->GetDatabaseId() == GetCharacterId()) {
                found = avatar;
                break;
            }
        }
    }
    if (found == mAvatar) {
        return;
    }
    // When the search finds nothing, the old avatar is copied one last time before its pointer is
    // replaced.
    if (const Avatar* source = found != nullptr ? found : mAvatar) {
        CopyFrom(*source);
    }
    mAvatar = found;
}

void ClientSquadMember::NotifyObjectChanged(GameObjectMessage* message) {
    auto* avatar = message != nullptr ? As<Avatar>(message->mSubject) : nullptr;
    if (avatar == nullptr) {
        return;
    }
    switch (message->mCode) {
        case GameObject_Destroyed:
            if (avatar == mAvatar) {
                // The link stays after destruction, but IsLive() turns false, so the position now
                // comes from the values saved here.
                CopyFrom(*avatar);
            }
            break;
        case GameObject_Deleting:
            if (avatar == mAvatar) {
                // Last chance to read the avatar: the pointer must not outlive this notice.
                CopyFrom(*avatar);
                mAvatar = nullptr;
            }
            break;
        case Avatar_DatabaseIdChanged: {
            const uint32_t before =
                static_cast<AvatarDatabaseIdChangedMessage*>(message)->GetValue();
            const uint32_t now = avatar->GetDatabaseId();
            // The message carries the former id, the avatar the new one. For member 500, an avatar
            // going from 0 to 500 is linked if none is yet; the linked one going from 500 to 0 is
            // copied and dropped.
            if (before == now || GetCharacterId() == 0) {
                break;
            }
            if (now != GetCharacterId() && avatar == mAvatar) {
                CopyFrom(*avatar);
                mAvatar = nullptr;
            } else if (now == GetCharacterId() && mAvatar == nullptr) {
                CopyFrom(*avatar);
                mAvatar = avatar;
            }
            break;
        }
        default:
            break;
    }
}

uint32_t ClientSquadMember::SquadColor(int32_t platoonPosition) {
    switch (platoonPosition) {
        case 1:
            return 0xFF9640FFu;
        case 2:
            return 0xFFFF8200u;
        default:
            return 0xFFFFDC00u;
    }
}

void ClientSquadMember::UpdateColor() {
    // The colour is stored, not computed on reading, so this must run again after the platoon
    // position changes.
    mColor = SquadColor(IsInPlatoon() ? GetPlatoonPosition() : 0);
}

void ClientSquadMember::FlashIcon() {
    SetClientFlag(kFlagFlashing, true);
    // A call during a flash starts the count over and still adds to mFlashesStarted.
    mFlashCount = kFlashSteps;
    ++mFlashesStarted;
}

void ClientSquadMember::StepFlash() {
    if ((mClientFlags & kFlagFlashing) == 0) {
        return;
    }
    // From 10, nine steps leave 1 and the tenth clears the flag, which makes a flash last 2
    // seconds.
    if (--mFlashCount <= 0) {
        mFlashCount = 0;
        SetClientFlag(kFlagFlashing, false);
    }
}
