/*
 * Projects a caster's shadow texture onto the nearby upward-facing triangles of the world. Update
 * drives it: when the caster has moved far enough, Gather walks the universe, and the walk hands
 * triangles to OnWalkTriangle, which sorts them into sections by transform. Update then computes
 * the texture matrix and the fade and queues the shadow with its factory. The material reads both
 * values through GetBindValue, so they must be written before the shadow is drawn. Sections are
 * reused between walks, and sectionCount_ tells how many are current.
 */
#include "game_engine/shadows/Shadow.h"

#include <cmath>

#include "core/FileLocal.h"
#include "game_engine/decals/PolygonClipper.h"
#include "game_engine/materials/Material.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/shadows/ShadowFactory.h"
#include "game_engine/textures/Texture.h"
#include "game_engine/textures/TextureFactory.h"
#include "game_engine/world/Universe.h"

namespace engine3d {

namespace {
namespace FILE_LOCAL {

// Field of view (radians) and depth range of the light's projection.
constexpr float kFieldOfView = 1.22f;
// Depth comes out as (z * scale + offset) / z, which is 0 at z = 0.1 and reaches 1 near z = 600.
constexpr float kDepthScale = 1.0001667f, kDepthOffset = -0.10001667f;
constexpr int32_t kQuarterTurn = 4096;

Matrix Identity() {
    Matrix m;
    m.SetIdentity();
    return m;
}

Matrix LightProjection() {
    const float h = kFieldOfView * 0.5f;
    Matrix p = Identity();
    // The cotangent would blow up for a tiny angle, so the matrix stays at identity there. At the
    // present field of view h is 0.61 and the factor about 1.43. The x axis is mirrored in both
    // cases.
    if (std::fabs(std::sin(h)) >= 0.01f) {
        p = Matrix{};
        p.m[0][0] = p.m[1][1] = std::cos(h) / std::sin(h);
        p.m[2][2] = kDepthScale;
        p.m[2][3] = 1.0f;
        p.m[3][2] = kDepthOffset;
    }
    p.m[0][0] = -p.m[0][0];
    return p;
}

}  // namespace FILE_LOCAL
}  // namespace

void ShadowSection::AddTriangle(const Vector3d& a, const Vector3d& b, const Vector3d& c) {
    const Matrix* m = GetMatrix();
    const auto world = [m](const Vector3d& p) { return m != nullptr ? m->TransformPoint(p) : p; };
    // The facing is judged in world space, but the untransformed points are stored. Written as a
    // negation, the test also drops a NaN normal along with walls and undersides.
    if (!(FaceNormal(world(a), world(b), world(c)).z > 0.0f)) {
        return;
    }
    for (const Vector3d* p : {&a, &b, &c}) {
        indices.push_back(uint16_t(pool.AddVertex(RawVertex{p->x, p->y, p->z})));
    }
    indexCount = int32_t(indices.size());
}

Shadow::Shadow(ShadowFactory& factory, MeshSequence& caster, ShadowPackage& package,
               std::unique_ptr<Material> material)
    : CgBinding(nullptr, nullptr),
      factory_(factory),
      flags_(package.flags),
      caster_(caster),
      package_(package),
      material_(std::move(material)),
      inverseRange_(1.0f / package.range),
      range_(package.range),
      rangeSquared_(package.range * package.range),
      rotationOffset_(package.rotationOffset) {
    textureMatrix_.SetIdentity();
    if (material_ != nullptr) {
        // The cast fixes which base the stored pointer addresses, so readers must take userData
        // back as a CgBinding and not as a Shadow.
        material_->userData = static_cast<CgBinding*>(this);
        (void)material_->SetStageSetup(0, InternName("shadow"));
    }
}

// The shadow deletes the render target it was given. The material's stage lets go of the texture
// first, so it never points at a deleted one.
Shadow::~Shadow() {
    if (target_ != nullptr && factory_.GetLinks().textures != nullptr) {
        if (material_ != nullptr) {
            material_->stages[0].texture = nullptr;
        }
        (void)factory_.GetLinks().textures->DeleteTexture(target_->name);
    }
}

void Shadow::SetRenderTarget(Texture* target) {
    target_ = target;
    if (material_ != nullptr) {
        material_->stages[0].texture = target;
        material_->stages[0].kind = StageSourceKind::Texture;
    }
}

void Shadow::Gather(const Vector3d& position) {
    ++projections_;
    last_ = position;
    // Clearing the current section forces the first triangle to open a new one, even if its
    // transform equals that of the previous walk.
    current_ = nullptr;
    sectionCount_ = 0;
    Universe* universe = factory_.GetLinks().universe;
    if (universe != nullptr && (flags_ & shadowflag::kTerrain) != 0) {
        universe->BoxWalk(*this, position, package_.terrainBox, kTerrainMask, kWalkLimit);
    }
    if (universe != nullptr && (flags_ & shadowflag::kObjects) != 0) {
        universe->BoxWalk(*this, position, package_.objectBox, kObjectMask, kWalkLimit);
    }
    for (int i = 0; i < sectionCount_; ++i) {
        sections_[size_t(i)]->Finish();
    }
}

void Shadow::Update(const Vector3d& position, const Quaternion& rotation, const Vector3d& viewer) {
    if (factory_.GetShadowMode() == ShadowFactory::kModeOff) {
        return;
    }
    // Height is ignored both here and in the movement test below, so a caster that only rises or
    // sinks does not start a new walk.
    const float dx = position.x - viewer.x, dy = position.y - viewer.y;
    const float d2 = dx * dx + dy * dy;
    if (d2 > rangeSquared_) {
        return;
    }
    const float mx = position.x - last_.x, my = position.y - last_.y;
    // last_ changes only in Gather, so small steps add up until they pass the radius. With a
    // squared radius of 4, a move of exactly 2 is not yet enough.
    if (mx * mx + my * my > package_.boundRadiusSquared) {
        Gather(position);
    }
    if (sectionCount_ == 0) {
        return;
    }
    Matrix view = FILE_LOCAL::Identity();
    (void)view.LookAt(position + package_.lightDirection, position, {0, 0, 1});
    const Matrix viewProjection = Matrix::Multiply(view, FILE_LOCAL::LightProjection());
    Matrix b = FILE_LOCAL::Identity();
    if ((flags_ & shadowflag::kOriented) != 0) {
        int32_t yaw = 0;
        // When the shadow is rendered to a texture, only the package's rotation offset turns it.
        // Otherwise the caster's heading counts too: an angle of 1024 gives a yaw of 3072.
        if (!((flags_ & shadowflag::kRenderToTexture) != 0 &&
              factory_.GetShadowMode() == ShadowFactory::kModeRenderToTexture)) {
            int32_t a0 = 0, a1 = 0, a2 = 0;
            rotation.GetAngles(a0, a1, a2);
            yaw = FILE_LOCAL::kQuarterTurn - a2;
        }
        b.SetRotationAngles(0, 0, yaw + rotationOffset_);
    }
    // Moves the centre of the projection from (0, 0) to the texture's middle at (0.5, 0.5) once w
    // is divided out.
    b.m[3][0] = b.m[3][1] = b.m[3][2] = 0.5f;
    textureMatrix_ = Matrix::Multiply(viewProjection, b);
    textureMatrix_.Transpose();
    // Fades linearly with distance: at a range of 20, a viewer 5 away gives 0.75, and one at the
    // limit gives 0.
    colour_[3] = 1.0f - std::sqrt(d2) * inverseRange_;
    factory_.QueueShadow(*this);
}

void Shadow::OnWalkTriangle(Material* material, const Vector3d& a, const Vector3d& b,
                            const Vector3d& c, const Matrix* transform, const Matrix* extra) {
    const uint32_t materialFlags = material != nullptr ? material->flags : 0;
    if ((materialFlags & matflag::kNoShadows) != 0) {
        return;
    }
    ++calls;
    if (sectionCount_ >= kSections) {
        return;
    }
    // Above ground, such a shadow falls only on materials lit by the global light; underground the
    // restriction is lifted.
    if ((flags_ & shadowflag::kOutsideOnly) != 0 && !factory_.IsUnderground() &&
        (materialFlags & matflag::kGlobalLight) == 0) {
        return;
    }
    RenderCore* core = factory_.GetLinks().core;
    if (core == nullptr) {
        return;
    }
    // Only the current section is compared, by pointer, so returning to an earlier transform opens
    // another section and uses up one more slot.
    if (current_ == nullptr || current_->transform != transform || current_->extra != extra) {
        std::unique_ptr<ShadowSection>& slot = sections_[size_t(sectionCount_++)];
        if (slot == nullptr) {
            slot = std::make_unique<ShadowSection>(core->GetVertexBufferManager());
        }
        // The ground under a caster stays put: the walk's matrices are copied,
        // since the walk may hand the same storage to other placements later.
        slot->Open(transform, extra, true);
        current_ = slot.get();
        // The sixteenth section is opened but never filled.
        if (sectionCount_ >= kSections) {
            return;
        }
    }
    current_->AddTriangle(a, b, c);
}

// The accepted numbers must match the cases in GetBindValue, which returns null for anything else.
bool Shadow::CanBind(int32_t bindType) {
    return bindType == 47 || bindType == 8;
}

// The pointers lead into this object, so they last only as long as the shadow, and their contents
// change with the next Update.
const float* Shadow::GetBindValue(int32_t bindType, Material*, void*) {
    switch (bindType) {
        case 47:
            return &textureMatrix_.m[0][0];
        case 8:
            return colour_;
        default:
            return nullptr;
    }
}

}  // namespace engine3d
