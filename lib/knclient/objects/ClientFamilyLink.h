#pragma once
#include "knclient/game/ClientObjectLink.h"

// The session's seam as the client classes of this library answer it: the
// base link's operations plus the rows a family answers for another
// object (the splash, the shuttle pads, a seat's battle frame).  The program installs
// it with KorvaneGame::SetClientObjects.
class ClientFamilyLink : public ClientObjectLink {
public:
    // The session's splash damage manager takes the splash.
    void ReportSplash(Projectile& projectile, const Vector3d& position, GameObject* hit,
                      uint32_t hitValue) override;

    // --- the weapons the soldier holds (ClientFamilyLinkWeapons.cpp) -------------
    float GetSecondRange(Weapon& weapon) override;

    // --- the buildings family (ClientFamilyLinkBuildings.cpp) ------------------
    // The building's display name and its name in the zone data.
    std::string GetBuildingLabel(GameObject& building, int32_t zone) override;

    // --- where a client vehicle answers for another object
    // (ClientFamilyLinkVehicles.cpp) ------------------------------------------------
    bool GetBattleFrameTarget(GameObject& controller, Vector3d& point) override;
    // The server's deploy states reach the client vehicle; without its client
    // half the shared vehicle keeps the state.
    void SetDeployState(GameObject& vehicle, uint32_t state, bool own) override;
    // A long-range shot's landing: the vehicles' ballistic trace.
    bool ComputeBallisticLanding(const Vector3d& start, const Vector3d& velocity,
                                 uint16_t shooterGuid, float fall, float seconds,
                                 Vector3d& landing) override;
    // --- the orbital shuttle pads (ClientFamilyLinkShuttlePad.cpp) -------------
    // The shuttle's times and state reach the pad it is docked on; the
    // countdown's offset catches the pad up.
    void SetShuttleTimes(GameObject& shuttle, float first, float second) override;
    int32_t GetShuttleState(GameObject& shuttle) override;
    void SetShuttleState(GameObject& shuttle, int32_t state) override;
    void StartShuttleCountdown(GameObject& shuttle, GameObject& pad, float seconds) override;
};
