#pragma once
#include <array>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "MeshSystemTestSupport.h"
#include "core/files/AssetFile.h"
#include "game_engine/E3D_MeshCallback.h"
#include "game_engine/RayTraceRequest.h"
#include "game_engine/mesh/MeshItem.h"
#include "game_engine/mesh/MeshItemAABV.h"
#include "game_engine/mesh/MeshState.h"
#include "game_engine/portal/PortalSystemState.h"
#include "meshchunkwriter/MeshItemWriter.h"

namespace engine3d::test {

// What the items handed to drawing, and the view tests they asked for.
class RecordingItemRenderer : public MeshItemRenderer {
public:
    // One of system, mesh and sequence is set per entry, which tells the kinds of call apart. The
    // matrix is a copy, so an entry stays valid when the caller's transform is reused.
    struct Queued {
        MeshSystem* system = nullptr;
        Mesh* mesh = nullptr;
        MeshSequence* sequence = nullptr;
        Matrix world;
        CustomMaterial* custom = nullptr;
        LODCache* lod = nullptr;
    };

    int ClassifyBox(const float box[6]) override {
        ++classified;
        // Without a classify function the answer is 2. Tests set one that returns 3 to report a
        // box as outside the view.
        return classify ? classify(box) : 2;
    }
    void QueueMeshSystem(MeshSystem& system, const Matrix* world, CustomMaterial* custom,
                         LODCache* lod) override {
        queued.push_back({&system, nullptr, nullptr, *world, custom, lod});
    }
    void QueueMesh(Mesh& mesh, const Matrix* world, CustomMaterial* custom) override {
        queued.push_back({nullptr, &mesh, nullptr, *world, custom, nullptr});
    }
    void DrawSequence(MeshSequence& sequence) override {
        // The call brings no transform, so the matrix of this entry is a filler and says nothing
        // about where the sequence is.
        queued.push_back({nullptr, nullptr, &sequence, Matrix(), nullptr, nullptr});
    }
    void Prefetch(MeshSystem& system, CustomMaterial* custom) override {
        prefetched.push_back({&system, nullptr, nullptr, Matrix(), custom, nullptr});
    }
    Matrix* TakeTransform() override {
        // Slots are handed out in a circle, so a pointer stays good until 4096 more have been
        // taken. After slot 4095 the next is slot 0 again. The array is a member and doesn't move,
        // unlike a growing vector.
        Matrix* slot = &ring[size_t(next)];
        next = (next + 1) % int(ring.size());
        return slot;
    }

    std::function<int(const float box[6])> classify;
    int classified = 0;
    std::vector<Queued> queued;
    std::vector<Queued> prefetched;
    std::array<Matrix, 4096> ring{};
    int next = 0;
};

// Installs a renderer for the test's lifetime.
class ItemRendererScope {
public:
    explicit ItemRendererScope(MeshItemRenderer* renderer) { MeshItem::SetRenderer(renderer); }
    // Sets null and doesn't bring back an earlier renderer, so scopes can't be nested.
    ~ItemRendererScope() { MeshItem::SetRenderer(nullptr); }
};

// A mesh action that records each call as a line ("<tag> <call> <name>").
class RecordingAction : public MeshActionLink {
public:
    // Kept outside the action so that a test can still read the calls and the destroyed count
    // after the action itself is gone.
    struct Shared {
        std::vector<std::string> calls;
        MeshSequence* sequence = nullptr;
        Vector3d placedAt;
        bool placed = false;
        int made = 0;
        int destroyed = 0;
        // The flag of the last Open or Close (-1 before either).
        int32_t lastFlag = -1;
    };

    explicit RecordingAction(Shared& shared) : shared_(shared) { ++shared_.made; }
    ~RecordingAction() override { ++shared_.destroyed; }

