// Poses, the bone hierarchy and attachment of a model instance.
#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "game_engine/animation/AnimationSystem.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/RenderSeams.h"
#include "game_engine/resources/AttachmentRuleFactory.h"
#include "game_engine/sequence/InfluencePool.h"
#include "game_engine/sequence/MeshSequenceBase.h"
#include "game_engine/sequence/MeshSequenceFactory.h"
#include "game_engine/shadows/Shadow.h"

namespace engine3d {

namespace {
namespace FILE_LOCAL {

Matrix Identity() {
    Matrix m;
    m.SetIdentity();
    return m;
}

// The comparison is exact, with no tolerance: a quaternion and its negation count as different
// although they describe the same turn, and a NaN component never equals itself, so such a value
// is always taken as a change.
bool SameQuaternion(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

bool SameVector(const Vector3d& a, const Vector3d& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// a * b in double precision, as the full-resolution skinning runs.
std::array<double, 16> MultiplyD(const std::array<double, 16>& a, const std::array<double, 16>& b) {
    std::array<double, 16> out{};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += a[size_t(r * 4 + k)] * b[size_t(k * 4 + c)];
            }
            out[size_t(r * 4 + c)] = sum;
        }
    }
    return out;
}

std::array<double, 16> ToDouble(const Matrix& m) {
    std::array<double, 16> out{};
    for (int i = 0; i < 16; ++i) {
        out[size_t(i)] = m.m[i / 4][i % 4];
    }
    return out;
}

Matrix ToFloat(const std::array<double, 16>& d) {
    Matrix m;
    for (int i = 0; i < 16; ++i) {
        m.m[i / 4][i % 4] = static_cast<float>(d[size_t(i)]);
    }
    return m;
}

}  // namespace FILE_LOCAL
}  // namespace

MeshSequence::MeshSequence(MeshSequenceFactory& factory, MeshSequenceBase& base, int32_t guid)
    : name_(base.name), guid_(guid), factory_(&factory), base_(&base) {
    handle_.Install(this, HandleTag::MeshSequence);
    pool_ = &factory.GetInfluencePool();
    ownWorld_ = FILE_LOCAL::Identity();
    const size_t count = size_t(std::max(base.boneCount, 0));
    // The poses and the three matrix arrays run in parallel and share one index, the level 0 bone
    // number. Any code that resizes one must resize the others, because the range checks test one
    // array and then index another.
    bones_.resize(count);
    local_.assign(count, FILE_LOCAL::Identity());
    world_.assign(count, FILE_LOCAL::Identity());
    skin_.assign(count, FILE_LOCAL::Identity());
    if (const MeshSkeleton* zero = base.Level0(); zero != nullptr) {
        for (size_t i = 0; i < count && i < zero->boneNames.size(); ++i) {
            bones_[i].name = zero->boneNames[i];
        }
    }
    for (int level = 0; level < MeshSequenceBase::kLevels; ++level) {
        if (!base.boneMasks[size_t(level)].empty()) {
            SetBoneMask(level, base.boneMasks[size_t(level)]);
        }
    }
    // The level has to be chosen before the locals are built: RebuildLocal finds its rest
    // transform through lod_, and with a base but no level it returns without writing anything.
    if (base.levelCount > 0) {
        SelectLevel(0);
        RebuildRestLocals();
    }
    CreateMarks();
}

// Replaces the whole bone list, so every override, sample and flag held in the old poses is lost.
// The matrices start at identity and are not built from a rest pose here.
void MeshSequence::SetBones(const std::vector<StringRef>& names) {
    bones_.clear();
    bones_.resize(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        bones_[i].name = names[i];
    }
    local_.assign(names.size(), FILE_LOCAL::Identity());
    world_.assign(names.size(), FILE_LOCAL::Identity());
    skin_.assign(names.size(), FILE_LOCAL::Identity());
    MarkDirty();
}

