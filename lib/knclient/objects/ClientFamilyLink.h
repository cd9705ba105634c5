#pragma once
#include "knclient/game/ClientObjectLink.h"

// The session's seam as the client classes of this library answer it: the
// base link's operations plus what the families own (the avatar's item
// sounds, its motion behaviours, the cloak display, the splash checks).  The program installs
// it with KorvaneGame::SetClientObjects.
class ClientFamilyLink : public ClientObjectLink {
public:
    void PlayItemDropSound(GameObject& avatar, GameObject& item) override;
    void PlayItemSound(GameObject& avatar, GameObject& item) override;
    void TakeLocalControl(GameObject& object) override;
    void ReleaseLocalControl(GameObject& object) override;
    void SetCloakDisplay(GameObject& object, bool hidden) override;
    // The session's splash damage manager takes the splash.
    void ReportSplash(Projectile& projectile, const Vector3d& position, GameObject* hit,
                      uint32_t hitValue) override;
};
