/*
 * Hands out handle records to engine objects and checks handles before they are turned back into
 * object pointers. EngineHandle takes a record from one process-wide table and gives it back on
 * release; Validate::Get compares the record's tag and liveness with what the caller expects and
 * logs each reason for refusing.
 */
#include "game_engine/Validate.h"

#include <deque>
#include <mutex>
#include <vector>

#include "game_engine/Engine3dLog.h"

namespace engine3d {

namespace {

// Cleared by the first report of an empty AnimationSystem handle; null and wrong-tag reports for
// that type do not consult it.
bool g_animationWarningPending = true;

// The handle records.  Records are never freed, only handed to a new object
// with a new generation, so a kept handle always points at readable words.
class HandleTable {
public:
    // The most recently returned record is reused first, and the table grows only when none is
    // free.
    HandleRecord* Take(void* owner, HandleTag tag) {
        std::lock_guard lock(mutex_);
        HandleRecord* record = nullptr;
        if (!free_.empty()) {
            record = free_.back();
            free_.pop_back();
        } else {
            record = &records_.emplace_back();
        }
        record->object = owner;
        record->tag = tag;
        // The counter is shared by the whole table and raised under the lock, so a reused record
        // gets a number different from its previous owner's.
        record->generation = ++generation_;
        return record;
    }
    void Give(HandleRecord* record) {
        std::lock_guard lock(mutex_);
        // Tag and generation stay in place, so a stale handle of the right type is reported as
        // empty and not as a bogus type.
        record->object = nullptr;
        free_.push_back(record);
    }

private:
    std::mutex mutex_;
    // A deque keeps the addresses of its elements when it grows at the end; a vector would move
    // them and leave handles and free_ dangling.
    std::deque<HandleRecord> records_;
    std::vector<HandleRecord*> free_;
    uint32_t generation_ = 0;
};

HandleTable& HandleTableInstance() {
    // Lives to the end of the process: handles may be checked during exit.
    static HandleTable* table = new HandleTable();
    return *table;
}

struct TagName {
    HandleTag tag;
    const char* name;
};
constexpr TagName kTagNames[] = {
    {HandleTag::MeshSequence, "MeshSequence"},
    {HandleTag::MeshSystem, "MeshSystem"},
    {HandleTag::Effector, "Effector"},
    {HandleTag::MeshState, "MeshState"},
    {HandleTag::EffectPackage, "EffectPackage"},
    {HandleTag::CollisionRepresentation, "CollisionRepresentation"},
    {HandleTag::Animation, "Animation"},
    {HandleTag::LeafNode, "LeafNode"},
    {HandleTag::QuadTree, "QuadTree"},
    {HandleTag::Material, "Material"},
    {HandleTag::SpherePack, "SpherePack"},
    {HandleTag::SpherePackFactory, "SpherePackFactory"},
    {HandleTag::VertexBuffer, "VertexBuffer"},
    {HandleTag::Mesh, "Mesh"},
    {HandleTag::Effect, "Effect"},
    {HandleTag::AnimationSystem, "AnimationSystem"},
    {HandleTag::PortalRegion, "PortalRegion"},
    {HandleTag::PortalSystem, "PortalSystem"},
    {HandleTag::Texture, "Texture"},
    {HandleTag::DynamicLight, "DynamicLight"},
    {HandleTag::LightSetup, "LightSetup"},
    {HandleTag::BoneTemplate, "BoneTemplate"},
    {HandleTag::CollisionZone, "CollisionZone"},
    {HandleTag::PortalMembership, "PortalMembership"},
    {HandleTag::FastPhysicsObject, "FastPhysicsObject"},
    {HandleTag::FlatFile, "FlatFile"},
    {HandleTag::UberMesh, "UberMesh"},
    {HandleTag::BoundingVolumeSystem, "BoundingVolumeSystem"},
    {HandleTag::Video, "Video"},
};

}  // namespace

void EngineHandle::Install(void* owner, HandleTag type) {
    // Giving back the old record first means a second Install does not leak it.
    Release();
    record_ = HandleTableInstance().Take(owner, type);
}

void EngineHandle::Release() {
    if (record_ != nullptr) {
        HandleTableInstance().Give(record_);
        // Nulling the pointer makes a repeated Release harmless; otherwise the record would enter
        // the free list twice and could go to two owners.
        record_ = nullptr;
    }
}

const char* HandleTypeName(HandleTag tag) {
    for (const TagName& t : kTagNames) {
        if (t.tag == tag) {
            return t.name;
        }
    }
    return "Unknown";
}

// Returns the object only when the tag matches and the handle is live. The null test comes first
// because everything after it reads the record.
void* Validate::Get(E3DHandle handle, HandleTag tag, const char* operation) {
    const char* type = HandleTypeName(tag);
    if (handle.record == nullptr) {
        Engine3dLog("Validate::Get: Null %s Pointer Passed to %s\n", type, operation);
        return nullptr;
    }
    const HandleRecord& record = *handle.record;
    const bool live = handle.IsLive();
    if (record.tag == tag && live) {
        return record.object;
    }
    // The two tests are separate so that a handle failing both logs both lines, as when its record
    // now belongs to an object of another type.
    if (record.tag != tag) {
        Engine3dLog("Validate::Get: %s Pointer Invalid, bogus type field. %s\n", type, operation);
    }
    if (!live) {
        if (tag != HandleTag::AnimationSystem) {
            Engine3dLog("Validate::Get: %s Pointer Has Empty Contents. %s.\n", type, operation);
        } else if (g_animationWarningPending) {
            g_animationWarningPending = false;
            Engine3dLog(
                "Validate::Get: AnimationSystem Pointer Has Empty Contents. %s.  SUPRESSING "
                "WARNING, ONLY REPORTED ONCE!\n",
                operation);
        }
    }
    return nullptr;
}

void Validate::ResetOnceOnlyWarning() {
    g_animationWarningPending = true;
}

}  // namespace engine3d