// With no level selected the answer is composed from the root's rotation, scale and position
// alone; the bone index and any parent instance are ignored. That result lives in ownWorld_, so
// the next such call overwrites what the returned pointer shows. With a level selected, a bone
// which that level lacks yields null.
const Matrix* MeshSequence::GetBoneMatrix(int32_t bone) {
    if (lod_ == nullptr) {
        Matrix rotation;
        rootQuat_.ToMatrix(rotation);
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                // Translation sits in row 3 and vectors multiply from the left, so scaling column
                // c stretches the result along the outer axes, after the rotation.
                rotation.m[r][c] *= rootScale_[c];
            }
        }
        rotation.SetTranslation(position);
        ownWorld_ = rotation;
        return &ownWorld_;
    }
    if (bone < 0 || size_t(bone) >= world_.size() || lod_->skeleton == nullptr ||
        size_t(bone) >= lod_->skeleton->fromLevel0.size() ||
        lod_->skeleton->fromLevel0[size_t(bone)] < 0) {
        return nullptr;
    }
    Refresh();
    return &world_[size_t(bone)];
}

// Zero marks a free slot, so keys must be nonzero. The first free slot is taken without looking
// for the same key elsewhere; a full table returns false and changes nothing.
bool MeshSequence::AttachEffect(int32_t key) {
    for (int32_t& slot : effects_) {
        if (slot == 0) {
            slot = key;
            return true;
        }
    }
    return false;
}

// Frees only the first slot that holds the key, so a key attached twice needs two detaches.
bool MeshSequence::DetachEffect(int32_t key) {
    for (int32_t& slot : effects_) {
        if (slot == key) {
            slot = 0;
            return true;
        }
    }
    return false;
}

// Builds the Hamilton product z * y * x of three single-axis turns. Three zero angles give sines
// of 0 and cosines of 1, hence the identity (0, 0, 0, 1).
Quaternion MeshSequence::AnglesToQuaternion(const int32_t angles[3]) {
    constexpr float kRadiansPerUnit = 6.283185307179586f / float(kAngleUnits);
    // Half angles by integer division, through a table of one-unit steps.
    auto sinCos = [](int32_t angle, float& s, float& c) {
        // Division truncates toward zero, so 5 and 4 both give a half angle of 2. The mask then
        // wraps negative values into one turn (-2 becomes -1, then kAngleUnits - 1), which works
        // only while kAngleUnits is a power of two.
        const float radians = float((angle / 2) & (kAngleUnits - 1)) * kRadiansPerUnit;
        s = std::sin(radians);
        c = std::cos(radians);
    };
    float sx, cx, sy, cy, sz, cz;
    sinCos(angles[0], sx, cx);
    sinCos(angles[1], sy, cy);
    sinCos(angles[2], sz, cz);
    Quaternion q;
    q.x = sx * cy * cz - cx * sy * sz;
    q.y = cx * sy * cz + sx * cy * sz;
    q.z = cx * cy * sz - sx * sy * cz;
    q.w = cx * cy * cz + sx * sy * sz;
    return q;
}

const MeshPose* MeshSequence::GetPose(int32_t bone) const {
    return bone >= 0 && size_t(bone) < bones_.size() ? &bones_[size_t(bone)] : nullptr;
}

// Bone 0 is special: its value is mirrored in position, which places the instance when no level is
// selected, and the change test uses that copy. Other bones compare with their stored override. An
// unchanged value returns early, which spares the dirty walk through the attached children.
void MeshSequence::SetPos(int32_t bone, const Vector3d& value) {
    if (bone < 0 || size_t(bone) >= bones_.size()) {
        return;
    }
    MeshPose& pose = bones_[size_t(bone)];
    if (bone == 0) {
        if (FILE_LOCAL::SameVector(position, value)) {
            return;
        }
        position = value;
    } else if (FILE_LOCAL::SameVector(pose.overridePosition, value)) {
        return;
    }
    MarkDirty();
    pose.overridePosition = value;
    pose.flags |= MeshPose::kPosition;
    RebuildLocal(bone);
}

