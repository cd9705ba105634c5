#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/text/StringRef.h"
#include "game_engine/SwapPackage.h"
#include "game_engine/mesh/MeshFactory.h"
#include "game_engine/sequence/InfluencePool.h"
#include "game_engine/sequence/MeshSequenceBase.h"

namespace engine3d {

class AttachmentRuleFactory;
class DecalFactory;
class ShadowFactory;
class Engine3dGlobals;
class LODCurveFactory;
class MaterialFactory;
class MeshRender;
class MeshSequence;
class RenderCore;

// The engine services and per-frame values sequences read; any may be null.
struct MeshSequenceLinks {
    MeshFactory* meshes = nullptr;
    LODCurveFactory* curves = nullptr;
    AttachmentRuleFactory* rules = nullptr;
    MaterialFactory* materials = nullptr;
    MeshRender* meshRender = nullptr;
    RenderCore* core = nullptr;
    const Engine3dGlobals* options = nullptr;
    SwapPackageSource* swaps = nullptr;
    // Decals placed on instances, and shadows of the listed models.
    DecalFactory* decals = nullptr;
    ShadowFactory* shadows = nullptr;
};

// Makes and frees model instances: guids, the bases shared per model, the
// frees held back to the end of the frame, and the influence pool.
class MeshSequenceFactory : public MeshSystemReleaseListener {
public:
    explicit MeshSequenceFactory(const MeshSequenceLinks& links);
    ~MeshSequenceFactory();
    MeshSequenceFactory(const MeshSequenceFactory&) = delete;
    MeshSequenceFactory& operator=(const MeshSequenceFactory&) = delete;

    // The next engine guid (-1, -2, ...); null when the model can't be had.
    MeshSequence* CreateMeshSequence(StringRef name);
    // A guid of 0 takes the next engine guid; a live guid fails.
    MeshSequence* Create(int32_t guid, StringRef name);
    // Out of the guid map now, freed at the end of the frame.
    void ReleaseMeshSequence(MeshSequence* sequence);
    void EndFrame();
    MeshSequence* Find(int32_t guid) const;
    size_t GetLiveCount() const { return live_.size(); }
    size_t GetPendingFrees() const { return released_.size(); }
    // "%d\n" per live guid.
    std::string DebugListing() const;

    const MeshSequenceLinks& GetLinks() const { return links_; }
    void SetSwapPackageSource(SwapPackageSource* source) { links_.swaps = source; }
    void SetMarkFactories(DecalFactory* decals, ShadowFactory* shadows) {
        links_.decals = decals;
        links_.shadows = shadows;
    }
    InfluencePool& GetInfluencePool() { return pool_; }
    // The mesh system of the name went: the next instance of the name is
    // built on a base of the mesh system loaded then.  Instances still live
    // keep the base they were made on.
    void OnMeshSystemReleased(StringRef name) override;
    // The base new instances of the name are made on, null before the first.
    const MeshSequenceBase* FindBase(StringRef name) const;

    // Engine-wide values of the draw.
    int32_t frameCounter = 0;
    int32_t levelFloor = 0;
    bool drawFlag = true;
    bool animateOnDraw = true;
    // Far sequences counted up by this frame's draws.
    int32_t farAnimated = 0;
    // Bone evaluations so far.
    int64_t evaluations = 0;

private:
    MeshSequenceBase* FindOrBuildBase(StringRef name, MeshSystem* system);

    MeshSequenceLinks links_;
    InfluencePool pool_;
    std::map<StringRef, std::unique_ptr<MeshSequenceBase>> bases_;
    // Bases whose mesh system went, kept for the instances made on them.
    std::vector<std::unique_ptr<MeshSequenceBase>> retiredBases_;
    std::map<int32_t, std::unique_ptr<MeshSequence>> live_;
    std::vector<std::unique_ptr<MeshSequence>> released_;
    int32_t nextGuid_ = 0;
};

}  // namespace engine3d
