#pragma once
#include <cstdint>
#include <memory>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"

class ClientCollisionZone;
class ClientGameObject;
class DeferredCommandQueue;
class GameObject;
class MountZone;

// What the three client mount zone kinds add to their shared zones alike:
// two highlight effects of the owning vehicle's first effect package, one
// shown while the zone can be used (`effect`) and one while it cannot
// (`effect_na`), and the small collision probe that finds the ground under
// the zone for them.  The vehicle decides what to show each frame.
class ClientMountZoneHighlight {
public:
    static constexpr float kFadeSeconds = 0.1f;

    ClientMountZoneHighlight();
    // Releases a probe that is still there.
    virtual ~ClientMountZoneHighlight();
    ClientMountZoneHighlight(const ClientMountZoneHighlight&) = delete;
    ClientMountZoneHighlight& operator=(const ClientMountZoneHighlight&) = delete;

    // The client part of a shared zone of any of the three kinds; null for
    // other zones.
    static ClientMountZoneHighlight* Of(MountZone* zone);

    // The owner's client object, once it has one (the vehicle makes its zones
    // before its client object exists).
    ClientGameObject* GetOwnerClient() const;

    // Looks the effect names up in the owner's first effect package; the
    // seat zone forgets both indexes first, the others only the first.
    void ResolveEffects(StringRef effect, StringRef effectNa, bool resetBoth);

    // Made on first use with the region (-0.2, -0.2, -2.0)..(0.2, 0.2, 1.0).
    ClientCollisionZone* GetHighlightProbe();
    void ReleaseHighlightProbe();
    bool HasHighlightProbe() const { return mProbe != nullptr; }

    void ShowAvailableEffect() { Fade(mAvailableIndex, mAvailableShown, true); }
    void HideAvailableEffect() { Fade(mAvailableIndex, mAvailableShown, false); }
    void ShowUnavailableEffect() { Fade(mUnavailableIndex, mUnavailableShown, true); }
    void HideUnavailableEffect() { Fade(mUnavailableIndex, mUnavailableShown, false); }

    // Lays the shown marker (the available one first, else the blocked one)
    // on the ground under `at`, 0.05 above it, turned to the yaw.  The probe
    // looks for the ground again only when the spot moved more than 0.1 on an
    // axis or the yaw changed.
    void PlaceShownEffect(const Vector3d& at, int32_t yaw);

    int32_t GetAvailableIndex() const { return mAvailableIndex; }
    int32_t GetUnavailableIndex() const { return mUnavailableIndex; }
    bool IsAvailableShown() const { return mAvailableShown; }
    bool IsUnavailableShown() const { return mUnavailableShown; }

protected:
    void SetOwnerObject(GameObject* owner) { mOwner = owner; }

private:
    void Fade(int32_t index, bool& shown, bool show);
    engine3d::E3DHandle OwnerPackage() const;
    DeferredCommandQueue* OwnerQueue() const;

    GameObject* mOwner = nullptr;
    std::unique_ptr<ClientCollisionZone> mProbe;
    int32_t mAvailableIndex = -1;
    int32_t mUnavailableIndex = -1;
    // The yaw the probe last looked at the ground for.
    int32_t mProbeYaw = 0;
    bool mUnavailableShown = false;
    bool mAvailableShown = false;
};