// Stores a rotation override that RebuildLocal combines with the sampled or rest rotation; it does
// not replace that rotation. The absolute flag selects the operand order there, and also whether a
// sampled position is turned along with it. For bone 0 the value is mirrored in rootQuat_.
void MeshSequence::SetQuat(int32_t bone, const Quaternion& value, bool absolute) {
    if (bone < 0 || size_t(bone) >= bones_.size()) {
        return;
    }
    if (bone == 0) {
        if (FILE_LOCAL::SameQuaternion(rootQuat_, value)) {
            return;
        }
        rootQuat_ = value;
    }
    MeshPose& pose = bones_[size_t(bone)];
    if (FILE_LOCAL::SameQuaternion(pose.overrideRotation, value)) {
        return;
    }
    MarkDirty();
    pose.overrideRotation = value;
    pose.flags |= MeshPose::kRotation;
    if (absolute) {
        pose.flags &= ~uint32_t(MeshPose::kRotationAfterSample);
    } else {
        pose.flags |= MeshPose::kRotationAfterSample;
    }
    RebuildLocal(bone);
}

void MeshSequence::SetRot(int32_t bone, const int32_t angles[3], bool absolute) {
    if (bone < 0 || size_t(bone) >= bones_.size()) {
        return;
    }
    if (bone == 0) {
        // The root's raw angles are remembered so that a repeated call ends before the sines and
        // cosines are computed.
        if (std::equal(angles, angles + 3, rootAngles_)) {
            return;
        }
        std::copy(angles, angles + 3, rootAngles_);
    }
    SetQuat(bone, AnglesToQuaternion(angles), absolute);
}

void MeshSequence::SetPosRot(int32_t bone, const Vector3d& value, const int32_t angles[3]) {
    SetPos(bone, value);
    SetRot(bone, angles, true);
}

// Sets position, rotation and pivot in one step, with a single rebuild and no test for unchanged
// values. The pivot takes effect only while the bone has no scale, since RebuildLocal tests kScale
// first.
void MeshSequence::SetPosRotOffset(int32_t bone, const Vector3d& value, const int32_t angles[3],
                                   const Vector3d& offset) {
    if (bone < 0 || size_t(bone) >= bones_.size()) {
        return;
    }
    const Quaternion q = AnglesToQuaternion(angles);
    if (bone == 0) {
        position = value;
        rootQuat_ = q;
    }
    MeshPose& pose = bones_[size_t(bone)];
    pose.flags |= MeshPose::kPosition | MeshPose::kRotation | MeshPose::kPivot;
    pose.overridePosition = value;
    pose.overrideRotation = q;
    pose.pivot = offset;
    MarkDirty();
    RebuildLocal(bone);
}

void MeshSequence::SetBoneScale(int32_t bone, const float scale[3]) {
    if (bone < 0 || size_t(bone) >= bones_.size()) {
        return;
    }
    // The root scale is kept even when the base is not skeleton driven, because GetBoneMatrix
    // applies it when no level is selected. Only skeleton-driven bases carry the scale on into the
    // bone's local matrix.
    if (bone == 0) {
        std::copy(scale, scale + 3, rootScale_);
    }
    if (base_ == nullptr || !base_->skeletonDriven) {
        return;
    }
    MeshPose& pose = bones_[size_t(bone)];
    std::copy(scale, scale + 3, pose.scale);
    pose.flags |= MeshPose::kScale;
    MarkDirty();
    RebuildLocal(bone);
}

// Sets only a flag: RebuildLocal then leaves the sampled position unturned by an absolute rotation
// override, while the rotation itself still applies. Nothing is rebuilt here, so the change shows
// from the bone's next rebuild on.
void MeshSequence::SuppressAnimRot(int32_t bone) {
    if (bone >= 0 && size_t(bone) < bones_.size()) {
        bones_[size_t(bone)].flags |= MeshPose::kKeepSampledPosition;
    }
}

