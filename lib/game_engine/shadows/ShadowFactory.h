#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/engine3d/CommandParser.h"
#include "core/text/StringRef.h"
#include "game_engine/mesh/MeshLinks.h"
#include "game_engine/render/RenderSeams.h"
#include "game_engine/shadows/Shadow.h"

namespace engine3d {

class Engine3dGlobals;
class MaterialFactory;
class MeshSequence;
class PrefetchQueue;
class RenderCore;
class TextureFactory;
class Universe;

struct ShadowLinks {
    RenderCore* core = nullptr;
    MaterialFactory* materials = nullptr;
    TextureFactory* textures = nullptr;
    Universe* universe = nullptr;
    const Engine3dGlobals* options = nullptr;
    PrefetchQueue* prefetch = nullptr;
    PerformanceMonitorLink* monitor = nullptr;
};

// The shadow database ("shadows.lst"), the shadows of model instances, the
// frame's shadow draw and, after the scene, the silhouettes of the
// render-to-texture casters.  The same script fills the four name maps the
// mesh-system code reads.
class ShadowFactory : public CommandParserInterface, public AfterScenePass, public MeshNameMaps {
public:
    static constexpr int kListSize = 256;
    static constexpr int kShadowTimer = 1;  // "ShadowsCPU"
    static constexpr int32_t kModeOff = 0, kModeRenderToTexture = 4;
    static constexpr int32_t kTargetKind = 27;  // 256 x 256
    // The largest box diagonal (squared) a shadow may have on an underground map.
    static constexpr float kUndergroundDiagonalSquared = 9.0f;

    explicit ShadowFactory(const ShadowLinks& links);
    ~ShadowFactory() override;
    ShadowFactory(const ShadowFactory&) = delete;
    ShadowFactory& operator=(const ShadowFactory&) = delete;

    // Runs "shadows.lst" through the engine parser; false when unread.
    bool LoadDatabase();
    void HandleToken(int id, int count, const char* const* tokens) override;

    // Null when the model has no package (or may not cast here).
    std::unique_ptr<Shadow> CreateShadow(MeshSequence& sequence);
    // Out of both lists, then destroyed (with its render target).
    void ReleaseShadow(std::unique_ptr<Shadow> shadow);
    void QueueShadow(Shadow& shadow);
    void Draw();
    // After the device's end of scene; false when nothing was listed.
    bool RenderSilhouettes();
    void Run() override { (void)RenderSilhouettes(); }

    void SetShadowMode(int32_t mode) { mode_ = mode; }
    int32_t GetShadowMode() const { return mode_; }
    const ShadowPackage* FindPackage(StringRef name) const;
    // The name maps; the null name when absent.
    StringRef FindCoarse(StringRef name) const override { return Find(coarse_, name); }
    StringRef FindAllCoarse(StringRef name) const override { return Find(allCoarse_, name); }
    StringRef FindNoCoarse(StringRef name) const override { return Find(noCoarse_, name); }
    StringRef FindFacade(StringRef name) const override { return Find(facade_, name); }

    const ShadowLinks& GetLinks() const { return links_; }
    ShadowLinks& GetLinks() { return links_; }
    int32_t GetDrawCount() const { return drawCount_; }
    int32_t GetSilhouetteCount() const { return silhouetteCount_; }
    bool IsUnderground() const;

private:
    static StringRef Find(const std::map<StringRef, StringRef>& map, StringRef name);
    Material* BlackMaterial();

    ShadowLinks links_;
    std::map<StringRef, std::unique_ptr<ShadowPackage>> packages_;
    ShadowPackage* current_ = nullptr;
    std::vector<Shadow*> draw_ = std::vector<Shadow*>(kListSize, nullptr);
    int32_t drawCount_ = 0;
    std::vector<Shadow*> silhouettes_ = std::vector<Shadow*>(kListSize, nullptr);
    int32_t silhouetteCount_ = 0;
    std::map<StringRef, StringRef> coarse_, allCoarse_, noCoarse_, facade_;
    int32_t mode_ = 1;
    Material* black_ = nullptr;
};

}  // namespace engine3d