    // Until a state is bound, lines are recorded with "-" in place of the item's name.
    void Bind(MeshState& state) override { state_ = &state; }
    bool Open(int32_t flag) override {
        // Flags and the asked-to-open mark change at once, so an open has no stages in between and
        // Close undoes both.
        flags_ = kOpen;
        askedOpen_ = true;
        shared_.lastFlag = flag;
        return Note("Open", "");
    }
    bool Close(int32_t flag) override {
        shared_.lastFlag = flag;
        flags_ = 0;
        askedOpen_ = false;
        return Note("Close", "");
    }
    uint32_t GetFlags() const override { return flags_; }
    void UpdateFade() override {}
    bool WasAskedToOpen() const override { return askedOpen_; }
    void Update() override { Note("Update", ""); }
    MeshSequence* GetSequence(StringRef name, bool alternate) override {
        Note(alternate ? "GetAlternateSequence" : "GetSequence", name.c_str());
        // The name is recorded but doesn't affect the result: every request gets the shared
        // sequence, which is null unless a test sets it.
        current_ = shared_.sequence;
        return current_;
    }
    MeshSequence* GetCurrentSequence() const override { return current_; }
    void PlaceSequence(MeshSequence&, const Vector3d& position, const Quaternion&) override {
        shared_.placedAt = position;
        shared_.placed = true;
    }
    void SetLodState(LODCurve* curve) override { curve_ = curve; }
    // There is a cache to hand out only while a curve is set; setting a null curve takes it away
    // again.
    LODCache* GetLodState() const override { return curve_ != nullptr ? &lod_ : nullptr; }
    CustomMaterial* GetCustomMaterial() const override { return nullptr; }
    bool GetRotation(int32_t[3]) const override { return false; }
    bool FadeInKey(StringRef key, float) override { return Note("FadeInKey", key.c_str()); }
    bool FadeOutKey(StringRef key, float) override { return Note("FadeOutKey", key.c_str()); }
    bool ToggleKey(StringRef key, float) override { return Note("ToggleKey", key.c_str()); }
    bool ToggleEffectKey(CustomMaterial*, StringRef name) override {
        return Note("ToggleEffectKey", name.c_str());
    }
    bool TriggerAnimation(StringRef name) override {
        return Note("TriggerAnimation", name.c_str());
    }
    bool StopAnimation(StringRef name) override { return Note("StopAnimation", name.c_str()); }
    bool SetTfactor(uint32_t) override { return Note("SetTfactor", ""); }
    bool SetAlpha(float, float, float, float) override { return Note("SetAlpha", ""); }
    bool AttachEffectPackages(const Skeleton*, const Matrix&) override {
        return Note("AttachEffectPackages", "");
    }
    bool AttachEffectPackage(StringRef name, const Skeleton*, const Matrix&) override {
        return Note("AttachEffectPackage", name.c_str());
    }

private:
    // Builds the line from the bound item's name, the call and, if not empty, the argument: "lamp
    // FadeInKey glow", or "lamp Open" without a trailing space. It returns true so that callers
    // can report success in the same statement.
    bool Note(const char* call, const char* name) {
        const MeshItem* item = state_ != nullptr ? state_->GetItem() : nullptr;
        shared_.calls.push_back(std::string(item != nullptr ? item->name.c_str() : "-") + " " +
                                call + (*name != 0 ? std::string(" ") + name : std::string()));
        return true;
    }

    Shared& shared_;
    MeshState* state_ = nullptr;
    MeshSequence* current_ = nullptr;
    LODCurve* curve_ = nullptr;
    // Mutable because GetLodState is const but returns a pointer that can be written through.
    mutable LODCache lod_;
    uint32_t flags_ = 0;
    bool askedOpen_ = false;
};

// Makes recording actions in the storage the states hand over, installed
// for the maker's lifetime.
class RecordingActionMaker : public MeshActionMaker {
public:
    RecordingActionMaker() { MeshState::SetActionMaker(this); }
    ~RecordingActionMaker() override { MeshState::SetActionMaker(nullptr); }
    size_t StorageSize() const override { return sizeof(RecordingAction); }
    // Builds the action inside storage the caller owns, which must have at least StorageSize
    // bytes. Nothing here deletes it, so whoever owns the storage must run the destructor, and
    // that raises the destroyed count.
    MeshActionLink* Make(void* storage) override { return new (storage) RecordingAction(shared); }

    // Actions hold a reference to this and write to it when destroyed, so the maker must outlive
    // all actions it made.
    RecordingAction::Shared shared;
};

// A placement: a world matrix, an id and its states.
class TestOwner : public MeshStateOwner {
public:
    TestOwner() { world.SetIdentity(); }
    // Clearing hasWorld gives an owner without a world matrix, reported as null.
    const Matrix* GetWorldMatrix() override { return hasWorld ? &world : nullptr; }
    int32_t GetOwnerId() const override { return id; }
    PortalSystemState* GetPortalSystemState() override { return states; }

    Matrix world;
    bool hasWorld = true;
    int32_t id = 3;
    // Not owned. It stays null until a test points it at the states it has built.
    PortalSystemState* states = nullptr;
};

// Binds item state i to item i, object state i to object item i and listed
// state i to listed item i.
class TestBinder : public PortalStateBinder {
public:
    StringRef GetStateName() const override { return "house"; }
    int32_t GetItemCount() const override { return int32_t(items.size()); }
    int32_t GetObjectStateCount() const override { return int32_t(objects.size()); }
    int32_t GetListedCount() const override { return int32_t(listed.size()); }
    void BindItemStates(MeshState* states, MeshStateOwner* owner) override {
        Bind(items, states, owner);
    }
    void BindObjectStates(MeshState* states, MeshStateOwner* owner) override {
        Bind(objects, states, owner);
    }
    void BindListedStates(MeshState* states, MeshStateOwner* owner) override {
        Bind(listed, states, owner);
    }
    void ReleaseStates() override { ++released; }