void MeshSequence::RestoreAnimRot() {
    for (MeshPose& pose : bones_) {
        pose.flags &= ~uint32_t(MeshPose::kKeepSampledPosition);
    }
}

// Translates a level 0 bone number into the current level's own numbering before reading the rest
// pose. A negative entry in fromLevel0 means that the level dropped the bone, and the answer is
// null.
const MeshTransform* MeshSequence::RestOf(int32_t bone) const {
    if (lod_ == nullptr || lod_->skeleton == nullptr) {
        return nullptr;
    }
    const MeshSkeleton& s = *lod_->skeleton;
    if (bone < 0 || size_t(bone) >= s.fromLevel0.size() || s.fromLevel0[size_t(bone)] < 0) {
        return nullptr;
    }
    return &s.rest[size_t(s.fromLevel0[size_t(bone)])];
}

// Composes the bone's local matrix from the sampled pose, or the rest pose if there is no sample,
// and then from the overrides. The index must already be in range. It does not set the dirty mark,
// so callers pair it with MarkDirty; otherwise the world and skin matrices stay at the old pose.
void MeshSequence::RebuildLocal(int32_t bone) {
    MeshPose& pose = bones_[size_t(bone)];
    const MeshTransform* rest = RestOf(bone);
    // The previous local matrix is kept, and overrides already stored in the pose wait until the
    // bone is rebuilt on a level that has it.
    if (rest == nullptr && base_ != nullptr) {
        return;  // the current level has no such bone
    }
    Vector3d p;
    Quaternion q;
    if ((pose.flags & MeshPose::kSampled) != 0) {
        p = pose.pose.position;
        q = pose.pose.rotation;
    } else if (rest != nullptr) {
        p = rest->position;
        q = rest->rotation;
    }
    if ((pose.flags & MeshPose::kRotation) != 0) {
        const uint32_t keep = MeshPose::kKeepSampledPosition | MeshPose::kRotationAfterSample;
        // An absolute override swings the sampled position around the parent's origin as well as
        // turning the bone. A rest position is never swung, and either flag in keep prevents it
        // for a sampled one.
        if ((pose.flags & MeshPose::kSampled) != 0 && (pose.flags & keep) == 0) {
            Matrix r;
            pose.overrideRotation.ToMatrix(r);
            p = r.RotateVector(p);
        }
        if ((pose.flags & MeshPose::kRotationAfterSample) != 0) {
            q.Multiply(pose.overrideRotation);
        } else {
            Quaternion o = pose.overrideRotation;
            o.Multiply(q);
            q = o;
        }
    }
    // The override is added to the base position, not put in its place, and only after the turn
    // above, so it is not rotated itself. A base at (0, 0, 1) with an override of (2, 0, 0) gives
    // (2, 0, 1).
    if ((pose.flags & MeshPose::kPosition) != 0) {
        p = {p.x + pose.overridePosition.x, p.y + pose.overridePosition.y,
             p.z + pose.overridePosition.z};
    }
    Matrix& local = local_[size_t(bone)];
    q.ToMatrix(local);
    if ((pose.flags & MeshPose::kScale) != 0) {
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                local.m[r][c] *= pose.scale[c];
            }
        }
        local.SetTranslation(p);
    } else if ((pose.flags & MeshPose::kPivot) != 0) {
        // Turn about the pivot: take it to the origin, rotate, put it back at p.
        const Vector3d o = pose.pivot;
        // With p at zero, a pivot of (1, 0, 0) and a half turn about z, turned is (1, 0, 0) and
        // the translation becomes (2, 0, 0). The pivot point itself then maps to (-1, 0, 0) + (2,
        // 0, 0), which is where it started.
        const Vector3d turned = local.RotateVector({-o.x, -o.y, -o.z});
        local.SetTranslation({turned.x + p.x + o.x, turned.y + p.y + o.y, turned.z + p.z + o.z});
    } else {
        local.SetTranslation(p);
    }
}

