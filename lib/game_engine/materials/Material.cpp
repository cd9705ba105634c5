/*
 * Builds a material from its name and answers what to draw with it. ResetFromName picks textures,
 * stage setups and light from the parts of the name, and a name with '+' also takes over the looks
 * of its base material. Finalize then derives the last active stage, the alpha pipeline and the
 * shadow flag from the setups, render state and surface type, so it has to run after those are
 * set. SelectVariant links a material made for the factory's render mode, and Drawn follows these
 * links. Textures, setups and variants are plain pointers obtained through the factory, while
 * buckets belong to the material.
 */
#include "game_engine/materials/Material.h"

#include <strings.h>

#include <cctype>
#include <cstring>
#include <string>

#include "game_engine/animation/AnimFactory.h"
#include "game_engine/materials/CustomMaterial.h"
#include "game_engine/materials/LightSetup.h"
#include "game_engine/materials/LightingProperties.h"
#include "game_engine/materials/MaterialFactory.h"
#include "game_engine/render/RenderBucket.h"
#include "game_engine/render/RenderStateFactory.h"
#include "game_engine/render/ScreenBatches.h"
#include "game_engine/render/SpriteBatches.h"
#include "game_engine/textures/TextureSource.h"
#include "game_engine/textures/TextureStageFactory.h"
#include "game_engine/textures/Video.h"