    // The counts and the bindings both come from these lists, so they must not change between the
    // two. One item may stand in several lists and is then bound once for each.
    std::vector<MeshItem*> items, objects, listed;
    int released = 0;

private:
    static void Bind(const std::vector<MeshItem*>& from, MeshState* states, MeshStateOwner* owner) {
        // Writes no bounds check: the state array must have at least as many entries as the list.
        for (size_t i = 0; i < from.size(); ++i) {
            from[i]->BindState(states[i], owner);
        }
    }
};

// A chunk file of one chunk named "items" holding the payload, positioned at
// its data as a portal-system reader would be.
inline std::unique_ptr<AssetFile> ItemChunk(MeshChunkPayload payload) {
    ChunkWriter writer;
    MeshChunkWriter(writer).AddChunk("items", std::move(payload));
    // The file is built from bytes in memory, so nothing touches the disk.
    auto file = std::make_unique<AssetFile>("items.msh", writer.Build(), true);
    uint8_t major = 0, minor = 0;
    (void)file->FindChunk("items", major, minor);
    // FindChunk has moved the read position to the chunk's data, so the caller can load from the
    // file straight away. The version numbers it reports aren't needed.
    return file;
}

// A mesh system file of one flat triangle (0,0,0) (1,0,0) (0,1,0) in
// material "plain", with a box tree over it, so items showing it answer
// segment and box queries.
inline MeshFile QueryableSystem(const std::string& name) {
    MeshFile f;
    f.name = name;
    f.flags = 0;
    // The box has no depth in z, as the triangle is flat.
    f.bounds = {0, 0, 0, 1, 1, 0};
    MeshFileMesh mesh;
    mesh.name = name + "_mesh";
    MeshFileSection s;
    s.material = "plain";
    s.vertexFormat = 1;
    s.indices = {0, 1, 2};
    s.vertexCount = 3;
    AppendLitVertex(s.vertices, 0, 0, 0, 0xFFFFFFFFu, 0, 0);
    AppendLitVertex(s.vertices, 1, 0, 0, 0xFFFFFFFFu, 0, 0);
    AppendLitVertex(s.vertices, 0, 1, 0, 0xFFFFFFFFu, 0, 0);
    mesh.sections.push_back(std::move(s));
    f.meshes.push_back(std::move(mesh));
    MeshBspNode leaf;
    leaf.leaf = true;
    // The leaf's box goes from -1 to 2 on all axes, 1 unit beyond the triangle's extent in x and
    // y. This also gives it depth in z, where the triangle has none.
    leaf.box[0] = leaf.box[1] = leaf.box[2] = -1;
    leaf.box[3] = leaf.box[4] = leaf.box[5] = 2;
    // The leaf refers to the tree's single triangle record, at index 0. Without a tree the system
    // would have nothing for these queries to search.
    leaf.triangles = {0};
    f.boxTree = MeshChunkWriter::MeshBspPayload(name, {{1, 0, 0, 1, 2}}, {leaf});
    return f;
}

// Counts the candidate hits a segment query offers, refusing each, so every
// test of an item's geometry shows.
struct CountingFilter : RayTraceFilter {
    int accepts = 0;
    bool Accept(int32_t, const Vector3d&, const RayTraceRequest&) override {
        ++accepts;
        // A refused candidate isn't a hit, so a query using this filter reports a miss even when
        // it crosses the geometry.
        return false;
    }
};

// Counts the triangles a box query reports.
struct TriangleCounter : E3D_MeshCallback {
    int triangles = 0;
    void OnTriangle(Material*, const Vector3d&, const Vector3d&, const Vector3d&) override {
        ++triangles;
        // This counter comes from the base class and is kept in step with the count of triangles.
        ++calls;
    }
};

// Takes the three minimums first and then the three maximums. They are stored as given and not
// sorted, so each minimum must be no larger than its maximum.
inline BoundingBox Box(float x0, float y0, float z0, float x1, float y1, float z1) {
    BoundingBox b;
    b.min[0] = x0, b.min[1] = y0, b.min[2] = z0;
    b.max[0] = x1, b.max[1] = y1, b.max[2] = z1;
    return b;
}

}  // namespace engine3d::test