// Starts at bone 1, so the root's local matrix keeps what the setters gave it. Bones with a sample
// or overrides get those back too, not the bare rest pose.
void MeshSequence::RebuildRestLocals() {
    for (int32_t bone = 1; bone < int32_t(bones_.size()); ++bone) {
        RebuildLocal(bone);
    }
}

// Only switches the pointer: it neither rebuilds locals nor marks anything dirty, which is left to
// the caller. A level outside the base's range leaves lod_ null, the state in which GetBoneMatrix
// answers from the root alone.
void MeshSequence::SelectLevel(int32_t level) {
    lodIndex_ = level;
    lod_ = nullptr;
    if (base_ != nullptr && level >= 0 && level < MeshSequenceBase::kLevels &&
        level < base_->levelCount) {
        lod_ = base_->lods[size_t(level)].get();
    }
}

// Without a core, callers get one link shared by all such sequences, so the timing scopes need no
// null check.
PerformanceMonitorLink& MeshSequence::Monitor() const {
    RenderCore* core = factory_ != nullptr ? factory_->GetLinks().core : nullptr;
    if (core != nullptr) {
        return core->GetMonitor();
    }
    static PerformanceMonitorLink silent;
    return silent;
}

void MeshSequence::MarkDirty() {
    dirty_ = true;
    // Marks clear only from the top down (a sequence recomputes after its
    // parent), so below a stale child everything is stale already: the walk
    // stops there instead of covering the whole subtree on every frame.
    for (MeshSequence* child : children_) {
        if (!child->dirty_) {
            child->MarkDirty();
        }
    }
}

void MeshSequence::Refresh() {
    // A move marks everything attached below, so a clean sequence has clean
    // ancestors and the walk up ends at the first clean one; a stale parent
    // refreshes first, so an attached instance never answers from its old
    // place.
    if (!dirty_) {
        return;
    }
    if (parent_ != nullptr) {
        parent_->Refresh();
    }
    const CounterScope timed(Monitor(), perfcounter::kSequenceRefresh);
    RecomputeBones();
}