namespace engine3d {

namespace {

// The index of a name is its surface type number, so the order is fixed: kNoShadowSurfaces and the
// value 1 set in ResetFromName refer to positions here. Inserting a name in the middle would shift
// them.
constexpr const char* kSurfaceTypes[] = {"default",
                                         "terrain",
                                         "building",
                                         "terminal",
                                         "door",
                                         "grate",
                                         "panel",
                                         "floor",
                                         "wall",
                                         "glass",
                                         "bridge",
                                         "object",
                                         "effect",
                                         "shifter",
                                         "sky",
                                         "soldier",
                                         "vehicle",
                                         "tree",
                                         "leaves",
                                         "rock",
                                         "water",
                                         "ui",
                                         "detail",
                                         "duv",
                                         "cubemap",
                                         "groundcover",
                                         "warpgate",
                                         "weapon",
                                         "sign",
                                         "decal",
                                         "shadow",
                                         "bump",
                                         "metal",
                                         "concrete",
                                         "wheel",
                                         "no_decals",
                                         "generator",
                                         "landing_zone",
                                         "warpgate_dome",
                                         "shoreline",
                                         "dirt",
                                         "grass",
                                         "lava",
                                         "snow",
                                         "sand",
                                         "nodraw",
                                         "nodraw_nocollide",
                                         "nocollide",
                                         "AMS_Spawn_Tube_Door",
                                         "ice",
                                         "force_dome",
                                         "force_field"};
constexpr int32_t kSurfaceTypeCount = int32_t(sizeof kSurfaceTypes / sizeof kSurfaceTypes[0]);
static_assert(kSurfaceTypeCount == 52);

// Surface types that receive no shadows.
constexpr int32_t kNoShadowSurfaces[] = {3, 4, 6, 17, 35, 36, 37, 38, 39, 45, 46, 50, 51};

// The automatic sort keys: 16..255 over and over, shared by all materials.
int32_t gNextSortKey = 16;

}  // namespace

// Hands out the current key before stepping on: after 255 comes 16 again, so 240 materials in a
// row get different keys and the next one shares a key with the first.
int32_t TakeAutomaticSortKey() {
    const int32_t key = gNextSortKey;
    if (++gNextSortKey == 256) {
        gNextSortKey = 16;
    }
    return key;
}

namespace {

// A text shorter than the prefix fails at its terminator, so the caller needs no length check.
bool StartsNoCase(const char* text, const char* prefix) {
    return strncasecmp(text, prefix, std::strlen(prefix)) == 0;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// "map" and two digits.
bool IsMaterialMapName(const char* text) {
    // The tests run left to right: text[3] is read only after "map" matched and text[4] only after
    // a digit, so a short name is never read past its terminator.
    return StartsNoCase(text, "map") && IsDigit(text[3]) && IsDigit(text[4]);
}

bool EndsNoCase(const std::string& text, const char* suffix) {
    const size_t n = std::strlen(suffix);
    return text.size() >= n && strcasecmp(text.c_str() + text.size() - n, suffix) == 0;
}

// The names the data uses for "no own setup here".
bool IsPlaceholderSetup(const TextureStage* setup) {
    // Null does not count as a placeholder, which is why SetStageTextureTransform tests for it
    // separately.
    if (setup == nullptr) {
        return false;
    }
    static const StringRef kNames[] = {"default0", "disable1", "disable2", "disable3", "disable4"};
    for (StringRef n : kNames) {
        if (setup->name == n) {
            return true;
        }
    }
    return false;
}

// Differs from IsPlaceholderSetup in leaving out "default0": such a stage has no setup of its own
// but is still drawn, so Finalize must count it as active.
bool IsDisabledSetup(const TextureStage* setup) {
    static const StringRef kNames[] = {"disable1", "disable2", "disable3", "disable4"};
    if (setup == nullptr) {
        return false;
    }
    for (StringRef n : kNames) {
        if (setup->name == n) {
            return true;
        }
    }
    return false;
}

// Stage numbers start at 0 and the names at 1, so stage 0 gets "disable1". The stage must be 0 to
// 3, as there is no range check.
StringRef DisableName(int stage) {
    static const StringRef kNames[] = {"disable1", "disable2", "disable3", "disable4"};
    return kNames[stage];
}

}  // namespace

// Null and unknown names both give 0, the same as "default", so a caller can't tell them apart.
// "Water" gives 20.
int32_t SurfaceTypeFromName(const char* text) {
    for (int32_t i = 0; i < kSurfaceTypeCount; ++i) {
        if (text != nullptr && strcasecmp(kSurfaceTypes[i], text) == 0) {
            return i;
        }
    }
    return 0;
}

const char* SurfaceTypeName(int32_t value) {
    return value >= 0 && value < kSurfaceTypeCount ? kSurfaceTypes[value] : "default";
}

// The stage number and offset matter only to an animation, which binds its own frame. An animated
// stage whose animation is null falls through both tests and returns null.
Texture* MaterialStage::GetCurrentTexture(int stage, CustomMaterial* instance,
                                          int32_t offset) const {
    if (Anim* anim = GetAnim(); anim != nullptr) {
        return anim->BindFrame(stage, instance, offset);
    }
    if (Video* video = GetVideo(); video != nullptr) {
        return video->GetTexture(instance);
    }
    return kind == StageSourceKind::Texture ? texture : nullptr;
}

// The source pointer has no type of its own, so kind alone decides the cast. Code that changes one
// of the two must keep the other in step.
Video* MaterialStage::GetVideo() const {
    return kind == StageSourceKind::Video ? static_cast<Video*>(source) : nullptr;
}

Anim* MaterialStage::GetAnim() const {
    return kind == StageSourceKind::Animated ? static_cast<Anim*>(source) : nullptr;
}

// Plain textures, empty stages and an animated stage without its animation count as one frame.
int32_t MaterialStage::GetFrameCount() const {
    if (const Anim* anim = GetAnim(); anim != nullptr) {
        return anim->GetFrameCount();
    }
    const Video* video = GetVideo();
    return video != nullptr ? video->GetFrameCount() : 1;
}

Material::Material(MaterialFactory& owner, StringRef materialName)
    : factory(owner), name(materialName) {
    handle_.Install(this, HandleTag::Material);
    ResetFromName();
}

Material::~Material() = default;

// CopyFrom overwrites the name, the flags and all stages, so the lines after it put back the new
// name and make stage 0 a plain texture. Without them the copy would still carry the animation of
// the source. The setup of stage 0 stays the one copied.
Material::Material(MaterialFactory& owner, StringRef materialName, const Material& source)
    : factory(owner), name(materialName) {
    handle_.Install(this, HandleTag::Material);
    ResetFromName();
    CopyFrom(source);
    name = materialName;
    flags &= ~matflag::kAnim1;
    stages[0].kind = StageSourceKind::Texture;
    stages[0].textureName = materialName;
    stages[0].texture = factory.FindTexture(materialName);
    stages[0].source = nullptr;
}

// Only an opaque material is promoted here, and the change is stored in pipeline. The override
// affects just the returned value, so the next call without it gives the stored class again.
int32_t Material::GetRenderClass(const CustomMaterial* override) {
    if (pipeline == MaterialPipeline::Opaque && renderState != nullptr &&
        (renderState->setMask & 0x4) != 0) {
        pipeline = MaterialPipeline::AlphaSort;
    }
    if (override != nullptr && (override->flags & 0x4) != 0) {
        return int32_t(MaterialPipeline::AlphaSort);
    }
    return int32_t(pipeline);
}

// Looks one link down the variant chain, whereas Drawn goes to its end.
int32_t Material::GetVariantRenderClass(const CustomMaterial* override) {
    return variant != nullptr ? variant->GetRenderClass(override) : GetRenderClass(override);
}

Material* Material::Drawn() {
    Material* m = this;
    // A chain never loops: a variant's name ends in a suffix that stops it.
    for (int guard = 0; m->variant != nullptr && guard < 16; ++guard) {
        m = m->variant;
    }
    return m;
}

TextureStage* Material::SetStageSetup(int stage, StringRef setupName) {
    TextureStage* setup = factory.GetTextureStageFactory().FindStage(setupName);
    // A setup that isn't found leaves the stage as it was, and the null result tells the caller.
    if (setup != nullptr) {
        stages[stage].setup = setup;
    }
    return setup;
}

// Keeps the setup and any old source pointer. The latter has no effect, because GetAnim and
// GetVideo look at kind first.
void Material::SetStageTexture(int stage, StringRef textureName) {
    stages[stage].kind = StageSourceKind::Texture;
    stages[stage].textureName = textureName;
    stages[stage].texture = factory.FindTexture(textureName);
}

// Starts the material over, taking a new sort key on each call. For "rock+map07" stage 0 gets
// texture "map07" with setup "stage0a" and stage 1 gets "rock" with "stage1". For plain "rock"
// only stage 0 is filled, with setup "default0".
void Material::ResetFromName() {
    TextureStageFactory& setups = factory.GetTextureStageFactory();
    detailStage = nullptr;
    userData = nullptr;
    lightSetup = nullptr;
    detailTexture = nullptr;
    variant = nullptr;
    renderState = nullptr;
    vertexShader = nullptr;
    pixelShader = nullptr;
    lighting = nullptr;
    animationOffset = 0;
    vertexFormat = 2;
    pipeline = MaterialPipeline::Opaque;
    surfaceType = 0;
    // A plain assignment, so flags from an earlier setup are dropped, including the light and
    // queue marks.
    flags = matflag::kUnbound;
    const char* text = name.c_str();
    if (IsMaterialMapName(text)) {
        surfaceType = 1;
    }
    sortKey = TakeAutomaticSortKey();
    tileRate = 0;
    lighting = factory.GetLightingPropertiesFactory().FindLightingProperties("default_lighting");
    // Every stage starts disabled, so stages that the name doesn't fill end the active range when
    // Finalize looks for the first disabled one.
    for (int n = 0; n < kStages; ++n) {
        stages[n].source = nullptr;
        stages[n].texture = nullptr;
        stages[n].kind = StageSourceKind::None;
        stages[n].setup = setups.FindStage(DisableName(n));
    }
    auto setStage = [&](int n, StringRef texName, StringRef setupName) {
        stages[n].textureName = texName;
        stages[n].texture = factory.FindTexture(texName);
        stages[n].kind = StageSourceKind::Texture;
        TextureStage* setup = setups.FindStage(setupName);
        // A setup name that isn't found disables the stage, although its texture and kind stay
        // set.
        stages[n].setup = setup != nullptr ? setup : setups.FindStage(DisableName(n));
    };
    // The split is at the first '+': "a+b+c" has base "a" and detail "b+c".
    const char* plus = std::strchr(text, '+');
    if (plus != nullptr) {
        flags |= matflag::kCombined;
        const std::string base(text, size_t(plus - text));
        std::string detail(plus + 1);
        if (detail.find("_gf3") != std::string::npos) {
            // Drops a four-letter ending, so "map07_gf3" uses the texture and stage setup of
            // "map07".
            detail.resize(detail.size() >= 4 ? detail.size() - 4 : 0);
        }
        const char* d = detail.c_str();
        const char* stage1 = "stage0";
        const char* stage2 = "stage1";
        // One digit after "map" is enough here, while IsMaterialMapName asks for two.
        if (StartsNoCase(d, "map") && IsDigit(d[3])) {
            flags |= matflag::kGlobalLight;
            stage1 = "stage0a";
        } else if (StartsNoCase(d, "hive")) {
            flags |= matflag::kGlobalLight;
            stage1 = "hive_stage0";
            stage2 = "hive_stage1";
        } else if (EndsNoCase(detail, "_ne")) {
            flags |= matflag::kGlobalLight;
            stage1 = "stage0_outside";
        } else {
            flags &= ~matflag::kGlobalLight;
        }
        const StringRef baseName = InternName(base.c_str());
        // Stage 1 is filled before the base is looked up. Its values remain if no base is found,
        // and its setup also remains if stage 0 of the base has only a placeholder.
        setStage(1, baseName, InternName(stage2));
        setStage(0, InternName(d), InternName(stage1));
        if (Material* b = factory.FindBaseMaterial(baseName); b != nullptr && b != this) {
            InheritFromBase(*b);
        }
    } else {
        flags |= matflag::kGlobalLight;
        detailName = name;
        const size_t length = std::strlen(text);
        // Matches "map" plus exactly six digits, such as "map070312". The length test comes first,
        // so the loop stays inside the text.
        bool mapTile = length == 9 && StartsNoCase(text, "map");
        for (size_t k = 3; mapTile && k < 9; ++k) {
            mapTile = IsDigit(text[k]);
        }
        if (StartsNoCase(text, "ui_")) {
            setStage(0, name, "user_interface");
            renderState = factory.GetRenderStateFactory().FindRenderState("user_interface");
        } else if (mapTile) {
            setStage(0, name, "map_clamp");
        } else if (std::strstr(text, "_gf3") != nullptr) {
            const std::string cut(text, length >= 4 ? length - 4 : 0);
            setStage(0, InternName(cut.c_str()), "default0");
        } else {
            setStage(0, name, "default0");
        }
    }
    // A first value from the name alone. Finalize works it out again from the stage setups.
    lastActiveStage = plus != nullptr ? 1 : 0;
    SelectVariant();
    if (lightSetup == nullptr || (flags & matflag::kRuleLight) != 0) {
        MatchLightRules();
    }
}

// Three outcomes: without a matching rule nothing changes, a rule with a setup assigns it and
// marks the light as explicit, and a rule without a setup removes the light and both marks.
void Material::MatchLightRules() {
    bool found = false;
    LightSetup* setup = factory.FindLightRule(name, found);
    if (!found) {
        return;
    }
    if (setup != nullptr) {
        lightSetup = setup;
        flags |= matflag::kExplicitLight | matflag::kRuleLight;
    } else {
        lightSetup = nullptr;
        flags &= ~(matflag::kExplicitLight | matflag::kRuleLight);
    }
}

// Leaves the name, pipeline and light of this material alone, and replaces the sort key taken in
// ResetFromName, so it sorts with its base.
void Material::InheritFromBase(const Material& base) {
    surfaceType = base.surfaceType;
    sortKey = base.sortKey;
    tileRate = base.tileRate;
    renderState = base.renderState;
    vertexShader = base.vertexShader;
    pixelShader = base.pixelShader;
    lighting = base.lighting;
    detailName = base.detailName;
    detailStage = base.detailStage;
    // Stages move up by one because stage 0 holds the detail texture: base stages 0, 1 and 2
    // become 1, 2 and 3, and base stage 3 has no place. A placeholder setup is not copied, so the
    // setup chosen here stays.
    for (int n = 0; n < 3; ++n) {
        const MaterialStage& from = base.stages[n];
        MaterialStage& to = stages[n + 1];
        to.kind = from.kind;
        to.textureName = from.textureName;
        to.texture = from.texture;
        to.source = from.source;
        if (!IsPlaceholderSetup(from.setup)) {
            to.setup = from.setup;
        }
    }
    if (tileRate != 0) {
        flags |= matflag::kDetailTiling;
    }
}

void Material::Finalize() {
    // Stays 3 unless a disabled setup turns up. With stage 2 the first disabled one the result is
    // 1, and with stage 0 disabled it is -1, meaning no active stage. A null setup doesn't end the
    // search.
    lastActiveStage = 3;
    for (int n = 0; n < kStages; ++n) {
        if (IsDisabledSetup(stages[n].setup)) {
            lastActiveStage = n - 1;
            break;
        }
    }
    // Both mask bits suppress shadows, but only 0x4 also changes the pipeline. The flag is only
    // ever added here, so running this again after a change of surface type doesn't clear it.
    if (renderState != nullptr) {
        if ((renderState->setMask & 0x4) != 0) {
            pipeline = MaterialPipeline::AlphaSort;
            flags |= matflag::kNoShadows;
        }
        if ((renderState->setMask & 0x1000) != 0) {
            flags |= matflag::kNoShadows;
        }
    }
    for (int32_t type : kNoShadowSurfaces) {
        if (surfaceType == type) {
            flags |= matflag::kNoShadows;
        }
    }
}

// Stages are copied with their pointers, so both materials share textures, animations and setups.
// The handle, buckets and batch lists are not touched: they belong to one material each.
void Material::CopyFrom(const Material& s) {
    name = s.name;
    flags = s.flags;
    pipeline = s.pipeline;
    surfaceType = s.surfaceType;
    renderState = s.renderState;
    lighting = s.lighting;
    for (int n = 0; n < kStages; ++n) {
        stages[n] = s.stages[n];
    }
    lastActiveStage = s.lastActiveStage;
    sortKey = s.sortKey;
    tileRate = s.tileRate;
    vertexShader = s.vertexShader;
    pixelShader = s.pixelShader;
    detailName = s.detailName;
    detailTexture = s.detailTexture;
    variant = s.variant;
    explicitLightName = s.explicitLightName;
    lightSetup = s.lightSetup;
    vertexFormat = s.vertexFormat;
    userData = nullptr;
    detailStage = nullptr;
}

// Looks the light up by name on first need, without creating it, and keeps the result. While the
// lookup fails the pointer stays null, so each call tries again.
LightSetup* Material::GetLight() {
    if (lightSetup == nullptr && factory.GetLightFactory() != nullptr) {
        lightSetup = factory.GetLightFactory()->FindLight(explicitLightName, false);
    }
    return lightSetup;
}

// For "rock+map07" the result is "rock". An uncombined name is returned directly and doesn't touch
// the buffer. A caller that wants to keep the text interns it at once, as GetAlternateName does.
const char* Material::GetBaseName() const {
    static std::string buffer;  // one shared buffer, overwritten by the next call
    const char* text = name.c_str();
    if ((flags & matflag::kCombined) == 0) {
        return text;
    }
    const char* plus = std::strchr(text, '+');
    buffer.assign(text, plus != nullptr ? size_t(plus - text) : std::strlen(text));
    return buffer.c_str();
}

// Points into the name itself. An ending such as "_gf3" is kept here, although ResetFromName
// removes it for the stage texture.
const char* Material::GetDetailName() const {
    const char* text = name.c_str();
    const char* plus = std::strchr(text, '+');
    return (flags & matflag::kCombined) != 0 && plus != nullptr ? plus + 1 : text;
}

void Material::SelectVariant() {
    variant = nullptr;
    const std::string text = name.c_str();
    static const char* const kStops[] = {"_gf3", "_gf4", "_at2", "_at3",
                                         "_at4", "_ot2", "_ot3", "_ot4"};
    // A name that already ends in one of these is itself a variant, so it gets none of its own.
    // This keeps "rock_gf3" from asking for "rock_gf3_gf3".
    for (const char* stop : kStops) {
        if (EndsNoCase(text, stop)) {
            return;
        }
    }
    static const char* const kNone[] = {nullptr};
    static const char* const kMode1[] = {"_gf3", nullptr};
    static const char* const kMode2[] = {"_gf4", "_gf3", nullptr};
    static const char* const kMode3[] = {"_gf2", nullptr};
    static const char* const kMode4[] = {"_at3", "_gf3", "_at2", nullptr};
    static const char* const kMode5[] = {"_at4", "_gf4", "_at3", "_gf3", "_at2", nullptr};
    static const char* const kMode7[] = {"_ot3", "_gf3", "_ot2", nullptr};
    static const char* const kMode8[] = {"_ot4", "_gf4", "_ot3", "_gf3", "_ot2", nullptr};
    // Indexed by render mode, with the preferred suffix first. In mode 4 "rock" tries "rock_at3",
    // then "rock_gf3", then "rock_at2", and the first one found wins. Mode 0 tries nothing and
    // mode 6 shares the list of mode 3. The range check below must match the nine entries.
    static const char* const* const kByMode[] = {kNone,  kMode1, kMode2, kMode3, kMode4,
                                                 kMode5, kMode3, kMode7, kMode8};
    const int mode = factory.GetRenderMode();
    if (mode < 0 || mode > 8) {
        return;
    }
    for (const char* const* suffix = kByMode[mode]; *suffix != nullptr && variant == nullptr;
         ++suffix) {
        TryVariant(*suffix);
    }
}

void Material::TryVariant(const char* suffix) {
    if (variant != nullptr) {
        return;
    }
    const std::string candidate = std::string(name.c_str()) + suffix;
    const StringRef candidateName = InternName(candidate.c_str());
    Material* found = factory.Lookup(candidateName);
    // The database is asked only when the material isn't known yet. Loading reports just success,
    // so a second lookup fetches the pointer.
    if (found == nullptr && factory.LoadFromDatabase(candidateName)) {
        found = factory.Lookup(candidateName);
    }
    // A material must not become its own variant, or Drawn would go round in circles. If nothing
    // was found, variant stays null and SelectVariant goes on to the next suffix.
    if (found != this) {
        variant = found;
    }
}

// Works on the textures of the material at the end of the variant chain, since those are the ones
// drawn. Video stages are passed over.
void Material::PrimeTextures() {
    Material* m = Drawn();
    // The queue marked this material, which may not be the one drawn: both
    // marks go, or a material with a variant could never be queued again.
    m->flags &= ~matflag::kQueued;
    flags &= ~matflag::kQueued;
    TextureSource& textures = factory.GetTextures();
    for (const MaterialStage& stage : m->stages) {
        if (stage.kind == StageSourceKind::Texture && stage.texture != nullptr) {
            textures.PrefetchTexture(stage.texture);
        } else if (Anim* anim = stage.GetAnim(); anim != nullptr) {
            anim->TouchTextures();
        }
    }
    if (m->detailTexture != nullptr) {
        textures.PrefetchTexture(m->detailTexture);
    }
}

void Material::GetStageTextureSize(int stage, int& width, int& height) const {
    // Animated and empty stages, and a texture stage without a texture, report 0 by 0, so a caller
    // that divides by the size has to check it.
    width = height = 0;
    const MaterialStage& s = stages[stage];
    if (s.kind == StageSourceKind::Texture && s.texture != nullptr) {
        factory.GetTextures().GetTextureSize(s.texture, width, height);
    } else if (const Video* video = s.GetVideo(); video != nullptr) {
        width = video->GetWidth();
        height = video->GetHeight();
    }
}

// For a stage without an animation the rectangle is left unwritten, so the caller must fill it
// beforehand.
Material* Material::ResolveAnimatedFrame(int stage, int frame, float rectangle[4]) {
    if (Anim* anim = stages[stage].GetAnim(); anim != nullptr) {
        return anim->TransformUV(frame, this, rectangle);
    }
    return this;
}

void Material::SetStageTextureTransform(int stage, const float matrix[16]) {
    MaterialStage& s = stages[stage];
    if (s.kind != StageSourceKind::Texture || s.texture == nullptr) {
        return;
    }
    // Placeholder setups are shared by many materials, so a matrix set on one would move the
    // textures of all of them. The stage gets a setup named after its number and texture instead:
    // stage 0 with "rock" uses "cs0_rock". Later calls find that setup in place and only change
    // its matrix.
    if (s.setup == nullptr || IsPlaceholderSetup(s.setup)) {
        const std::string privateName = "cs" + std::to_string(stage) + "_" + s.textureName.c_str();
        s.setup = factory.GetTextureStageFactory().CreateStage(InternName(privateName.c_str()));
    }
    s.setup->SetMatrix(matrix);
}

}  // namespace engine3d

namespace engine3d {

// The bucket is built around a reference to this material, which can't be copied or assigned, so
// the two stay paired. The material owns it, and the reference returned lasts no longer than the
// material.
RenderBucket& Material::GetRenderBucket() {
    if (renderBucket == nullptr) {
        renderBucket = std::make_unique<RenderBucket>(*this);
    }
    return *renderBucket;
}

// Goes through GetRenderClass, so asking can also turn an opaque material into an alpha-sorted
// one. AlphaBlend and Dynamesh give false unless the override blends.
bool Material::SortsBackToFront(const CustomMaterial* override) {
    return GetRenderClass(override) == int32_t(MaterialPipeline::AlphaSort);
}

// An uncombined material gives a default StringRef here, while GetSecondName gives its full name.
StringRef Material::GetAlternateName() const {
    return HasAlternateName() ? InternName(GetBaseName()) : StringRef();
}

StringRef Material::GetSecondName() const {
    return InternName(GetDetailName());
}

}  // namespace engine3d
