#pragma once
#include <cstdint>

namespace engine3d {

// Type tags of the engine objects that carry a handle.
enum class HandleTag : uint32_t {
    MeshSequence = 0,
    MeshSystem = 1,
    CollisionRepresentation = 6,
    Animation = 7,
    Effector = 3,
    MeshState = 4,
    EffectPackage = 5,
    LeafNode = 8,
    QuadTree = 9,
    Material = 10,
    SpherePack = 11,
    SpherePackFactory = 12,
    VertexBuffer = 13,
    Mesh = 14,
    Effect = 15,
    AnimationSystem = 16,
    PortalRegion = 17,
    PortalSystem = 18,
    Texture = 19,
    DynamicLight = 20,
    LightSetup = 21,
    BoneTemplate = 22,
    CollisionZone = 23,
    PortalMembership = 24,
    FastPhysicsObject = 25,
    FlatFile = 27,
    UberMesh = 28,
    BoundingVolumeSystem = 29,
    Video = 30
};

// The words validation reads: the object (null once released), its tag and
// the generation of this life of the record.
struct HandleRecord {
    void* object = nullptr;
    HandleTag tag = HandleTag::MeshSequence;
    uint32_t generation = 0;
};

// The handle a handle-carrying object embeds.  Its record lives in the
// process's handle table, never in the object: a handle kept after the
// object went (its memory freed or reused by another object) still reads
// a valid record, whose generation tells it from the record's current life.
class EngineHandle {
public:
    EngineHandle() = default;
    ~EngineHandle() { Release(); }
    EngineHandle(const EngineHandle&) = delete;
    EngineHandle& operator=(const EngineHandle&) = delete;

    // A fresh life: a record of the table with the object, the tag and a
    // generation never used before.
    void Install(void* owner, HandleTag type);
    // The object goes; handles given out read as empty from now on.
    void Release();
    HandleRecord* Record() const { return record_; }

private:
    HandleRecord* record_ = nullptr;
};

// What the facade hands out and takes back: the record's address and the
// generation it had when handed out.
struct E3DHandle {
    HandleRecord* record = nullptr;
    uint32_t generation = 0;

    bool IsNull() const { return record == nullptr; }
    // Whether it still names the object it was handed out for (the record
    // outlives its object and is reused under a new generation).
    bool IsLive() const {
        return record != nullptr && record->object != nullptr && record->generation == generation;
    }
    static E3DHandle Of(const EngineHandle& h) {
        return h.Record() != nullptr ? E3DHandle{h.Record(), h.Record()->generation} : E3DHandle{};
    }
};

// The type name the validation lines use for a tag.
const char* HandleTypeName(HandleTag tag);

}  // namespace engine3d