// Turns local matrices into world and skin matrices in one pass over the current level's skeleton.
// It reads the parent instance's matrices as they are; Refresh is what brings the parent up to
// date first, so a direct caller must see to that itself.
void MeshSequence::RecomputeBones() {
    const CounterScope timed(Monitor(), perfcounter::kSequenceHierarchy);
    // What hangs below takes the new places (also when called directly).
    for (MeshSequence* child : children_) {
        child->MarkDirty();
    }
    dirty_ = false;
    if (factory_ != nullptr) {
        ++factory_->evaluations;
    }
    const MeshSkeleton* skeleton = lod_ != nullptr ? lod_->skeleton : nullptr;
    Matrix attach = FILE_LOCAL::Identity();
    if (parent_ != nullptr) {
        // The stored parent bone is clamped because the parent's bone list may have changed size
        // since the attachment: bone 7 of a parent with three bones becomes bone 2.
        attach = parent_->world_.empty()
                     ? FILE_LOCAL::Identity()
                     : parent_->world_[size_t(
                           std::clamp(parentBone_, 0, int32_t(parent_->world_.size()) - 1))];
        if (HasFlag(kAttachOffset)) {
            // The offset is measured in the child's own space, so it is turned into the parent
            // bone's frame before being added. With an unrotated parent bone at (5, 0, 1) and an
            // offset of (0, 0, -2), the root goes to (5, 0, -1), and a child bone at (0, 0, 2)
            // lands exactly on the parent bone.
            const Vector3d o = attach.RotateVector(attachOffset_);
            attach.m[3][0] += o.x, attach.m[3][1] += o.y, attach.m[3][2] += o.z;
        }
    }
    if (skeleton == nullptr) {
        // Bones without a skeleton hang from the root only.
        for (size_t s = 0; s < world_.size(); ++s) {
            world_[s] = parent_ != nullptr ? local_[s] * attach : local_[s];
            skin_[s] = world_[s];
        }
        return;
    }
    // In this mode the products along the chain stay in double precision and are rounded to float
    // only when stored, so rounding does not build up from bone to bone.
    const bool doubles = HasFlag(kFullResolution) && base_ != nullptr && base_->skinned;
    if (doubles) {
        worldD_.resize(world_.size());
    }
    // A parent's world matrix is read in the same pass, so the skeleton must list parents before
    // their children; otherwise a child would follow its parent's previous place. Here i is the
    // level's bone number and s the instance slot. Slots that the level does not use keep their
    // older matrices.
    for (int32_t i = 0; i < skeleton->boneCount; ++i) {
        const int32_t s = skeleton->slots[size_t(i)];
        if (s < 0 || size_t(s) >= world_.size()) {
            continue;
        }
        const int32_t parent = skeleton->parents[size_t(i)];
        const int32_t parentSlot = parent >= 0 ? skeleton->slots[size_t(parent)] : -1;
        if (doubles) {
            const std::array<double, 16> local = FILE_LOCAL::ToDouble(local_[size_t(s)]);
            if (parent < 0 || parentSlot < 0 || size_t(parentSlot) >= world_.size()) {
                worldD_[size_t(s)] =
                    parent_ != nullptr ? FILE_LOCAL::MultiplyD(local, FILE_LOCAL::ToDouble(attach))
                                       : local;
            } else {
                worldD_[size_t(s)] = FILE_LOCAL::MultiplyD(local, worldD_[size_t(parentSlot)]);
            }
            world_[size_t(s)] = FILE_LOCAL::ToFloat(worldD_[size_t(s)]);
            skin_[size_t(s)] = FILE_LOCAL::ToFloat(FILE_LOCAL::MultiplyD(
                FILE_LOCAL::ToDouble(skeleton->inverseBind[size_t(i)]), worldD_[size_t(s)]));
            continue;
        }
        // A bone whose parent has no usable slot is treated as a root and hangs directly from the
        // attachment.
        if (parent < 0 || parentSlot < 0 || size_t(parentSlot) >= world_.size()) {
            world_[size_t(s)] = parent_ != nullptr ? local_[size_t(s)] * attach : local_[size_t(s)];
        } else {
            world_[size_t(s)] = local_[size_t(s)] * world_[size_t(parentSlot)];
        }
        // The inverse bind matrix takes a vertex from the bind pose into the bone's space, and the
        // world matrix carries it to the current pose. It is indexed by i, as it belongs to the
        // level's skeleton and not to the instance.
        skin_[size_t(s)] = skeleton->inverseBind[size_t(i)] * world_[size_t(s)];
    }
}

// Unlike GetBoneMatrix, this does not check that the current level has the bone; for a dropped
// bone it returns the matrix last stored in that slot.
const Matrix* MeshSequence::GetBoneWorld(int32_t bone) {
    if (bone < 0 || size_t(bone) >= world_.size()) {
        return nullptr;
    }
    Refresh();
    return &world_[size_t(bone)];
}

const Matrix* MeshSequence::GetBoneLocal(int32_t bone) {
    if (bone < 0 || size_t(bone) >= local_.size()) {
        return nullptr;
    }
    Refresh();
    return &local_[size_t(bone)];
}

const Matrix* MeshSequence::GetBoneSkin(int32_t bone) {
    if (bone < 0 || size_t(bone) >= skin_.size()) {
        return nullptr;
    }
    Refresh();
    return &skin_[size_t(bone)];
}

bool MeshSequence::HasBone(StringRef name) const {
    return std::any_of(bones_.begin(), bones_.end(),
                       [&](const MeshPose& p) { return p.name == name; });
}

