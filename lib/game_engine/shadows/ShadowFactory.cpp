/*
 * Turns the shadow script into packages and name maps, makes a shadow for each model instance that
 * has a package, and runs the two passes that put shadows on screen. Shadows are queued by
 * QueueShadow; Draw empties that queue and lists the shadows that own a render target, and
 * RenderSilhouettes later draws the listed casters into their targets. A silhouette is therefore
 * projected by a later Draw than the one that listed it, and a fresh target has no light
 * projection at first. Both lists hold plain pointers, so a shadow has to leave through
 * ReleaseShadow, which clears them before destroying it.
 */
#include "game_engine/shadows/ShadowFactory.h"

#include <cmath>
#include <cstdlib>

#include "core/FileLocal.h"
#include "core/math/ApproxSqrt.h"
#include "game_engine/Engine3dGlobals.h"
#include "game_engine/EngineDatabase.h"
#include "game_engine/PrefetchQueue.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/materials/Material.h"
#include "game_engine/materials/MaterialFactory.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/textures/TextureFactory.h"
#include "platform/device/Device.h"

namespace engine3d {

namespace {
namespace FILE_LOCAL {

// Without a vertex program nothing hands the light's projection to the
// texture stage: the sections' position-only vertices would all sample one
// texel, and the gathered cells would show as one flat box.  The stage then
// generates its coordinates from camera-space positions, taken back to the
// world and through the projection, divided by w, clamped at the target's
// edges; unlit, since position-only vertices carry no normal and lit they
// come out black.  `eyeToWorld` is the inverse of the frame's view.
// Returns whether the device states were changed.
bool ProjectWithoutProgram(RenderCore& core, const Matrix& eyeToWorld, Shadow& shadow) {
    namespace dev = platform::device;
    Material* material = shadow.GetMaterial();
    dev::Device* device = core.GetDevice();
    // A false result means no device state was touched, so Draw needs no state reset on this
    // shadow's account.
    if (material == nullptr || material->vertexShader != nullptr || device == nullptr) {
        return false;
    }
    Matrix projection;
    if (const Matrix* seen = shadow.GetSilhouetteProjection()) {
        // A target holds the silhouette as the light saw it: the same
        // view-projection, then clip space to texture space (v downwards),
        // puts each ground point on the texel its shadow fell on.
        Matrix toTexture;
        // Vectors are rows here, so row 3 holds the offset: u = 0.5x + 0.5w and v = -0.5y + 0.5w.
        // After the divide by w, clip corner (-1, 1) lands on texel corner (0, 0) and (1, -1) on
        // (1, 1).
        toTexture.SetIdentity();
        toTexture.m[0][0] = 0.5f;
        toTexture.m[1][1] = -0.5f;
        toTexture.m[3][0] = toTexture.m[3][1] = 0.5f;
        projection = Matrix::Multiply(*seen, toTexture);
    } else {
        // With no silhouette drawn yet, the shadow's own texture matrix serves. It is stored with
        // rows and columns swapped relative to the row-vector products used here, hence the
        // transpose of this local copy.
        projection = shadow.GetTextureMatrix();
        projection.Transpose();
    }
    // The left factor applies first: camera space to world, then world to texture. Swapping the
    // two would project camera-space points as if they were world points.
    const Matrix eyeToTexture = Matrix::Multiply(eyeToWorld, projection);
    dev::DeviceMatrix matrix;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            matrix.m[r][c] = eyeToTexture.m[r][c];
        }
    }
    // Binding comes before the state calls because the material sets its own stage states; bound
    // afterwards, it could overwrite the projection set up below.
    core.BindMaterial(material, nullptr);
    constexpr uint32_t kCameraSpacePosition = 0x20000, kProjectedFourComponents = 0x104, kClamp = 3;
    (void)device->SetTextureStageState(0, dev::tss::kTexCoordIndex, kCameraSpacePosition);
    (void)device->SetTextureStageState(0, dev::tss::kTextureTransformFlags,
                                       kProjectedFourComponents);
    (void)device->SetTextureStageState(0, dev::tss::kAddressU, kClamp);
    (void)device->SetTextureStageState(0, dev::tss::kAddressV, kClamp);
    (void)device->SetTransform(dev::ts::kTexture0, matrix);
    (void)device->SetRenderState(dev::rs::kLighting, 0);
    return true;
}

// The values double as indices into kKeywords and as the ids HandleToken receives. The constructor
// registers kBegin through kFacade, so a token added after kFacade also needs that loop's end
// moved.
enum Token : int {
    kBegin,
    kEnd,
    kMaterial,
    kScale,
    kTerrain,
    kObjects,
    kOutside,
    kRange,
    kBound,
    kOriented,
    kOffsetRotation,
    kRenderToTexture,
    kCoarse,
    kAllCoarse,
    kNoCoarse,
    kFacade
};

// Must stay in the order of Token: kRange is 7 and kKeywords[7] is "shadow_range". A swapped pair
// would silently run the wrong case in HandleToken.
constexpr const char* kKeywords[] = {"shadow_begin",
                                     "shadow_end",
                                     "shadow_material",
                                     "shadow_scale",
                                     "shadow_terrain",
                                     "shadow_objects",
                                     "shadow_outside",
                                     "shadow_range",
                                     "shadow_bound",
                                     "shadow_oriented",
                                     "shadow_offset_rotation",
                                     "shadow_render_to_texture",
                                     "coarse",
                                     "all_coarse",
                                     "no_coarse",
                                     "facade"};

// One vertical limit of the boxes that shadow_bound sets; the same depth as the defaults in
// ShadowPackage.
constexpr float kFloorDepth = -300.0f;
constexpr int32_t kUnitsPerTurn = 16384;

// The light's direction before scaling: (2, 0, 10) of about unit length.
Vector3d LightDirection(float scale) {
    Vector3d d{2, 0, 10};
    // The length is about 10.2, so the unit vector is roughly (0.196, 0, 0.981). A scale of 2 then
    // gives about (0.39, 0, 1.96): the scale ends up as the vector's length.
    d.RoughNormalize();
    return d * scale;
}

}  // namespace FILE_LOCAL
}  // namespace

