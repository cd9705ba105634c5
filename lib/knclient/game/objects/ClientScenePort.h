#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/math/Vector3d.h"

class GameObject;
class Weapon;

// What the session asks of its client objects as a whole, about no one
// object: the camera and the first-person muzzle, the cone search, the
// overlays of the frame, the deploy checks, the ballistic trace and how far
// the near objects reach.  The program's link answers; without it every
// operation answers these defaults.
class ClientScenePort {
public:
    virtual ~ClientScenePort() = default;

    // Deployment of a deployable weapon's object: whether placing is allowed
    // at all now, whether the weapon places directly, and the check of this
    // placement with its deploy time in ms.
    virtual bool IsDeployPlacingAllowed() { return true; }
    virtual bool CheckDeployment(Weapon& weapon, uint32_t& deployMs) {
        (void)weapon, (void)deployMs;
        return false;
    }
    // Whether the camera looks from outside the player (third person).
    virtual bool IsViewExternal() { return false; }
    // The client objects' per-object overlays for the camera (the player's
    // own drawn only from outside), with the player's position step.
    virtual void DrawObjectOverlays(const Vector3d& camera, GameObject* player, bool thirdPerson) {
        (void)camera, (void)player, (void)thirdPerson;
    }
    // The camera's position and angles; false before there is a camera.
    virtual bool GetCameraPose(Vector3d& position, std::array<int32_t, 3>& angles) {
        (void)position, (void)angles;
        return false;
    }
    // The first-person weapon's muzzle; false without a first-person view.
    virtual bool GetFirstPersonMuzzle(Vector3d& position, std::array<int32_t, 3>& angles) {
        (void)position, (void)angles;
        return false;
    }
    // The client objects inside the cone (half-angle in degrees) of the pose.
    virtual void FindObjectsInCone(const Vector3d& position, const std::array<int32_t, 3>& angles,
                                   float angle, float range, std::vector<GameObject*>& out) {
        (void)position, (void)angles, (void)angle, (void)range, (void)out;
    }
    // Where a long-range shot comes down: the vehicles' ballistic routine
    // over the start, velocity, shooter, fall value and time; false when it
    // finds no landing.
    virtual bool ComputeBallisticLanding(const Vector3d& start, const Vector3d& velocity,
                                         uint16_t shooterGuid, float fall, float seconds,
                                         Vector3d& landing) {
        (void)start, (void)velocity, (void)shooterGuid, (void)fall, (void)seconds, (void)landing;
        return false;
    }
    // How far around the player the client objects count as near.
    virtual float GetNearRadius() { return 0.0f; }
};
