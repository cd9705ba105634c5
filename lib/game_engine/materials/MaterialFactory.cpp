/*
 * Keeps the materials by name and fills them from database records, token by token. A begin token
 * makes or resets an entry and parks it in current_, the tokens after it change that entry, and
 * the end token finalizes it and lets it go. Lookups try the map first; on a miss some return
 * null, some load a record, and LocateMaterial falls back to a default. Light rules and the
 * texture suffix swap live beside the map: rules are applied when a material ends or textures
 * reload, the swap when it is set and in FindTexture. Stages hold plain pointers to animations and
 * videos owned by the sub-factories, which fixes the order of teardown.
 */
#include "game_engine/materials/MaterialFactory.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "core/engine3d/AsciiDatabase.h"
#include "game_engine/EngineDatabase.h"
#include "game_engine/animation/AnimFactory.h"
#include "game_engine/materials/LightSetup.h"
#include "game_engine/materials/LightingProperties.h"
#include "game_engine/materials/ShaderFactory.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/RenderStateFactory.h"
#include "game_engine/textures/TextureSource.h"
#include "game_engine/textures/TextureStageFactory.h"
#include "game_engine/textures/Video.h"

namespace engine3d {

namespace {

// The factory constructed last. The destructor clears it only if it still points to the one going
// away, so an older factory can go without hiding a newer one.
MaterialFactory* gInstance = nullptr;

namespace mat {
// The values index kTokens, so both lists must keep the same order. The groups numbered 1 to 4
// must stay consecutive, because HandleToken subtracts the first of a group to get the stage:
// kAnim3 - kAnim1 is 2, the third stage.
enum Token {
    kVersion,
    kBegin,
    kEnd,
    kSelect,
    kState,
    kStage1,
    kStage2,
    kStage3,
    kStage4,
    kAnim1,
    kAnim2,
    kAnim3,
    kAnim4,
    kNone1,
    kNone2,
    kNone3,
    kNone4,
    kVideo1,
    kVideo2,
    kVideo3,
    kVideo4,
    kTexture1,
    kTexture2,
    kTexture3,
    kTexture4,
    kAlphaBlend,
    kSortAlpha,
    kSortKey,
    kTileRate,
    kDetail,
    kLighting,
    kVertexShader,
    kPixelShader,
    kSurface,
    kDynamesh,
    kNoDownsample,
    kPipeline,
    kAnimOffset,
    kUIndex,
    kVIndex,
    kGlobalLight,
    kExplicitLight,
    kVertexFormat,
    kDetailStage,
    kExplicitSort,
    kTokenCount
};

constexpr const char* kTokens[kTokenCount] = {
    "mat_version",      "mat_begin",          "mat_end",           "mat_select",
    "mat_state",        "mat_stage1",         "mat_stage2",        "mat_stage3",
    "mat_stage4",       "mat_anim1",          "mat_anim2",         "mat_anim3",
    "mat_anim4",        "mat_none1",          "mat_none2",         "mat_none3",
    "mat_none4",        "mat_video1",         "mat_video2",        "mat_video3",
    "mat_video4",       "mat_texture1",       "mat_texture2",      "mat_texture3",
    "mat_texture4",     "mat_alphablend",     "mat_sortalpha",     "mat_sortkey",
    "mat_tilerate",     "mat_detail",         "mat_lighting",      "mat_vertexshader",
    "mat_pixelshader",  "mat_surface",        "mat_dynamesh",      "mat_nodownsample",
    "mat_pipeline",     "mat_anim_offset",    "mat_uindex",        "mat_vindex",
    "mat_global_light", "mat_explicit_light", "mat_vertex_format", "mat_detail_stage",
    "mat_explicit_sort"};

// Compares without regard to case. The length test keeps the pointer inside the text: "rock_day"
// and "_DAY" have lengths 8 and 4, so the comparison starts at offset 4. An empty suffix matches
// any text.
bool NameEndsWith(const char* text, const char* suffix) {
    const size_t a = std::strlen(text), b = std::strlen(suffix);
    return a >= b && strcasecmp(text + a - b, suffix) == 0;
}

}  // namespace mat
}  // namespace

MaterialFactory::MaterialFactory(const MaterialLinks& links) : links_(links) {
    if (links_.textures == nullptr) {
        links_.textures = &NullTextureSource();
    }
    VideoContext videoContext;
    videoContext.services = links_.video;
    videoContext.files = links_.files;
    videoContext.contentRoot = links_.contentRoot;
    videoContext.materials = this;
    videos_ = std::make_unique<VideoFactory>(std::move(videoContext));
    shaders_ = std::make_unique<ShaderFactory>(
        ShaderLinks{links_.core, links_.meshList, links_.shaders, links_.files});
    stages_ = std::make_unique<TextureStageFactory>();
    renderStates_ = std::make_unique<RenderStateFactory>();
    lighting_ = std::make_unique<LightingPropertiesFactory>();
    // Each id registered here is the one HandleToken switches on.
    for (int id = 0; id < mat::kTokenCount; ++id) {
        AddToken(mat::kTokens[id], id);
    }
    anims_ = std::make_unique<AnimFactory>(*this);
    // Published last, so Instance() does not give out a factory whose sub-factories are still
    // being built.
    gInstance = this;
}

MaterialFactory::~MaterialFactory() {
    if (gInstance == this) {
        gInstance = nullptr;
    }
    // Materials point into the animations and videos without owning them, so they go before
    // either.
    materials_.clear();
    anims_.reset();
    // The videos release their textures through this factory.
    videos_.reset();
}

MaterialFactory* MaterialFactory::Instance() {
    return gInstance;
}

void MaterialFactory::InitSubFactories() {
    anims_->BindMaterials();
    stages_->DefineBuiltInStages();
}

AsciiDatabase& MaterialFactory::Database() {
    return OpenOnFirstNeed(database_, "materials");
}

Material* MaterialFactory::Lookup(StringRef name) const {
    auto it = materials_.find(name);
    return it != materials_.end() ? it->second.get() : nullptr;
}

// Success is read from the map, since the begin token of the record enters the name there. A
// record that defines no such material counts as a failure.
bool MaterialFactory::LoadFromDatabase(StringRef name) {
    Database().LoadRecord(name, nullptr);
    return Lookup(name) != nullptr;
}

// Tries the map, then the database, then makes a default from the name. Unlike Begin, that last
// path does not set kDatabase itself.
Material* MaterialFactory::LocateMaterial(StringRef name) {
    if (Material* found = FindOrLoadRecord(materials_, database_, "materials", name)) {
        return found;
    }
    auto made = std::make_unique<Material>(*this, name);
    Material* m = made.get();
    // The reset may have entered the name itself (a record of it loaded on the
    // way); the first entry stays.
    auto& slot = materials_[name];
    if (slot == nullptr) {
        slot = std::move(made);
        return m;
    }
    return slot.get();
}

// Anything already in the map counts, including a default that LocateMaterial made for a name
// without a record.
bool MaterialFactory::MaterialExists(StringRef name) {
    return Lookup(name) != nullptr || LoadFromDatabase(name);
}

// Accepts only materials marked as coming from a record. If the name is already in the map as an
// unmarked default, the answer is null and no load is tried.
Material* MaterialFactory::FindBaseMaterial(StringRef name) {
    Material* m = Lookup(name);
    if (m == nullptr && LoadFromDatabase(name)) {
        m = Lookup(name);
    }
    return m != nullptr && (m->flags & matflag::kDatabase) != 0 ? m : nullptr;
}

// Destroys the material, so pointers a caller still holds to it become invalid. Those the factory
// knows of, current_ and the variants, are cleared first.
bool MaterialFactory::RemoveMaterial(StringRef name) {
    auto it = materials_.find(name);
    if (it == materials_.end()) {
        return false;
    }
    Material* removed = it->second.get();
    if (current_ == removed) {
        // With no current material, the remaining tokens of its record are ignored until the next
        // begin.
        current_ = nullptr;
    }
    // No material keeps drawing a variant that is gone.
    for (auto& [other, m] : materials_) {
        if (m->variant == removed) {
            m->variant = nullptr;
        }
    }
    materials_.erase(it);
    return true;
}

// The clone carries the source's name but stays out of the map. Lookups keep finding the source,
// and loops over the map, such as ReloadTextures and the variant cleanup in RemoveMaterial, do not
// reach the clone.
std::unique_ptr<Material> MaterialFactory::CloneMaterial(StringRef name, void* userData) {
    Material* source = LocateMaterial(name);
    auto clone = std::make_unique<Material>(*this, name);
    clone->CopyFrom(*source);
    // Set after the copy, so the caller's value stands whatever CopyFrom does.
    clone->userData = userData;
    return clone;
}

// Changes the shared map entry, not a copy, so every user of that name sees the new texture.
Material* MaterialFactory::CreateMaterialFromTexture(StringRef name, Texture* texture) {
    Material* m = LocateMaterial(name);
    m->stages[0].texture = texture;
    m->stages[0].kind = StageSourceKind::Texture;
    return m;
}

void MaterialFactory::ListMaterials(const char* prefix, std::vector<StringRef>& names) {
    Database().ListRecords(prefix, names);
}

void MaterialFactory::ApplyLightRule(Material& m) {
    // A light the material got by other means is left alone. kRuleLight marks one that a rule
    // gave, which a later pass may replace.
    if (m.lightSetup != nullptr && (m.flags & matflag::kRuleLight) == 0) {
        return;
    }
    bool found = false;
    LightSetup* setup = FindLightRule(m.name, found);
    if (found && setup != nullptr) {
        m.lightSetup = setup;
        // Both flags are set and cleared together, so a rule's light passes for an explicit one
        // yet can still be told apart.
        m.flags |= matflag::kExplicitLight | matflag::kRuleLight;
    } else if (found) {
        m.lightSetup = nullptr;
        m.flags &= ~(matflag::kExplicitLight | matflag::kRuleLight);
    }
}

void MaterialFactory::ReloadTextures() {
    for (auto& [name, m] : materials_) {
        // The detail texture is only forgotten here; the next terrain bind that needs it locates
        // it again.
        m->detailTexture = nullptr;
        for (MaterialStage& s : m->stages) {
            if (s.kind == StageSourceKind::Texture) {
                s.texture = links_.textures->LocateTexture(s.textureName);
            } else if (Anim* anim = s.GetAnim(); anim != nullptr) {
                anim->ReloadTextures();
            }
        }
        // Lets rules added after a material was loaded take effect on it.
        ApplyLightRule(*m);
    }
}

Texture* MaterialFactory::FindTexture(StringRef name) {
    Texture* t = links_.textures->LocateTexture(name);
    const char* text = name.c_str();
    // With a swap from "_day" to "_night", "rock_day" keeps 8 - 4 = 4 characters and becomes
    // "rock_night". If no such texture is found, the ordinary one is returned.
    if (swapActive_ && mat::NameEndsWith(text, swapFrom_.c_str())) {
        const size_t keep = std::strlen(text) - std::strlen(swapFrom_.c_str());
        const std::string replacement = std::string(text, keep) + swapTo_.c_str();
        if (Texture* r = links_.textures->LocateTexture(InternName(replacement.c_str()))) {
            return r;
        }
    }
    return t;
}

// Besides setting the swap for later FindTexture calls, this changes stages that are already
// loaded. Only the texture pointer changes: textureName keeps the original name, so a second swap
// still matches against that. ClearTextureSuffixSwap does not undo the stages changed here.
bool MaterialFactory::SetTextureSuffixSwap(StringRef from, StringRef to) {
    swapFrom_ = from;
    swapTo_ = to;
    swapActive_ = true;
    for (auto& [name, m] : materials_) {
        for (MaterialStage& s : m->stages) {
            const char* text = s.textureName.c_str();
            if (s.kind != StageSourceKind::Texture || !mat::NameEndsWith(text, from.c_str())) {
                continue;
            }
            const size_t keep = std::strlen(text) - std::strlen(from.c_str());
            const std::string replacement = std::string(text, keep) + to.c_str();
            // A missing replacement leaves the stage with the texture it has.
            if (Texture* r = links_.textures->LocateTexture(InternName(replacement.c_str()))) {
                s.texture = r;
            }
        }
    }
    return true;
}

// The light is looked up once, now. An unknown light, or no light factory, still adds a rule with
// a null setup, and a match on it takes away a light that an earlier rule gave.
void MaterialFactory::AddLightRule(StringRef pattern, StringRef lightName) {
    LightSetup* setup =
        links_.lights != nullptr ? links_.lights->FindLight(lightName, false) : nullptr;
    lightRules_.push_back({pattern, lightName, setup});
}

// The pattern may occur anywhere in the name, with case respected, and the first matching rule
// wins, so the order of adding matters. The found flag tells a rule without a light from no match
// at all.
LightSetup* MaterialFactory::FindLightRule(StringRef name, bool& found) {
    for (const LightRule& rule : lightRules_) {
        if (std::strstr(name.c_str(), rule.pattern.c_str()) != nullptr) {
            found = true;
            return rule.setup;
        }
    }
    found = false;
    return nullptr;
}

// Resets the combined materials whose longer name starts with this one: "wall" reaches a combined
// "wall_lit", but not "Wall_lit". A combined material is not treated as a base itself.
void MaterialFactory::RefreshCombinedMaterials(Material* material) {
    if ((material->flags & matflag::kCombined) != 0) {
        return;
    }
    const char* base = material->name.c_str();
    const size_t length = std::strlen(base);
    for (auto& [name, m] : materials_) {
        const char* text = m->name.c_str();
        if (m.get() != material && (m->flags & matflag::kCombined) != 0 &&
            std::strlen(text) > length && std::strncmp(text, base, length) == 0) {
            // A reset may load records and so add entries; insertion into a std::map does not
            // disturb the running loop.
            m->ResetFromName();
        }
    }
}

Video* MaterialFactory::FindVideo(StringRef name) {
    return videos_->OpenVideo(name);
}

// Releases the videos of the material's stages, then closes the video that has the material's own
// name. True if the material or such a video existed.
bool MaterialFactory::StopVideo(StringRef materialName) {
    Material* m = Lookup(materialName);
    if (m != nullptr) {
        for (MaterialStage& s : m->stages) {
            if (Video* video = s.GetVideo(); video != nullptr) {
                (void)video->Release();
            }
        }
    }
    Video* closing = videos_->FindVideo(materialName);
    if (closing != nullptr) {
        // No stage keeps pointing at the video that goes.
        for (auto& [name, other] : materials_) {
            for (MaterialStage& s : other->stages) {
                // All materials are searched, as a stage of another one may use the same video.
                // Its kind stays Video, only the source goes.
                if (s.kind == StageSourceKind::Video && s.source == closing) {
                    s.source = nullptr;
                }
            }
        }
    }
    const bool closed = videos_->CloseVideo(materialName);
    return m != nullptr || closed;
}

// One finished video stage is enough, and a video stage without a video counts as finished. An
// unknown material, or one with no video stage, gives false.
bool MaterialFactory::IsVideoFinished(StringRef materialName) {
    const Material* m = Lookup(materialName);
    if (m == nullptr) {
        return false;
    }
    for (const MaterialStage& s : m->stages) {
        if (s.kind != StageSourceKind::Video) {
            continue;
        }
        Video* video = s.GetVideo();
        if (video == nullptr || video->IsDone()) {
            return true;
        }
    }
    return false;
}

StringRef MaterialFactory::GetVideoName(StringRef materialName) {
    const Material* m = Lookup(materialName);
    StringRef name;
    if (m != nullptr) {
        for (const MaterialStage& s : m->stages) {
            if (Video* video = s.GetVideo(); video != nullptr) {
                // There is no early exit, so with several video stages the name of the last one is
                // returned.
                name = video->GetName();
            }
        }
    }
    return name;
}

Texture* MaterialFactory::CreateTexture(const char* prefix, int width, int height) {
    return links_.textures->CreateTexture(prefix, width, height);
}

bool MaterialFactory::ReleaseTexture(StringRef name) {
    return links_.textures->DeleteTexture(name);
}

// An existing entry is reset in place, so pointers to it stay valid when its record is read again.
Material* MaterialFactory::Begin(StringRef name) {
    Material* m = Lookup(name);
    if (m != nullptr) {
        m->ResetFromName();
    } else {
        auto made = std::make_unique<Material>(*this, name);
        auto& slot = materials_[name];
        if (slot == nullptr) {
            slot = std::move(made);
        } else {
            // Building the material entered the name itself, so that entry is kept and reset, and
            // the new object is dropped.
            slot->ResetFromName();
        }
        m = slot.get();
    }
    // Set after the reset; FindBaseMaterial goes by this mark.
    m->flags |= matflag::kDatabase;
    return m;
}

// Needs a current material, which HandleToken checks. A local pointer is used throughout, because
// records loaded on the way would change current_.
void MaterialFactory::End() {
    Material* m = current_;
    m->Finalize();
    // Follows Finalize, because the rule looks at whether the material has a light by then.
    ApplyLightRule(*m);
    if (links_.core != nullptr && (links_.core->GetDebugFlags() & 0x10000) != 0) {
        RefreshCombinedMaterials(m);
    }
    current_ = nullptr;
}

// "disable" in any case becomes a setup of its own for each stage: stage 0 looks up "disable1". An
// unknown name leaves the stage's setup as it was.
void MaterialFactory::SetStageCommand(int stage, const char* word) {
    std::string name = word;
    if (strcasecmp(word, "disable") == 0) {
        name = "disable" + std::to_string(stage + 1);
    }
    TextureStage* setup = stages_->FindStage(InternName(name.c_str()));
    if (setup != nullptr) {
        current_->stages[stage].setup = setup;
    }
}

// Tokens act in the order they come, so where two set the same field the later one wins. Those
// that take a varying number of values are handled before the test for exactly one.
void MaterialFactory::HandleToken(int id, int count, const char* const* tokens) {
    using namespace mat;
    // The count includes the token itself, so tokens[1] is the first value.
    const int args = count - 1;
    if (id == kVersion) {
        if (args == 1 && current_ == nullptr) {
            version_ = std::atof(tokens[1]);
        }
        return;
    }
    // Select does the same as begin: an existing material is reset, not continued.
    if (id == kBegin || id == kSelect) {
        if (args == 1) {
            current_ = nullptr;
            Material* m = Begin(InternName(tokens[1]));
            // Set only after Begin returns, since records loaded by a reset run through this
            // method too and leave current_ null at their end.
            current_ = m;
        }
        return;
    }
    if (current_ == nullptr) {
        return;
    }
    Material& m = *current_;
    if (id == kEnd) {
        End();
        return;
    }
    if (id >= kNone1 && id <= kNone4) {
        MaterialStage& s = m.stages[id - kNone1];
        s.texture = nullptr;
        s.source = nullptr;
        s.kind = StageSourceKind::None;
        return;
    }
    if (id == kNoDownsample) {
        m.flags |= matflag::kNoDownsample;
        return;
    }
    if (id == kSortAlpha) {
        // An automatic key is taken even when the token brings its own.
        const int32_t automatic = TakeAutomaticSortKey();
        m.pipeline = MaterialPipeline::AlphaSort;
        m.sortKey = args == 1 ? words::Int(tokens[1]) : automatic;
        return;
    }
    if (id == kAlphaBlend || id == kDynamesh) {
        return;
    }
    if (id == kUIndex || id == kVIndex) {
        // Two values are required, but neither is read; the token only sets the flag.
        if (args == 2) {
            m.flags |= id == kUIndex ? matflag::kUIndex : matflag::kVIndex;
        }
        return;
    }
    // The tokens below take exactly one value; with any other number the line is ignored.
    if (args != 1) {
        return;
    }
    const char* v = tokens[1];
    if (id >= kStage1 && id <= kStage4) {
        SetStageCommand(id - kStage1, v);
        return;
    }
    if (id >= kAnim1 && id <= kAnim4) {
        const int n = id - kAnim1;
        // For mat_anim3 n is 2, so the flag is kAnim1 shifted by 2 and the stage is stages[2].
        // This relies on the four flags being neighbouring bits.
        m.flags |= matflag::kAnim1 << n;
        m.stages[n].source = anims_->LocateAnim(InternName(v));  // may be null
        m.stages[n].texture = nullptr;
        // The kind is set even when the animation was not found, so the stage no longer counts as
        // a texture stage.
        m.stages[n].kind = StageSourceKind::Animated;
        return;
    }
    if (id >= kVideo1 && id <= kVideo4) {
        const int n = id - kVideo1;
        m.flags |= matflag::kVideo1 << n;
        m.stages[n].source = videos_->OpenVideo(InternName(v));  // may be null
        m.stages[n].texture = nullptr;
        m.stages[n].kind = StageSourceKind::Video;
        return;
    }
    if (id >= kTexture1 && id <= kTexture4) {
        m.SetStageTexture(id - kTexture1, InternName(v));
        return;
    }
    switch (id) {
        case kState:
            if (RenderState* state = renderStates_->FindRenderState(InternName(v))) {
                m.renderState = state;
                // The render state can move the material to the alpha-sorted pipeline; a
                // mat_pipeline token after it can still choose another. An unknown state changes
                // nothing.
                if ((state->setMask & 0x4) != 0) {
                    m.pipeline = MaterialPipeline::AlphaSort;
                }
            }
            break;
        case kSortKey:
            m.sortKey = words::Int(v);
            break;
        case kTileRate: {
            m.tileRate = words::Real(v);
            if (m.tileRate > 0) {
                m.flags |= matflag::kDetailTiling;
            }
            // Truncated, as the FPU is set up to.
            const std::string detail = "map_detail" + std::to_string(int32_t(m.tileRate));
            // A rate of 4.7 asks for "map_detail4". If that stage is not found the field is null,
            // and ApplyMaterial keeps the stage's own setup.
            m.detailStage = stages_->FindStage(InternName(detail.c_str()));
            break;
        }
        case kDetail:
            // Only the name is stored; ApplyMaterial locates the texture when the terrain pass
            // first needs it.
            m.detailName = InternName(v);
            break;
        case kLighting:
            if (LightingProperties* l = lighting_->FindLightingProperties(InternName(v))) {
                m.lighting = l;
            }
            break;
        case kVertexShader:
            // The format is read at this moment, so mat_vertex_format must come before this token
            // to count in the lookup.
            m.vertexShader = shaders_->LocateVertexShader(InternName(v), m.vertexFormat);
            if (m.vertexShader != nullptr) {
                m.flags |= matflag::kShaded;
            } else {
                m.flags &= ~matflag::kShaded;
            }
            break;
        case kPixelShader:
            m.pixelShader = shaders_->LocatePixelShader(InternName(v));
            break;
        case kSurface: {
            const int32_t type = SurfaceTypeFromName(v);
            const char* text = m.name.c_str();
            // A name starting with "map" and two digits, such as "map07_rock", gets type 1
            // whatever the token says. The tests run left to right, so a short name ends them at
            // its terminator. For other names, a type of 0 leaves the old one.
            if (strncasecmp(text, "map", 3) == 0 && text[3] >= '0' && text[3] <= '9' &&
                text[4] >= '0' && text[4] <= '9') {
                m.surfaceType = 1;
            } else if (type != 0) {
                m.surfaceType = type;
            }
            break;
        }
        case kPipeline:
            // An unknown word leaves the pipeline unchanged.
            if (strcasecmp(v, "opaque") == 0) {
                m.pipeline = MaterialPipeline::Opaque;
            } else if (strcasecmp(v, "alpha_sort") == 0) {
                m.pipeline = MaterialPipeline::AlphaSort;
            } else if (strcasecmp(v, "alpha_blend") == 0) {
                m.pipeline = MaterialPipeline::AlphaBlend;
            } else if (strcasecmp(v, "dynamesh") == 0) {
                m.pipeline = MaterialPipeline::Dynamesh;
            }
            break;
        case kAnimOffset:
            m.animationOffset = words::Int(v);
            if (m.animationOffset != 0) {
                m.flags |= matflag::kAnimOffset;
            } else {
                m.flags &= ~matflag::kAnimOffset;
            }
            break;
        case kGlobalLight:
            // Any word other than "true" clears the flag.
            if (strcasecmp(v, "true") == 0) {
                m.flags |= matflag::kGlobalLight;
            } else {
                m.flags &= ~matflag::kGlobalLight;
            }
            break;
        case kExplicitLight:
            m.explicitLightName = InternName(v);
            // The old setup must not stay under the new name. If it is still null after Finalize,
            // a matching light rule can supply one in End.
            m.lightSetup = nullptr;
            m.flags |= matflag::kExplicitLight;
            break;
        case kVertexFormat:
            // Any other word, "format1" included, gives 1.
            m.vertexFormat = strcasecmp(v, "format0") == 0   ? 0
                             : strcasecmp(v, "format2") == 0 ? 2
                                                             : 1;
            break;
        case kDetailStage:
            // Shares its field with mat_tilerate. Unlike a stage command, an unknown name here
            // sets null instead of keeping the old setup.
            m.detailStage = stages_->FindStage(InternName(v));
            break;
        case kExplicitSort:
            m.sortKey = words::Int(v);
            // Stores the same key as mat_sortkey, but also marks it as explicit.
            m.flags |= matflag::kExplicitSort;
            break;
        default:
            break;
    }
}

}  // namespace engine3d
