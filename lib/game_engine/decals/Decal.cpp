/*
 * Projects a mark onto nearby geometry, then fades and draws it frame by frame. Project sets up
 * the texture frame and starts a walk of the owner or the universe, which hands triangles to
 * OnWalkTriangle. That method cuts them to the footprint and files them in sections, one for each
 * pair of matrices. Update later reads those sections, works out colour, animation frame and fade,
 * and issues the draws. The factory owns the decal and gives it up when Update returns false.
 */
#include "game_engine/decals/Decal.h"

#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "core/math/CRandom.h"
#include "game_engine/Engine3d.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/decals/DecalFactory.h"
#include "game_engine/materials/Material.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/world/Universe.h"
#include "platform/device/Device.h"

namespace engine3d {

namespace {
namespace FILE_LOCAL {

// Least dot product between a face and the projection normal; for unit vectors this is an angle of
// about 78 degrees, so side walls and back faces take no mark.
constexpr float kFaceDotMinimum = 0.2f;
constexpr int32_t kAngleMask = 0x3FFF;

float DistanceSquared(const Vector3d& a, const Vector3d& b) {
    const Vector3d d = a - b;
    return d.Dot(d);
}

void Extend(float bounds[6], const Vector3d& p) {
    bounds[0] = std::min(bounds[0], p.x);
    bounds[1] = std::min(bounds[1], p.y);
    bounds[2] = std::min(bounds[2], p.z);
    bounds[3] = std::max(bounds[3], p.x);
    bounds[4] = std::max(bounds[4], p.y);
    bounds[5] = std::max(bounds[5], p.z);
}

// An angle of the engine's table, or of the library's functions without
// an engine (tools and tests of the geometry alone).
void SinCos(int32_t angle, float& s, float& c) {
    if (const Engine3d* engine = Engine3d::Instance(); engine != nullptr) {
        s = engine->AngleSin(angle);
        c = engine->AngleCos(angle);
        return;
    }
    const float radians = float(angle & kAngleMask) * Engine3d::kRadiansPerUnit;
    s = std::sin(radians);
    c = std::cos(radians);
}

}  // namespace FILE_LOCAL
}  // namespace

void DecalSection::AddTriangle(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c,
                               float bounds[6]) {
    const Matrix* m = GetMatrix();
    for (const ClipVertex* v : {&a, &b, &c}) {
        // The bounds grow in world space because Update tests them against the frustum, while the
        // stored vertex stays in the geometry's own space and is moved by the section's matrix
        // when drawn.
        FILE_LOCAL::Extend(bounds, m != nullptr ? m->TransformPoint(v->position) : v->position);
        UnlitVertex record{v->position.x, v->position.y, v->position.z, v->normal.x,
                           v->normal.y,   v->normal.z,   v->u,          v->v};
        indices.push_back(uint16_t(pool.AddVertex(record)));
    }
    indexCount = int32_t(indices.size());
}

Decal::Decal(DecalFactory& factory, DecalPackage& package, DecalMaterial& entry,
             const Vector3d& point, const Vector3d& normal, MeshSequence* owner)
    : CgBinding(nullptr, nullptr),
      factory_(factory),
      entry_(entry),
      package_(package),
      owner_(owner) {
    textureMatrix_.SetIdentity();
    position_ = point;
    // The reference stays at the first hit for the decal's whole life, while position_ moves with
    // later projections. CanMerge measures from the reference, so repeated merges cannot make a
    // mark creep along a surface.
    reference_ = owner_ != nullptr ? owner_->WorldToLocal(point) : point;
    const size_t n = entry_.materials.size();
    if (n == 1) {
        material_ = entry_.materials[0];
    } else if (n >= 2) {
        // One of several materials is drawn at random and kept; an entry with no materials leaves
        // the pointer null.
        material_ = entry_.materials[size_t(factory_.GetRandom().Next()) % n];
    }
    RenderCore* core = factory_.GetLinks().core;
    // The decal runs its own animation clock only if the entry gives a rate and the material is
    // animated. The rate is sampled once, so two decals of one entry can play at different speeds.
    if (entry_.Has(decalflag::kFrameRate) && material_ != nullptr &&
        (material_->flags & matflag::kAnim1) != 0) {
        frameCount_ = material_->stages[0].GetFrameCount();
        if (frameCount_ > 0) {
            state |= kAnimating;
            frameRate_ = entry_.frameRate.Sample();
            startTime_ = core != nullptr ? core->GetAccumulatedTime() : 0.0f;
        }
    }
    (void)Project(point, normal);
}

Decal::~Decal() {
    // The material outlives the decal: no binder may be left pointing here.
    for (Material* m : {material_, boundMaterial_}) {
        // Decals can share a material, so the pointer is cleared only if it still names this one.
        // The comparison uses the CgBinding base because that is the address Update stores.
        if (m != nullptr && m->userData == static_cast<CgBinding*>(this)) {
            m->userData = nullptr;
        }
    }
}

// Caps intensity at 100 and derives the target fade, which Update approaches over time: 40 gives a
// target of about 0.4. The negated test sends NaN to zero as well as negative values. A target of
// zero ends in release once the fade reaches it.
void Decal::SetIntensity(float value) {
    intensity_ = std::min(value, 100.0f);
    if (!(intensity_ > 0.0f)) {
        intensity_ = 0;
        targetFade_ = 0;
    } else {
        targetFade_ = intensity_ * 0.01f;
    }
    if (targetFade_ != currentFade_) {
        state |= kFading;
    }
}

void Decal::LowerIntensity(float amount) {
    SetIntensity(intensity_ - amount);
}

// Runs once from the constructor and again for each merged hit, adding triangles to those already
// held. The frame vectors, inverse sizes and texture matrix must be set before the walk, since
// OnWalkTriangle reads them.
bool Decal::Project(const Vector3d& point, const Vector3d& normal) {
    // Each projection strengthens the mark by 50. A new decal starts at 100 and is capped there,
    // so it begins at full fade; one weakened to 40 rises to 90.
    SetIntensity(intensity_ + 50.0f);
    int32_t angle = 0;
    if (entry_.Has(decalflag::kRandomOrientation)) {
        angle = factory_.GetRandom().Next() & FILE_LOCAL::kAngleMask;
    }
    float s = 0, c = 1;
    FILE_LOCAL::SinCos(angle, s, c);
    textureMatrix_.SetIdentity();
    textureMatrix_.m[0][0] = c, textureMatrix_.m[0][1] = s;
    textureMatrix_.m[1][0] = -s, textureMatrix_.m[1][1] = c;
    // Shifts the texture so that the hit point, where both surface coordinates are 0, lands in the
    // middle of the image at 0.5, 0.5.
    textureMatrix_.m[3][0] = 0.5f, textureMatrix_.m[3][1] = 0.5f, textureMatrix_.m[3][2] = 0.0f;
    if (sectionCount_ > 0) {
        current_ = sections_[0].get();
    }
    age_ = 0;
    position_ = point;
    normal_ = normal;
    if (owner_ != nullptr) {
        // Points on an owner are kept in its local space so that they stay comparable after it
        // moves.
        local_ = owner_->WorldToLocal(point);
        points_.push_back(local_);
    } else {
        points_.push_back(point);
    }
    const Vector3d up{0, 0, 1};
    // Removes from the up vector its part along the normal, leaving the upward direction within
    // the surface. For a wall with normal (1, 0, 0) the tangent is (0, 0, 1) and the bitangent (0,
    // -1, 0).
    tangent_ = up - normal_ * normal_.Dot(up);
    if (tangent_.Length() == 0.0f) {
        tangent_ = {1, 1, 1};
    } else {
        tangent_.Normalize();
    }
    bitangent_ = Vector3d::Cross(normal_, tangent_);
    float w = 0, h = 0;
    if (entry_.Has(decalflag::kWidthHeight)) {
        w = entry_.width.Sample();
        h = entry_.height.Sample();
    } else {
        w = h = entry_.size.Sample();
    }
    // The larger side serves as the half size of the search box, which covers the footprint at any
    // rotation: a 2 by 1 mark reaches about 1.12 from its centre, and the box reaches 2.
    const float extent = std::max(w, h);
    inverseWidth_ = 1.0f / w;
    inverseHeight_ = 1.0f / h;
    const float box[6] = {-extent, -extent, -extent, extent, extent, extent};
    if (owner_ != nullptr) {
        owner_->CollectDecalGeometry(*this, point, box);
    } else if (Universe* universe = factory_.GetLinks().universe; universe != nullptr) {
        universe->BoxWalk(*this, point, box, kWalkMask, kWalkLimit);
    }
    // Sections are finished after the walk, when no more triangles will be added for this
    // projection.
    for (int i = 0; i < sectionCount_; ++i) {
        sections_[size_t(i)]->Finish();
    }
    return true;
}

// Tries the last section used, then the others, then opens a new slot. Matrices are matched by
// address, not by content. The caller must have checked that a slot is free and that the render
// core exists, as neither is tested here.
DecalSection& Decal::FindSection(const Matrix* transform, const Matrix* extra) {
    if (current_ != nullptr && current_->transform == transform && current_->extra == extra) {
        return *current_;
    }
    for (int i = 0; i < sectionCount_; ++i) {
        DecalSection& s = *sections_[size_t(i)];
        if (s.transform == transform && s.extra == extra) {
            current_ = &s;
            return s;
        }
    }
    std::unique_ptr<DecalSection>& slot = sections_[size_t(sectionCount_++)];
    if (slot == nullptr) {
        slot = std::make_unique<DecalSection>(factory_.GetLinks().core->GetVertexBufferManager());
    }
    slot->Open(transform, extra, CopiesTransforms());
    current_ = slot.get();
    return *slot;
}

void Decal::OnWalkTriangle(Material* material, const Vector3d& a, const Vector3d& b,
                           const Vector3d& c, const Matrix* transform, const Matrix* extra) {
    ++calls;
    // These checks protect FindSection, which indexes the section array and uses the core without
    // testing either. A triangle without a material is not subject to the package's exclusions.
    if (sectionCount_ >= kSections || factory_.GetLinks().core == nullptr ||
        (material != nullptr && package_.Excludes(material->surfaceType))) {
        return;
    }
    // The section comes before the facing test because its matrix is needed to get world
    // positions. It can therefore stay empty, which is why Update skips sections without vertices.
    DecalSection& section = FindSection(transform, extra);
    const Matrix* m = section.GetMatrix();
    const Vector3d local[3] = {a, b, c};
    Vector3d world[3];
    for (int k = 0; k < 3; ++k) {
        world[k] = m != nullptr ? m->TransformPoint(local[k]) : local[k];
    }
    const Vector3d face = FaceNormal(world[0], world[1], world[2]);
    // Written as a negated comparison so that a NaN dot product is rejected too.
    if (!(face.Dot(normal_) >= FILE_LOCAL::kFaceDotMinimum)) {
        return;
    }
    float size = 1, cu = 0, cv = 0;
    if (entry_.Has(decalflag::kFourCells)) {
        const int32_t r = factory_.GetRandom().Next() & 3;
        size = 0.5f, cu = 0.5f * float(r & 1), cv = 0.5f * float(r >> 1);
    } else if (entry_.Has(decalflag::kSixteenCells)) {
        // The low two bits pick the column and the high two the row. A draw of 6 gives column 2
        // and row 1, so the cell spans 0.5 to 0.75 in u and 0.25 to 0.5 in v.
        const int32_t r = factory_.GetRandom().Next() & 15;
        size = 0.25f, cu = 0.25f * float(r & 3), cv = 0.25f * float(r >> 2);
    } else {
        // The cell is drawn once per kept triangle whichever the entry uses.
        (void)factory_.GetRandom().Next();
    }
    // Clipping to the cell rather than to the whole image keeps neighbouring cells of the texture
    // out of the mark.
    clipper_.SetBounds(cu, cv, cu + size, cv + size);
    const Vector3d localNormal = FaceNormal(a, b, c);
    ClipVertex v[3];
    for (int k = 0; k < 3; ++k) {
        const Vector3d d = world[k] - position_;
        // Dividing by the width makes the footprint one unit wide. Without rotation or cells, a
        // vertex 1 unit along the tangent of a mark 2 wide gets 0.5 here and u = 1 after the
        // shift, exactly on the edge.
        const float s = d.Dot(tangent_) * inverseWidth_;
        const float t = d.Dot(bitangent_) * inverseHeight_;
        const Vector3d uv = textureMatrix_.TransformPoint({s, t, 0});
        v[k].position = local[k];
        v[k].normal = localNormal;
        v[k].u = uv.x * size + cu;
        v[k].v = uv.y * size + cv;
    }
    switch (clipper_.ClipTriangle(v[0], v[1], v[2], polygon_)) {
        case PolygonClipper::kInside:
            section.AddTriangle(v[0], v[1], v[2], bounds_);
            break;
        case PolygonClipper::kClipped:
            // A triangle cut by a rectangle stays convex, so a fan from its first point covers it.
            // Five points give the triangles 0-1-2, 0-2-3 and 0-3-4; fewer than three add nothing.
            for (size_t k = 2; k < polygon_.size(); ++k) {
                section.AddTriangle(polygon_[0], polygon_[k - 1], polygon_[k], bounds_);
            }
            break;
        case PolygonClipper::kOutside:
            break;
    }
}

// Tells whether a hit can be added to this decal instead of making a new one. The flag tooClose is
// written only when the result is true, so the caller must initialise it.
bool Decal::CanMerge(const DecalMaterial* entry, const Vector3d& point, bool& tooClose,
                     const MeshSequence* owner) const {
    if (owner != owner_ || entry != &entry_ || intensity_ < DecalFactory::kMergeIntensity) {
        return false;
    }
    const Vector3d p = owner_ != nullptr ? owner_->WorldToLocal(point) : point;
    if (FILE_LOCAL::DistanceSquared(p, reference_) > DecalFactory::kMergeDistanceSquared) {
        return false;
    }
    // Compares with every earlier projection point, in the same space as those were stored: local
    // with an owner, world without.
    tooClose = std::any_of(points_.begin(), points_.end(), [&](const Vector3d& q) {
        return FILE_LOCAL::DistanceSquared(p, q) < entry_.spacingSquared;
    });
    return true;
}

bool Decal::Update(float frameTime) {
    if ((state & kFinished) != 0) {
        return false;
    }
    RenderCore* core = factory_.GetLinks().core;
    const Vector3d camera = core != nullptr ? core->GetEye() : Vector3d{};
    float d2 = 0;
    if (owner_ == nullptr) {
        d2 = FILE_LOCAL::DistanceSquared(camera, position_);
        // Out of range, a decal without an owner is released, while one on an owner is kept
        // undrawn and does not age, since the owner may come back into range.
        if (d2 > entry_.rangeSquared) {
            return false;
        }
    } else {
        d2 = FILE_LOCAL::DistanceSquared(camera, owner_->position);
        if (d2 > entry_.rangeSquared) {
            return true;
        }
    }
    age_ += frameTime;
    // Colour starts afresh from the entry each frame because the fades below multiply its alpha in
    // place and would otherwise accumulate.
    std::copy(std::begin(entry_.colour), std::end(entry_.colour), colour_);
    texture_[0] = texture_[1] = 0;
    texture_[2] = texture_[3] = 1;
    Material* drawn = material_;
    if (material_ != nullptr && (material_->flags & matflag::kAnim1) != 0) {
        int32_t frame = -1;
        if ((state & kAnimating) != 0) {
            frame =
                (state & kFrozen) != 0
                    ? frameCount_ - 1
                    : int32_t((core != nullptr ? core->GetAccumulatedTime() - startTime_ : 0.0f) *
                              frameRate_);
            // With 8 frames at 10 per second, frame 8 is reached after 0.8 seconds. The decal then
            // ends, or with the freeze flag stays on frame 7 from then on.
            if (frame >= frameCount_) {
                if (!entry_.Has(decalflag::kFreeze)) {
                    state |= kFinished;
                    return false;
                }
                state |= kFrozen;
                frame = frameCount_ - 1;
            }
        }
        float rectangle[4] = {0, 0, 1, 1};
        drawn = material_->ResolveAnimatedFrame(0, frame, rectangle);
        texture_[0] = rectangle[0], texture_[1] = rectangle[1];
        texture_[2] = rectangle[2] - rectangle[0], texture_[3] = rectangle[3] - rectangle[1];
        if (drawn != nullptr && drawn != material_) {
            // A frame's own material takes over the stage setup, vertex shader and shading bit of
            // the decal's material, so that each frame is drawn the same way as the base.
            drawn->SetStageSetupPointer(0, material_->stages[0].setup);
            drawn->vertexShader = material_->vertexShader;
            drawn->flags =
                (drawn->flags & ~matflag::kShaded) | (material_->flags & matflag::kShaded);
        }
        if (drawn == nullptr) {
            drawn = material_;
        }
    }
    if (!entry_.Has(decalflag::kFixedFade)) {
        bool seen = false;
        if (owner_ == nullptr) {
            // A class of 3 counts as out of view; without a core the decal counts as seen.
            seen = core == nullptr || core->GetFrustum().ClassifyBox(bounds_) != 3;
        } else {
            bool hidden = false;
            seen = owner_->WasDrawnRecently(hidden) && !hidden;
        }
        if (!seen) {
            if (entry_.Has(decalflag::kKeep) || entry_.Has(decalflag::kInfinite)) {
                return true;
            }
            // Unseen time adds up in age_, which is reset when the decal is seen. After more than
            // 10 seconds a decal without an owner is released. This early return also holds back
            // any running intensity fade.
            return !(age_ > kUnseenSeconds && owner_ == nullptr);
        }
        age_ = 0;
        if (d2 >= 1.0f) {
            lastDistanceSquared_ = d2;
            // Alpha falls in a straight line with distance: at 50 units of a range of 100 it is
            // halved.
            const float f = std::clamp(std::sqrt(d2) * entry_.inverseRange, 0.0f, 1.0f);
            colour_[3] *= 1.0f - f;
        }
    } else {
        // Here age counts from the last projection and is not reset by being seen. With a fade
        // time of 4, alpha is down to 0.75 after 1 second.
        if (age_ > entry_.fadeTime) {
            return false;
        }
        colour_[3] *= 1.0f - age_ / entry_.fadeTime;
    }
    // Strengthening runs at 2 per second and weakening at 1, so a drop from 1 to 0.4 takes 0.6
    // seconds. Landing on the target exactly lets the zero test below work and releases the decal.
    if ((state & kFading) != 0) {
        if (targetFade_ > currentFade_) {
            currentFade_ += 2.0f * frameTime;
            if (currentFade_ >= targetFade_) {
                currentFade_ = targetFade_;
                state &= ~kFading;
            }
        } else {
            currentFade_ -= frameTime;
            if (currentFade_ <= targetFade_) {
                currentFade_ = targetFade_;
                state &= ~kFading;
                if (currentFade_ == 0.0f) {
                    return false;
                }
            }
        }
    }
    colour_[3] *= currentFade_;
    // Ageing and fading are complete at this point, so a decal without a core still lives and
    // expires by the same rules.
    if (core == nullptr) {
        return true;
    }
    if (platform::device::Device* device = core->GetDevice(); device != nullptr) {
        const auto byte = [](float v) { return uint32_t(int32_t(v * 255.0f)) & 0xFF; };
        const uint32_t argb = byte(colour_[3]) << 24 | byte(colour_[0]) << 16 |
                              byte(colour_[1]) << 8 | byte(colour_[2]);
        (void)device->SetRenderState(platform::device::rs::kTextureFactor, argb);
        platform::device::DeviceMatrix t;
        // Scale goes on the diagonal and offset in the third row. A frame rectangle from 0.25 to
        // 0.5 in u gives offset 0.25 and scale 0.25.
        t.m[0][0] = texture_[2];
        t.m[1][1] = texture_[3];
        t.m[2][2] = 1.0f;
        t.m[3][3] = 1.0f;
        t.m[2][0] = texture_[0];
        t.m[2][1] = texture_[1];
        (void)device->SetTransform(platform::device::ts::kTexture0, t);
    }
    if (drawn != nullptr) {
        // Set just before the draws because other decals may use the same material and would have
        // left their own binding in it. The destructor uses boundMaterial_ to undo this.
        drawn->userData = static_cast<CgBinding*>(this);
        boundMaterial_ = drawn;
    }
    for (int i = 0; i < sectionCount_; ++i) {
        DecalSection& s = *sections_[size_t(i)];
        if (s.vertexCount == 0) {
            continue;
        }
        core->SetWorldTransform(s.GetMatrix());
        core->DrawIndexedUserLit(drawn, nullptr, false, s.indexCount, s.indices.data(),
                                 s.vertexCount, s.pool.GetBuildList());
    }
    return true;
}

bool Decal::CanBind(int32_t bindType) {
    return bindType == 8 || bindType == 13;
}

// Returns pointers into the decal itself, so they are valid only while it lives, and Update
// rewrites the four floats behind them.
const float* Decal::GetBindValue(int32_t bindType, Material*, void*) {
    switch (bindType) {
        case 8:
            return colour_;
        case 13:
            return texture_;
        default:
            return nullptr;
    }
}

}  // namespace engine3d
