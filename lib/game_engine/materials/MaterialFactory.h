#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/engine3d/CommandParser.h"
#include "core/text/StringRef.h"
#include "game_engine/PrefetchQueue.h"
#include "game_engine/materials/Material.h"
#include "game_engine/render/RenderSeams.h"

namespace platform::device {
class Device;
class ShaderRuntime;
}  // namespace platform::device

namespace engine3d {

class AnimFactory;
class AsciiDatabase;
class E3D_FileServices;
class LightFactory;
class LightingPropertiesFactory;
class RenderCore;
class RenderStateFactory;
class ShaderFactory;
class TextureSource;
class TextureStageFactory;
class Video;
class VideoFactory;
class VideoServices;

// What the material factory reaches outside itself; every link may be null.
struct MaterialLinks {
    RenderCore* core = nullptr;
    MeshRenderList* meshList = nullptr;  // render mode and terrain pass
    TextureSource* textures = nullptr;
    LightFactory* lights = nullptr;
    platform::device::ShaderRuntime* shaders = nullptr;
    E3D_FileServices* files = nullptr;
    VideoServices* video = nullptr;  // the application's decoder
    std::string contentRoot = ".";   // where video files are found
};

// Owns every material by name ("materials" database, mat_begin ... mat_end,
// else defaults derived from the name), the stage, render-state, lighting and
// shader factories, and binds materials to the device.
class MaterialFactory : public CommandParserInterface,
                        public MaterialBinder,
                        public MaterialPriming {
public:
    explicit MaterialFactory(const MaterialLinks& links);
    ~MaterialFactory() override;

    // The published instance (null when none exists).
    static MaterialFactory* Instance();

    void InitSubFactories();
    void HandleToken(int id, int count, const char* const* tokens) override;

    // Never null.
    Material* LocateMaterial(StringRef name) override;
    bool MaterialExists(StringRef name);
    Material* FindBaseMaterial(StringRef name);
    bool RemoveMaterial(StringRef name);
    // A copy outside the map; its holder frees it.
    std::unique_ptr<Material> CloneMaterial(StringRef name, void* userData);
    Material* CreateMaterialFromTexture(StringRef name, Texture* texture);
    void ListMaterials(const char* prefix, std::vector<StringRef>& names);
    void ReloadTextures();
    Texture* FindTexture(StringRef name);
    bool SetTextureSuffixSwap(StringRef from, StringRef to);
    void ClearTextureSuffixSwap() { swapActive_ = false; }
    void AddLightRule(StringRef pattern, StringRef lightName);
    void ClearLightRules() { lightRules_.clear(); }
    LightSetup* FindLightRule(StringRef name, bool& found);
    // A material without a light of its own, or whose light came from a rule,
    // takes the light of the first rule its name matches (or drops the rule's).
    void ApplyLightRule(Material& m);
    void RefreshCombinedMaterials(Material* material);
    // Video services of the material factory's video factory.
    Video* FindVideo(StringRef name);
    bool StopVideo(StringRef materialName);
    bool IsVideoFinished(StringRef materialName);
    StringRef GetVideoName(StringRef materialName);
    Texture* CreateTexture(const char* prefix, int width, int height);
    bool ReleaseTexture(StringRef name);
    // A record of this name in the database (loaded into the map when so).
    bool LoadFromDatabase(StringRef name);
    // The map entry or null; nothing is loaded or made.
    Material* Lookup(StringRef name) const;

    // Binding (the render core's binder).
    const RenderState* ApplyMaterial(Material* material, platform::device::Device* device,
                                     CustomMaterial* instance);
    const RenderState* ApplyMaterial(Material* material) override;
    const RenderState* ApplyInstanceMaterial(Material* material, CustomMaterial* custom) override;
    void ClearBindings() override;
    void InvalidateBindings() override;
    uint32_t GetFlags(Material* material) const override;
    LightRecord* GetLight(Material* material) const override;
    bool IsAlphaSorted(Material* material) override;
    bool ApplyVertexShader(Material* material) override;
    uint32_t GetOwnFlags(Material* material) const override;
    void ApplyRenderMode();

    // Priming (the prefetch queue's side of materials): the queued mark is
    // material flag 0x1000000, cleared again by Material::PrimeTextures.
    bool IsQueued(Material* material) const override;
    void MarkQueued(Material* material) override;
    void PrimeTextures(Material* material) override;
    int GetRenderMode() const;
    int GetActiveStageCount() const { return activeStages_; }

    TextureStageFactory& GetTextureStageFactory() { return *stages_; }
    RenderStateFactory& GetRenderStateFactory() { return *renderStates_; }
    LightingPropertiesFactory& GetLightingPropertiesFactory() { return *lighting_; }
    ShaderFactory& GetShaderFactory() { return *shaders_; }
    VideoFactory& GetVideoFactory() { return *videos_; }
    AnimFactory& GetAnimFactory() { return *anims_; }
    TextureSource& GetTextures() { return *links_.textures; }
    LightFactory* GetLightFactory() const { return links_.lights; }
    const MaterialLinks& GetLinks() const { return links_; }
    size_t GetMaterialCount() const { return materials_.size(); }
    double GetVersion() const { return version_; }

private:
    AsciiDatabase& Database();
    Material* Begin(StringRef name);
    void End();
    void SetStageCommand(int stage, const char* word);

    MaterialLinks links_;
    Material* current_ = nullptr;
    std::map<StringRef, std::unique_ptr<Material>> materials_;
    double version_ = 0;
    std::unique_ptr<VideoFactory> videos_;
    std::unique_ptr<ShaderFactory> shaders_;
    std::unique_ptr<TextureStageFactory> stages_;
    std::unique_ptr<RenderStateFactory> renderStates_;
    std::unique_ptr<LightingPropertiesFactory> lighting_;
    std::unique_ptr<AnimFactory> anims_;
    std::unique_ptr<AsciiDatabase> database_;
    bool swapActive_ = false;
    StringRef swapFrom_, swapTo_;
    struct LightRule {
        StringRef pattern, lightName;
        LightSetup* setup;
    };
    std::vector<LightRule> lightRules_;

    // Bound-state caches of the drawing thread.
    std::array<Texture*, 4> boundTextures_{};
    std::array<TextureStage*, 4> boundStages_{};
    const LightingProperties* boundLighting_ = nullptr;
    int activeStages_ = 4;
    // The texture source's release count the bound textures were bound at.
    uint32_t seenReleases_ = 0;
    bool detailFadeLooked_ = false, warpLooked_ = false;
    TextureStage* detailFade_ = nullptr;
    Texture* warpGradient_ = nullptr;
};

}  // namespace engine3d