ShadowFactory::ShadowFactory(const ShadowLinks& links) : links_(links) {
    for (int id = FILE_LOCAL::kBegin; id <= FILE_LOCAL::kFacade; ++id) {
        AddToken(FILE_LOCAL::kKeywords[id], id);
    }
}

ShadowFactory::~ShadowFactory() = default;

bool ShadowFactory::LoadDatabase() {
    CommandParser* parser = CommandParser::GetGlobal();
    return parser != nullptr && parser->ExecuteFile("shadows.lst", false);
}

// Looks up without inserting, so asking for an unknown name leaves the map unchanged.
StringRef ShadowFactory::Find(const std::map<StringRef, StringRef>& map, StringRef name) {
    auto it = map.find(name);
    return it != map.end() ? it->second : StringRef::NullName();
}

// The map keeps ownership. A repeated shadow_begin refills the same object, so the pointer stays
// good for the factory's lifetime, though its values may change.
const ShadowPackage* ShadowFactory::FindPackage(StringRef name) const {
    auto it = packages_.find(name);
    return it != packages_.end() ? it->second.get() : nullptr;
}

// Without an options link the map counts as above ground, and CreateShadow applies no size limit.
bool ShadowFactory::IsUnderground() const {
    return links_.options != nullptr && links_.options->IsFlagSet(e3dflag::kUnderground);
}