// Roots have a negative parent in the skeleton's table, while an unknown bone or a missing
// skeleton gives 0. A result of 0 therefore does not prove that the bone exists.
int32_t MeshSequence::GetParentOfBone(int32_t bone) const {
    const MeshSkeleton* zero = base_ != nullptr ? base_->Level0() : nullptr;
    if (zero == nullptr || bone < 0 || bone >= zero->boneCount) {
        return 0;
    }
    return zero->parents[size_t(bone)];
}

// Reads the level 0 rest pose, so neither animation nor overrides show in it. On false the output
// is left untouched.
bool MeshSequence::GetSkeletonBonePos(int32_t bone, Vector3d& out) const {
    const MeshSkeleton* zero = base_ != nullptr ? base_->Level0() : nullptr;
    if (zero == nullptr || bone < 0 || bone >= zero->boneCount) {
        return false;
    }
    out = zero->rest[size_t(bone)].position;
    return true;
}

bool MeshSequence::GetSkeletonBoneQuat(int32_t bone, Quaternion& out) const {
    const MeshSkeleton* zero = base_ != nullptr ? base_->Level0() : nullptr;
    if (zero == nullptr || bone < 0 || bone >= zero->boneCount) {
        return false;
    }
    out = zero->rest[size_t(bone)].rotation;
    return true;
}

// Edits the rest pose in the base's own skeletons, so other sequences on the same base see it at
// their next root rebuild. Only this instance's root is rebuilt at once. With a zero rest
// position, the root's position override becomes its full local position unless a sample is in
// use.
bool MeshSequence::ResetRootNodeTransform() {
    if (base_ == nullptr) {
        return false;
    }
    for (auto& skeleton : base_->skeletons) {
        if (skeleton != nullptr && !skeleton->rest.empty()) {
            skeleton->rest[0].position = {0, 0, 0};
            skeleton->rest[0].rotation.SetIdentity();
        }
    }
    if (!bones_.empty()) {
        RebuildLocal(0);
        MarkDirty();
    }
    return true;
}

bool MeshSequence::AttachTo(MeshSequence& parent, int32_t childBone, StringRef parentBone,
                            bool forceOffset) {
    if (&parent == this) {
        return false;
    }
    // A parent may not hang from its own descendant.
    for (MeshSequence* up = parent.parent_; up != nullptr; up = up->parent_) {
        if (up == this) {
            return false;
        }
    }
    // The old link is removed on both sides, since parent and child hold plain pointers to each
    // other. Surface effects are cancelled only on a move to a different parent, so attaching
    // again to the same one keeps them.
    if (parent_ != nullptr) {
        SetFlag(kAttachOffset, false);
        MeshSequence* old = parent_;
        old->children_.erase(std::remove(old->children_.begin(), old->children_.end(), this),
                             old->children_.end());
        parent_ = nullptr;
        if (old != &parent) {
            CancelSurfaceEffects(true);
        }
    }
    SetFlag(kAttachOffset, false);
    attachOffset_ = {0, 0, 0};
    childBone = std::max(childBone, 0);
    // Measures where the chosen bone lies in the child's own space, with the root at zero, no
    // parent linked and level 0 selected. The negated position becomes the offset: a bone at (0,
    // 0, 2) gives (0, 0, -2). A bone number past the end leaves the offset at zero.
    if (forceOffset || childBone != 0) {
        const int32_t zero[3] = {0, 0, 0};
        SetPos(0, {0, 0, 0});
        SetRot(0, zero, true);
        SelectLevel(0);
        // The parent first: its pass marks this sequence dirty again.
        if (parent_ != nullptr) {
            parent_->Refresh();
        }
        RecomputeBones();
        if (size_t(childBone) < world_.size()) {
            const Vector3d t = world_[size_t(childBone)].GetTranslation();
            attachOffset_ = {-t.x, -t.y, -t.z};
        }
        SetFlag(kAttachOffset, true);
    }
    if (std::find(parent.children_.begin(), parent.children_.end(), this) ==
        parent.children_.end()) {
        parent.children_.push_back(this);
    }
    // The name is resolved to an index once, here; an unknown name falls back to the parent's bone
    // 0.
    parentBone_ = parent.HasBone(parentBone) ? parent.GetBoneIndex(parentBone) : 0;
    parent_ = &parent;
    attachBone_ = childBone;
    MarkDirty();
    return true;
}

