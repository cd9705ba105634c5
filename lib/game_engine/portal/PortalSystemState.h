#pragma once
#include <cstdint>
#include <memory>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/materials/LightSetup.h"
#include "game_engine/mesh/MeshState.h"

namespace engine3d {

class LODCurve;
class LightFactory;
class MeshRender;
class RenderCore;

// What a placement's states ask of its portal system: the counts of the
// three state arrays and the binding of each array to the items.
class PortalStateBinder {
public:
    virtual ~PortalStateBinder() = default;
    virtual StringRef GetStateName() const = 0;
    virtual int32_t GetItemCount() const = 0;
    // The root object and its sub-objects (the exterior and the regions).
    virtual int32_t GetObjectStateCount() const = 0;
    // The entries of the item list (placed items).
    virtual int32_t GetListedCount() const = 0;
    virtual void BindItemStates(MeshState* states, MeshStateOwner* owner) = 0;
    virtual void BindObjectStates(MeshState* states, MeshStateOwner* owner) = 0;
    virtual void BindListedStates(MeshState* states, MeshStateOwner* owner) = 0;
    // The portal system's part of a release.
    virtual void ReleaseStates() = 0;
};

// Called once per listed mesh state by ForEachState.
class E3D_MeshStateInterface {
public:
    virtual ~E3D_MeshStateInterface() = default;
    virtual void OnMeshState(E3DHandle state) = 0;
};

// Where interior lighting finds its setups and its clock.
struct InteriorLightLinks {
    LightFactory* lights = nullptr;
    RenderCore* core = nullptr;
    MeshRender* queue = nullptr;
};

// All mesh states of one placement of a mesh system with a portal system,
// with the placement's interior lighting and detail cache.
class PortalSystemState {
public:
    static constexpr uint32_t kFadeForward = 0x2, kFadeBack = 0x1;

    PortalSystemState(PortalStateBinder& system, MeshStateOwner* owner,
                      const InteriorLightLinks& links = {});
    ~PortalSystemState();
    PortalSystemState(const PortalSystemState&) = delete;
    PortalSystemState& operator=(const PortalSystemState&) = delete;

    // State i of an array, null outside it.
    MeshState* GetItemState(int32_t i) const;
    MeshState* GetObjectState(int32_t i) const;
    // Makes the listed states on first use.
    MeshState* GetListedState(int32_t i);
    int32_t GetItemStateCount() const { return itemCount_; }
    int32_t GetObjectStateCount() const { return objectCount_; }
    int32_t GetListedStateCount() const { return listedCount_; }
    MeshState* GetItemStates() const { return items_.get(); }

    void ForEachState(E3D_MeshStateInterface& callback);
    MeshState* FindNearestState(StringRef itemName, const Vector3d& point, int32_t& id,
                                float& bestDistanceSquared, Vector3d& position, int32_t angles[3]);

    // Scope fan-outs: the scope-9 form on every object state, then every
    // item state; with a group other than -1 only states whose item has it.
    bool FadeInKey(StringRef key, float time, int32_t group);
    bool FadeOutKey(StringRef key, float time, int32_t group);
    bool ToggleKey(StringRef key, float time, int32_t group);
    bool TriggerAnimation(StringRef name, int32_t group);
    bool StopAnimation(StringRef name, int32_t group);
    bool PlayKey(StringRef name, int32_t group);

    bool SetInteriorLighting(StringRef lightName, float time);
    // Advances the fade and installs the setup in effect in the mesh queue;
    // false with none in effect.
    bool UpdateLighting();
    void Release();

    StringRef GetName() const { return name_; }
    uint32_t GetLightFlags() const { return lightFlags_; }
    LightSetup* GetCurrentLighting() const { return currentLighting_; }
    LightSetup* GetNewSetup() const { return newSetup_; }
    LightSetup* GetPreviousSetup() const { return previousSetup_; }
    MeshStateOwner* GetOwner() const { return owner_; }

    // The name portal drawing uses.
    bool BeginDraw() { return UpdateLighting(); }

    // The placement's detail cache (portal drawing).
    float distanceScale = 1.0f;
    int32_t cachedLevel = 0;
    int32_t cachedEpoch = -1;
    LODCurve* lodCurve = nullptr;

private:
    template <typename Op>
    bool FanOut(int32_t group, Op&& op);
    LightSetup* FindSetup(StringRef name) const;
    float Now() const;

    PortalStateBinder* system_;
    MeshStateOwner* owner_;
    InteriorLightLinks links_;
    uint32_t lightFlags_ = 0;
    StringRef name_;
    LightSetup* currentLighting_ = nullptr;
    // The queue reads the setup in effect through this word.
    LightRecord* queueLight_ = nullptr;
    bool queueInstalled_ = false;
    std::unique_ptr<MeshState[]> items_;
    std::unique_ptr<MeshState[]> objects_;
    std::unique_ptr<MeshState[]> listed_;
    int32_t objectCount_ = 0, itemCount_ = 0, listedCount_ = 0;
    bool listedMade_ = false;
    LightSetup blended_;
    LightSetup* newSetup_ = nullptr;
    LightSetup* previousSetup_ = nullptr;
    float fadeStart_ = 0, fadeDuration_ = 0;
};

}  // namespace engine3d