// Works in three stages: block marks and name pairs, which need no open package; then flags and
// bounds; then settings with one argument. The count includes the keyword itself, so 2 means one
// argument. A line with the wrong count is dropped without a message.
void ShadowFactory::HandleToken(int id, int count, const char* const* tokens) {
    using namespace FILE_LOCAL;
    switch (id) {
        case kBegin: {
            if (count != 2) {
                return;
            }
            const StringRef name = InternName(tokens[1]);
            // Packages sit behind pointers because live shadows hold references to them; a
            // repeated name must reuse the object, never replace it.
            std::unique_ptr<ShadowPackage>& slot = packages_[name];
            if (slot == nullptr) {
                slot = std::make_unique<ShadowPackage>();
                slot->name = name;
            } else {
                // Reopening a package clears only its flags, since the flag keywords can only add
                // bits. Range, material, boxes and the rest keep their earlier values until a line
                // overwrites them.
                slot->flags = 0;
            }
            current_ = slot.get();
            return;
        }
        case kEnd:
            current_ = nullptr;
            return;
        case kCoarse:
        case kAllCoarse:
        case kNoCoarse:
        case kFacade: {
            if (count != 3) {
                return;
            }
            std::map<StringRef, StringRef>& map = id == kCoarse      ? coarse_
                                                  : id == kAllCoarse ? allCoarse_
                                                  : id == kNoCoarse  ? noCoarse_
                                                                     : facade_;
            // The last line for a name wins. These pairs are accepted inside or outside a package
            // block and do not affect the open package.
            map[InternName(tokens[1])] = InternName(tokens[2]);
            return;
        }
        default:
            break;
    }
    ShadowPackage* p = current_;
    // Settings outside a shadow_begin and shadow_end pair have no package to go to and are
    // ignored.
    if (p == nullptr) {
        return;
    }
    switch (id) {
        case kTerrain:
            p->flags |= shadowflag::kTerrain;
            return;
        case kObjects:
            p->flags |= shadowflag::kObjects;
            return;
        case kOutside:
            p->flags |= shadowflag::kOutsideOnly;
            return;
        case kOriented:
            p->flags |= shadowflag::kOriented;
            return;
        case kRenderToTexture:
            p->flags |= shadowflag::kRenderToTexture;
            return;
        // Takes a half width, a vertical limit and a radius. "shadow_bound 3 2 1.5" gives both
        // boxes x and y from -3 to 3 and z from -300 to 2, and a squared radius of 2.25.
        case kBound: {
            if (count != 4) {
                return;
            }
            // The absolute value keeps each box's minimum at or below its maximum even for a
            // negative width.
            const float w = std::fabs(words::Real(tokens[1]));
            const float t = words::Real(tokens[2]);
            const float r = words::Real(tokens[3]);
            for (float* box : {p->terrainBox, p->objectBox}) {
                box[0] = box[1] = -w;
                box[3] = box[4] = w;
                // The limit may lie below the floor depth, so the two are sorted: -400 gives a box
                // from -400 to -300.
                box[2] = std::min(t, kFloorDepth);
                box[5] = std::max(t, kFloorDepth);
            }
            p->boundRadiusSquared = r * r;
            return;
        }
        default:
            break;
    }
    if (count != 2) {
        return;
    }
    switch (id) {
        case kMaterial:
            p->material = InternName(tokens[1]);
            return;
        case kScale:
            p->scale = words::Real(tokens[1]);
            // The direction is derived from the scale and has to be refreshed with it. A package
            // with no shadow_scale line keeps its default direction.
            p->lightDirection = LightDirection(p->scale);
            return;
        case kRange:
            p->range = words::Real(tokens[1]);
            return;
        // Degrees become units of 16384 to a turn: 45 gives 2048, and -1 gives -45.
        case kOffsetRotation:
            // The product stays in 64 bits; the division truncates toward zero.
            p->rotationOffset = int32_t(int64_t(words::Int(tokens[1])) * kUnitsPerTurn / 360);
            return;
        default:
            return;
    }
}

std::unique_ptr<Shadow> ShadowFactory::CreateShadow(MeshSequence& sequence) {
    auto it = packages_.find(sequence.GetName());
    if (it == packages_.end()) {
        return nullptr;
    }
    // The new shadow keeps a reference to this package and to the factory, so both must outlive
    // it.
    ShadowPackage& package = *it->second;
    if (IsUnderground()) {
        const float x = package.terrainBox[3] - package.terrainBox[0];
        const float y = package.terrainBox[4] - package.terrainBox[1];
        // Compares the squared diagonal of the terrain box's footprint with 9. A half width of 1
        // gives 4 + 4 = 8 and passes; the default half width of 4 gives 128 and the model gets no
        // shadow.
        if (x * x + y * y > kUndergroundDiagonalSquared) {
            return nullptr;
        }
    }
    std::unique_ptr<Material> material;
    if (links_.materials != nullptr) {
        // Each shadow gets its own clone because it supplies its own projection and colour to it.
        // With no material factory the shadow is still made, with a null material.
        material = links_.materials->CloneMaterial(package.material, nullptr);
    }
    auto shadow = std::make_unique<Shadow>(*this, sequence, package, std::move(material));
    if (links_.options != nullptr && links_.options->IsFlagSet(e3dflag::kNewPrefetch) &&
        links_.materials != nullptr && links_.prefetch != nullptr) {
        // The shared material is prefetched here, not the clone made above.
        if (Material* m = links_.materials->LocateMaterial(package.material); m != nullptr) {
            links_.prefetch->AddMaterial(m);
        }
        // Flushes whatever is waiting, including entries queued before this call.
        if (links_.prefetch->GetMaterialCount() > 0 || links_.prefetch->GetSectionCount() > 0) {
            links_.prefetch->Flush();
        }
    }
    return shadow;
}

void ShadowFactory::ReleaseShadow(std::unique_ptr<Shadow> shadow) {
    if (shadow == nullptr) {
        return;
    }
    // Entries are set to null rather than removed, so the counts and the other indices still hold;
    // both passes skip nulls. The whole array is searched, as a shadow can be queued twice and old
    // pointers remain beyond the count after a draw. The shadow itself is destroyed on return,
    // once both lists are clear of it.
    for (Shadow*& entry : draw_) {
        if (entry == shadow.get()) {
            entry = nullptr;
        }
    }
    for (Shadow*& entry : silhouettes_) {
        if (entry == shadow.get()) {
            entry = nullptr;
        }
    }
}

