#pragma once
#include <cstdint>
#include <memory>

#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"

namespace engine3d {

class Anim;
class LightSetup;
class MaterialFactory;
class PixelShader;
class RenderBucket;
class Texture;
class VertexShader;
class Video;
struct CustomMaterial;
struct MeshRenderEntry;
class SpriteTriList;
class TriList;
struct LightingProperties;
struct RenderState;
struct TextureStage;

enum class MaterialPipeline : int32_t { Opaque = 0, AlphaSort = 1, AlphaBlend = 2, Dynamesh = 3 };
enum class StageSourceKind : int32_t { Texture = 0, Animated = 1, Video = 2, None = 3 };

// One texture stage of a material.  The setup and the source kind are two
// fields here (one packed word in the record the data was made for).
struct MaterialStage {
    StringRef textureName;
    Texture* texture = nullptr;  // source of a Texture stage
    void* source = nullptr;      // the Anim of an animated stage, the Video of a video stage
    TextureStage* setup = nullptr;
    StageSourceKind kind = StageSourceKind::None;

    Texture* GetCurrentTexture(int stage, CustomMaterial* instance, int32_t offset) const;
    int32_t GetFrameCount() const;
    // The video of a video stage, else null.
    Video* GetVideo() const;
    // The animation of an animated stage (null when it wasn't found).
    Anim* GetAnim() const;
};

namespace matflag {
constexpr uint32_t kAnim1 = 0x2, kDatabase = 0x20, kVideo1 = 0x40, kUnbound = 0x400,
                   kDetailTiling = 0x800, kNoDownsample = 0x1000, kCombined = 0x2000,
                   kAnimOffset = 0x4000, kUIndex = 0x8000, kVIndex = 0x10000,
                   kGlobalLight = 0x20000, kExplicitLight = 0x40000, kShaded = 0x100000,
                   kNoShadows = 0x400000, kExplicitSort = 0x800000, kQueued = 0x1000000,
                   kRuleLight = 0x2000000, kListed = 0x4000000;
}

// How one kind of surface looks.  Owned by the material factory's map (or by
// the holder of a clone).
class Material {
public:
    static constexpr int kStages = 4;

    Material(MaterialFactory& factory, StringRef materialName);
    // A frame material of an animated texture: a copy of source whose stage 1
    // is the texture of the name.
    Material(MaterialFactory& factory, StringRef materialName, const Material& source);
    ~Material();
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    void ResetFromName();
    void InheritFromBase(const Material& base);
    void Finalize();
    void CopyFrom(const Material& source);
    LightSetup* GetLight();
    // Combined materials: the text before / after the first '+'.
    const char* GetBaseName() const;
    const char* GetDetailName() const;
    TextureStage* SetStageSetup(int stage, StringRef setupName);
    void SetStageSetupPointer(int stage, TextureStage* setup) { stages[stage].setup = setup; }
    void SetStageTexture(int stage, StringRef textureName);
    void SelectVariant();
    void TryVariant(const char* suffix);
    void PrimeTextures();
    void GetStageTextureSize(int stage, int& width, int& height) const;
    Material* ResolveAnimatedFrame(int stage, int frame, float rectangle[4]);
    void SetStageTextureTransform(int stage, const float matrix[16]);
    // The material drawn instead of this one (end of the variant chain).
    Material* Drawn();
    // The queue a section of this material goes to: the pipeline, after an
    // opaque material whose render state blends became alpha-sorted for
    // good; 1 (alpha-sorted) when the override blends.
    int32_t GetRenderClass(const CustomMaterial* override);
    // The same for the variant material when there is one.
    int32_t GetVariantRenderClass(const CustomMaterial* override);
    // The kind of surface, which decides whether mesh drawing skips it.
    int32_t GetKind() const { return surfaceType; }
    // The bucket of sections drawn through this material, made on first use.
    RenderBucket& GetRenderBucket();
    // True when such sections go through the bucket's sorted list (far to
    // near) under the override set.
    bool SortsBackToFront(const CustomMaterial* override);
    // A combined material (flag 0x2000) has an alternate name, the text
    // before its '+', and a second name, the text after it.
    bool HasAlternateName() const { return (flags & matflag::kCombined) != 0; }
    StringRef GetAlternateName() const;
    StringRef GetSecondName() const;
    // What the facade hands out for this material (type tag 10).
    E3DHandle GetHandle() const { return E3DHandle::Of(handle_); }

    MaterialFactory& factory;
    StringRef name;
    uint32_t flags = 0;
    MaterialPipeline pipeline = MaterialPipeline::Opaque;
    int32_t surfaceType = 0;
    RenderState* renderState = nullptr;
    LightingProperties* lighting = nullptr;
    MaterialStage stages[kStages];
    int32_t lastActiveStage = 0;
    int32_t sortKey = 0;
    int32_t animationOffset = 0;
    float tileRate = 0;
    VertexShader* vertexShader = nullptr;
    PixelShader* pixelShader = nullptr;
    StringRef detailName;
    Texture* detailTexture = nullptr;
    Material* variant = nullptr;
    StringRef explicitLightName;
    LightSetup* lightSetup = nullptr;
    int32_t vertexFormat = 2;
    void* userData = nullptr;
    TextureStage* detailStage = nullptr;
    // The mesh queue's bucket of this material: the queue frame it was last
    // filled in (-1 never) and its head entry.
    int32_t bucketFrame = -1;
    MeshRenderEntry* bucketHead = nullptr;
    // The material's quad batches, made on first use: world quads and
    // screen triangles.
    std::unique_ptr<SpriteTriList> spriteList;
    std::unique_ptr<TriList> screenList;
    std::unique_ptr<RenderBucket> renderBucket;

private:
    void MatchLightRules();

    EngineHandle handle_;
};

// The next automatic sort key (16..255, repeating), shared by all materials.
int32_t TakeAutomaticSortKey();

// Surface types by name (without case); 0 for a name not in the table.
int32_t SurfaceTypeFromName(const char* text);
const char* SurfaceTypeName(int32_t value);

}  // namespace engine3d
