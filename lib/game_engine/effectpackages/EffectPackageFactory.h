#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/engine3d/CommandParser.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/SwapPackage.h"
#include "game_engine/effectpackages/EffectPackage.h"
#include "game_engine/effectpackages/EffectPackageRecord.h"

struct Matrix;

namespace engine3d {

class AsciiDatabase;
class EffectActionReceiver;
class EffectFactory;
class MeshSequence;
class RenderCore;
class Skeleton;

// The "epackage" definitions, every live effect package, and the frame's
// update of the packages that were drawn.
class EffectPackageFactory : public CommandParserInterface {
public:
    // Ids of the package commands.
    enum Command : int {
        kBegin = 0,
        kEffect = 1,
        kEnd = 2,
        kSwapBegin = 3,
        kSwapMaterial = 4,
        kHidden = 5,
        kSwapLighting = 6,
        kSwapEnd = 7,
        kLod = 8,
    };

    // Either may be null: without effects no package starts one, without a
    // render core the eye is the origin and the frame count 0.
    explicit EffectPackageFactory(EffectFactory* effects = nullptr, RenderCore* core = nullptr);
    ~EffectPackageFactory() override;

    void SetEffectFactory(EffectFactory* effects) { effects_ = effects; }
    // The effect factory is going: every kept instance goes back to it now,
    // and the packages live on without effects.
    void DropEffectFactory();
    EffectFactory* GetEffectFactory() const { return effects_; }
    void SetRenderCore(RenderCore* core) { core_ = core; }

    void HandleToken(int id, int count, const char* const* tokens) override;

    // The definition, loaded from the database on a miss; null when none.
    EffectPackageRecord* LocatePackage(StringRef name);
    void LoadPackageRecord(StringRef name);
    SwapPackage* FindSwapPackage(StringRef package, StringRef swap);

    // Null for an unknown name.
    EffectPackage* CreatePackage(MeshSequence* sequence, StringRef name,
                                 EffectActionReceiver* object);
    // Controls placed at the named bones of the skeleton under the world
    // matrix (a name the skeleton lacks, or bone 0, takes the matrix itself).
    EffectPackage* CreatePlacedPackage(const Skeleton* bones, StringRef name, const Matrix* world,
                                       EffectActionReceiver* object);
    EffectPackage* CreateEmbeddedPackage(EffectActionReceiver* object);
    // Destroys a live package (nothing for one the factory does not hold).
    void ReleasePackage(EffectPackage* package);
    // The live package of the id, or null.
    EffectPackage* Find(int32_t id) const;
    size_t GetLiveCount() const { return live_.size(); }

    // The distance fade, then the package joins this frame's update unless
    // it is beyond its far distance.
    void QueueForUpdate(EffectPackage* package);
    // Updates the queued packages once each and empties the queue.
    void Update(const Vector3d& camera, float dt);
    const std::vector<EffectPackage*>& GetUpdateList() const { return updates_; }

    // The swap packages of the definitions as the mesh code reads them.
    SwapPackageSource& GetSwapSource() { return swapSource_; }

private:
    class SwapSource : public SwapPackageSource {
    public:
        explicit SwapSource(EffectPackageFactory& owner) : owner_(owner) {}
        const std::vector<SwapPackageEntry>* FindSwapPackage(StringRef model,
                                                             StringRef package) override;

    private:
        EffectPackageFactory& owner_;
    };

    EffectPackage* Make(StringRef name, MeshSequence* sequence, EffectActionReceiver* object,
                        EffectPackageRecord* record);
    SwapPackage* OpenSwap() const;

    EffectFactory* effects_;
    RenderCore* core_;
    std::map<int32_t, std::unique_ptr<EffectPackage>> live_;
    std::vector<EffectPackage*> updates_;
    std::map<StringRef, std::unique_ptr<EffectPackageRecord>> records_;
    EffectPackageRecord* defining_ = nullptr;
    std::unique_ptr<AsciiDatabase> database_;
    // Ids run -1, -2, ... and are never given twice.
    int32_t nextId_ = -1;
    SwapSource swapSource_{*this};
};

}  // namespace engine3d
