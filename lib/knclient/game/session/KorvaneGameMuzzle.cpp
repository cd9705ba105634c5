// Where the player's and the other holders' shots leave their weapons.
#include <array>

#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/ClientScenePort.h"
#include "knclient/game/objects/WeaponPort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/game/view/KorvaneFirstPerson.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/weapons/Weapon.h"

bool KorvaneGameFire::GetMuzzle(Weapon& weapon, Vector3d& point, std::array<int32_t, 3>& angles,
                                int32_t& barrel) {
    barrel = 0;
    if (mGame.mClientObjects == nullptr) {
        return false;
    }
    // Seen from inside, the player's own shots leave the weapon drawn in
    // front of the camera, not the one on the third-person model.
    if (mGame.Shots().IsPlayersWeapon(&weapon) && !mGame.mClientObjects->Scene().IsViewExternal() &&
        weapon.GetRootParent() == mGame.mPlayerObject) {
        return GetFirstPersonMuzzle(point, angles);
    }
    barrel = mGame.mClientObjects->WeaponOf(weapon).TakeMuzzleBarrel();
    return mGame.mClientObjects->WeaponOf(weapon).GetBarrelMuzzlePose(barrel, point, angles);
}

bool KorvaneGameFire::GetFirstPersonMuzzle(Vector3d& point, std::array<int32_t, 3>& angles) {
    if (mGame.mFirstPerson != nullptr && mGame.mFirstPerson->GetMuzzlePose(point, angles)) {
        return true;
    }
    return mGame.mClientObjects != nullptr &&
           mGame.mClientObjects->Scene().GetFirstPersonMuzzle(point, angles);
}