void ShadowFactory::QueueShadow(Shadow& shadow) {
    // A full queue drops further shadows for that pass. Duplicates are not filtered, so a shadow
    // queued twice is drawn twice.
    if (drawCount_ < kListSize) {
        draw_[size_t(drawCount_++)] = &shadow;
    }
}

void ShadowFactory::Draw() {
    // Held until the function returns, so the counter covers the whole pass, early return
    // included.
    std::unique_ptr<CounterScope> timer;
    if (links_.monitor != nullptr) {
        timer = std::make_unique<CounterScope>(*links_.monitor, kShadowTimer);
    }
    RenderCore* core = links_.core;
    if (drawCount_ == 0 || core == nullptr) {
        // The queue is emptied even when nothing can be drawn, so that pointers do not pile up for
        // a later pass.
        drawCount_ = 0;
        return;
    }
    core->SetWorldTransform(nullptr);
    // Paired with PopRenderState after the loop; an early return added in between would leave the
    // state pushed.
    core->PushRenderState(0xC, 0x1012, 0xFFFFFF, 1024.0f, 16, 0.1f, 0.9f, 0xFFFFFFFFu, 0, 5, 6);
    bool projectedHere = false;
    // The view holds still for the whole pass.
    const Matrix eyeToWorld = Matrix::InverseRigid(core->GetViewMatrix());
    for (int32_t i = 0; i < drawCount_; ++i) {
        Shadow* shadow = draw_[size_t(i)];
        if (shadow == nullptr) {
            continue;
        }
        // Each render-to-texture caster draws into a target of its own: one
        // shared target would hold only the last caster's silhouette.
        if (mode_ == kModeRenderToTexture &&
            (shadow->GetFlags() & shadowflag::kRenderToTexture) != 0 &&
            shadow->GetRenderTarget() == nullptr && links_.textures != nullptr) {
            // If creation fails the target stays null, and the next Draw of this shadow tries
            // again.
            if (Texture* target = links_.textures->CreateDynamicTexture(kTargetKind, true)) {
                shadow->SetRenderTarget(target);
            }
        }
        // Tests the target rather than the mode, so a shadow that already has a target goes on
        // being listed after the mode changes.
        if (shadow->GetRenderTarget() != nullptr && silhouetteCount_ < kListSize) {
            silhouettes_[size_t(silhouetteCount_++)] = shadow;
        }
        Material* material = shadow->GetMaterial();
        // The call stands left of the || on purpose: the other way round, once one shadow had
        // returned true the rest would never be set up.
        projectedHere =
            FILE_LOCAL::ProjectWithoutProgram(*core, eyeToWorld, *shadow) || projectedHere;
        for (int s = 0; s < shadow->GetSectionCount(); ++s) {
            ShadowSection& section = shadow->GetSection(s);
            if (section.vertexCount == 0) {
                continue;
            }
            // Each section carries the matrix of the geometry it lies on, so the transform changes
            // per section and is cleared after the loop.
            core->SetWorldTransform(section.GetMatrix());
            core->DrawIndexedUserPositions(material, nullptr, false, section.indexCount,
                                           section.indices.data(), section.vertexCount,
                                           section.pool.GetBuildList());
        }
    }
    core->PopRenderState();
    if (projectedHere) {
        // The stage states set behind the material binder's back: the next
        // material sets its stages in full.
        core->ResetRenderStates();
    }
    core->SetWorldTransform(nullptr);
    drawCount_ = 0;
}

Material* ShadowFactory::BlackMaterial() {
    // The result is kept once found; a failed lookup leaves null and is repeated on the next call.
    if (black_ == nullptr && links_.materials != nullptr) {
        black_ = links_.materials->LocateMaterial(InternName("black_shadow"));
    }
    return black_;
}

bool ShadowFactory::RenderSilhouettes() {
    if (silhouetteCount_ == 0) {
        return false;
    }
    Material* black = BlackMaterial();
    for (int32_t i = 0; i < silhouetteCount_; ++i) {
        Shadow* shadow = silhouettes_[size_t(i)];
        if (shadow == nullptr) {
            continue;
        }
        Matrix seenFrom;
        // The light's projection is stored only when the silhouette was drawn. On failure the
        // shadow keeps the projection that matches what its target last received.
        if (shadow->GetCaster().RenderShadowSilhouette(
                shadow->GetMaterial(), black, shadow->GetPackage().lightDirection, &seenFrom)) {
            shadow->SetSilhouetteProjection(seenFrom);
        }
        silhouettes_[size_t(i)] = nullptr;
    }
    silhouetteCount_ = 0;
    // True means the list had entries, even if they were all released or failed to draw.
    return true;
}

}  // namespace engine3d