// Attaches by bone names with the child's root zeroed, and lets a matching rule turn the parent's
// bone. The offset is forced, so even a child bone that falls back to 0 has its position measured
// and cancelled.
bool MeshSequence::AttachSequence(MeshSequence& parent, MeshSequence& child, StringRef parentBone,
                                  StringRef childBone) {
    parent.Refresh();
    const int32_t zero[3] = {0, 0, 0};
    child.SetPos(0, {0, 0, 0});
    child.SetRot(0, zero, true);
    AttachmentRuleFactory::Angles angles{};
    bool ruled = false;
    AttachmentRuleFactory* rules =
        parent.factory_ != nullptr ? parent.factory_->GetLinks().rules : nullptr;
    if (rules != nullptr) {
        ruled = rules->FindRule(parent.name_, parentBone, child.name_, childBone, angles);
    }
    const int32_t c = child.HasBone(childBone) ? child.GetBoneIndex(childBone) : 0;
    const bool attached = child.AttachTo(parent, c, parentBone, true);
    if (attached && ruled) {
        const int32_t k = parent.GetBoneIndex(parentBone);
        // Bone 0 is excluded because turning it would turn the whole parent instance instead of
        // one joint.
        if (k > 0) {
            parent.SetRot(k, angles.data(), true);
            parent.SuppressAnimRot(k);
        }
    }
    child.MarkDirty();
    if (child.lod_ == nullptr) {
        child.SelectLevel(0);
    }
    // The rule may have marked the parent dirty again; Refresh walks up first, so the child is
    // placed against the turned bone.
    child.Refresh();
    return attached;
}

// The dirty mark is set even when there is no parent. The root's own position and rotation are not
// adjusted, so after a detach the instance stands where those values put it, not where it last
// hung.
void MeshSequence::DetachSequence(bool resetEffects) {
    SetFlag(kAttachOffset, false);
    MarkDirty();
    if (parent_ == nullptr) {
        return;
    }
    parent_->children_.erase(
        std::remove(parent_->children_.begin(), parent_->children_.end(), this),
        parent_->children_.end());
    parent_ = nullptr;
    if (resetEffects) {
        CancelSurfaceEffects(true);
    }
}

void MeshSequence::ProcessAnims(float time) {
    if (activeCount_ > 0) {
        const CounterScope timed(Monitor(), perfcounter::kSequenceAnimation);
        StepAnimations(time);
        if (lod_ != nullptr && !bones_.empty()) {
            MarkDirty();
            for (int32_t bone = 0; bone < int32_t(bones_.size()); ++bone) {
                MeshPose& pose = bones_[size_t(bone)];
                // Only bones that received a sample in this pass are rebuilt, and the mark is
                // cleared so that the next pass starts fresh. One MarkDirty before the loop covers
                // them all.
                if ((pose.flags & MeshPose::kSampledThisPass) != 0) {
                    pose.flags &= ~uint32_t(MeshPose::kSampledThisPass);
                    RebuildLocal(bone);
                }
            }
        }
        animTime_ = 0;
    }
    // An instance with no level selected falls back to level 0, and its locals must be rebuilt for
    // that skeleton before Refresh uses them.
    if (lod_ == nullptr && base_ != nullptr && base_->levelCount > 0) {
        SelectLevel(0);
        RebuildRestLocals();
    }
    Refresh();
}

}  // namespace engine3d
