// The facade's quad-tree, world, leaf-node and portal-editor operations.
#include "game_engine/Engine3dQuadTrees.h"

#include <array>
#include <string>

#include "core/FileLocal.h"
#include "game_engine/E3D_MeshCallback.h"
#include "game_engine/Engine3d.h"
#include "game_engine/Engine3dGlobals.h"
#include "game_engine/SearchListener.h"
#include "game_engine/Validate.h"
#include "game_engine/decals/DecalFactory.h"
#include "game_engine/mesh/MeshFactory.h"
#include "game_engine/mesh/MeshItemPortalDrawer.h"
#include "game_engine/mesh/MeshRender.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/portal/PortalDraw.h"
#include "game_engine/portal/PortalSystem.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/RenderGlobals.h"
#include "game_engine/world/Engine3dWorld.h"
#include "game_engine/world/LeafNodeInfo.h"
#include "game_engine/world/PortalEditor.h"
#include "game_engine/world/QuadTree.h"
#include "game_engine/world/RangeSearchManager.h"
#include "game_engine/world/RayTraceFactory.h"
#include "game_engine/world/SpherePackFactory.h"
#include "game_engine/world/Universe.h"

namespace engine3d {

namespace {
namespace FILE_LOCAL {

// SetUniverse adds this to the frame counter at each world change, so a frame stamp written before
// the change, such as a leaf's visitStamp, lies at least 1000 frames behind and does not pass for
// the current frame.
constexpr int32_t kFramesPerWorld = 1000;
// Half the height of the box PrefetchRegion asks for: z runs from -2000 to 2000 whatever the
// height of the centre.
constexpr float kPrefetchDepth = 2000.0f;

// A tree the universe is handed: null is no tree; a refused handle is none.
QuadTree* OptionalTree(E3DHandle h) {
    // Stays null when the handle names no tree. The validation result can be dropped because
    // SetUniverse treats a missing tree and a refused one alike.
    QuadTree* tree = nullptr;
    (void)Validate::GetOptional(h, "SetUniverse", tree);
    return tree;
}

// What an interior draw reads: the render core, the frame's locations, the
// installed item drawer (the mesh items themselves without one) and the
// door options.
PortalDrawContext InteriorContext(Engine3dWorld& w, RenderCore* core,
                                  const Engine3dGlobals& options, PortalItemDrawer& items) {
    PortalDrawContext context;
    context.core = core;
    // A pointer to the world's own list, not a list for this draw: RenderFromPortalLocation clears
    // that list and appends the outside to it.
    context.locations = &w.locations;
    // The context keeps the address of the fallback drawer, so the caller's items object must live
    // until the draw has ended. Both callers hold it as a local variable across the whole draw.
    context.items = w.drawer != nullptr ? w.drawer : &items;
    context.facadeDoors = options.IsFlagSet(e3dflag::kFacadeDoors);
    context.facadeDoorRange = options.facadeDoorRange;
    return context;
}

}  // namespace FILE_LOCAL
}  // namespace

// Makes a tree owned by the world's quadTrees list and gives out only its handle. The tree lives
// until ReleaseQuadTree erases it from that list, so raw pointers to it elsewhere, such as the
// world's three slots, own nothing.
E3DHandle Engine3dQuadTrees::CreateQuadTree(float x0, float y0, float x1, float y1,
                                            int32_t maxDepth) {
    // The mesh factory is made by Initialize: looked up when a leaf is added.
    auto locator = [this](const std::string& name) -> MeshSystem* {
        // Reads engine_.meshes_ at each call instead of capturing the factory, so a tree made
        // before Initialize finds the factory later. Until then the lookup gives null. The lambda
        // captures this, so the object must outlive the trees that hold the locator.
        return engine_.meshes_ != nullptr
                   ? engine_.meshes_->LocateMeshSystem(InternName(name.c_str()))
                   : nullptr;
    };
    QuadTree& tree = *engine_.world_->quadTrees.emplace_back(std::make_unique<QuadTree>(
        x0, y0, x1, y1, int(maxDepth), std::move(locator), &engine_.world_->geometry));
    return tree.Handle();
}

// Takes the tree out of use before destroying it: first the world's slots, then the universe, then
// the owning list. Erasing first would leave the universe holding a pointer to a destroyed tree.
bool Engine3dQuadTrees::ReleaseQuadTree(E3DHandle handle) {
    QuadTree* tree = Validate::Get<QuadTree>(handle, "ReleaseQuadTree");
    if (tree == nullptr) {
        return false;
    }
    // A released tree leaves the universe too, so no trace reaches it.
    Engine3dWorld& w = *engine_.world_;
    // One tree may fill several slots, so each is tested on its own below. For a tree in both
    // statics and third, both become null while objects keeps its tree. A tree in no slot skips
    // the universe update.
    if (tree == w.statics || tree == w.objects || tree == w.third) {
        w.statics = w.statics == tree ? nullptr : w.statics;
        w.objects = w.objects == tree ? nullptr : w.objects;
        w.third = w.third == tree ? nullptr : w.third;
        // Map name and sphere packs are handed back as they are; only the tree pointers differ
        // from what the universe had.
        engine_.universe_->SetWorld(engine_.universe_->GetMapName().c_str(),
                                    engine_.universe_->GetSpherePackFactory(), w.statics, w.objects,
                                    w.third);
    }
    return Engine3dWorld::Erase(w.quadTrees, tree);
}

// Adds one item to a tree under the caller's id. A bad handle or a null mesh system name is
// refused here, and the tree decides the rest. The angles are read without a test, so they must
// point to three values.
bool Engine3dQuadTrees::AddQuadTree(E3DHandle handle, StringRef meshSystem, int32_t id,
                                    const Vector3d& position, const Vector3d& scale,
                                    const int32_t angles[3]) {
    QuadTree* tree = Validate::Get<QuadTree>(handle, "AddQuadTree");
    if (tree == nullptr || meshSystem.IsNull()) {
        return false;
    }
    return tree->AddQuadTree(meshSystem.c_str(), id, position, scale,
                             {angles[0], angles[1], angles[2]});
}

bool Engine3dQuadTrees::DeleteFromQuadTree(E3DHandle handle, int32_t id) {
    QuadTree* tree = Validate::Get<QuadTree>(handle, "DeleteFromQuadTree");
    return tree != nullptr && tree->DeleteFromQuadTree(id);
}

bool Engine3dQuadTrees::TraverseQuadTree(E3DHandle handle, E3D_LeafNodeInterface& visitor) {
    QuadTree* tree = Validate::Get<QuadTree>(handle, "TraverseQuadTree");
    if (tree == nullptr) {
        return false;
    }
    // The visitor gets handles, not leaf pointers. A valid tree without leaves gives true with no
    // call made.
    for (LeafNode* leaf : tree->Traverse()) {
        visitor.OnLeafNode(leaf->Handle());
    }
    return true;
}

bool Engine3dQuadTrees::RenderQuadTree(E3DHandle handle) {
    QuadTree* tree = Validate::Get<QuadTree>(handle, "RenderQuadTree");
    if (tree == nullptr) {
        return false;
    }
    // Lives on the stack for this draw only; the context below may point to it, and is used only
    // inside this call.
    MeshItemPortalDrawer items(engine_.meshRender_.get());
    return tree->RenderQuadTree(*engine_.core_,
                                FILE_LOCAL::InteriorContext(*engine_.world_, engine_.core_.get(),
                                                            *engine_.options_, items));
}

bool Engine3dQuadTrees::GetQuadTreeTri(E3DHandle handle, Vector3d& point, Vector3d& a, Vector3d& b,
                                       Vector3d& c) {
    QuadTree* tree = Validate::Get<QuadTree>(handle, "GetQuadTreeTri");
    return tree != nullptr && tree->GetQuadTreeTri(point, a, b, c);
}

// Reports a tree's meshes in a box to the callback. All three pointers must be set, or nothing is
// visited and the result is false. True says that the query ran, not that the callback was
// reached.
bool Engine3dQuadTrees::GetMeshCallbacks(E3DHandle handle, const Vector3d* low,
                                         const Vector3d* high, E3D_MeshCallback* callback,
                                         uint32_t flags) {
    QuadTree* tree = Validate::Get<QuadTree>(handle, "GetMeshCallbacks");
    if (tree == nullptr || low == nullptr || high == nullptr || callback == nullptr) {
        return false;
    }
    // Low corner first, then high corner, each as x, y, z; the corners are not sorted here, so the
    // caller must pass them in that order.
    const float box[6] = {low->x, low->y, low->z, high->x, high->y, high->z};
    tree->GetMeshCallbacks(box, *callback, flags);
    return true;
}

bool Engine3dQuadTrees::GetMeshStates(E3DHandle handle, std::vector<E3DHandle>& out) {
    QuadTree* tree = Validate::Get<QuadTree>(handle, "GetMeshStates");
    return tree != nullptr && tree->GetMeshStates(out);
}

// Finds the leaf whose interior holds the point. A hit returns at once, before the location list
// is reset below. A miss and a refused handle share one path: the list is cleared for this frame,
// the outside becomes its one entry and the result is an empty handle.
E3DHandle Engine3dQuadTrees::LocatePortal(E3DHandle handle, const Vector3d& point) {
    if (QuadTree* tree = Validate::Get<QuadTree>(handle, "LocatePortal"); tree != nullptr) {
        // Filled by the search, but only the leaf is of use here.
        int32_t region = -1;
        if (LeafNode* leaf = tree->LocatePortalLeaf(point, region); leaf != nullptr) {
            return leaf->Handle();
        }
    }
    // Nothing holds the point: this frame sees the outside only.
    engine_.world_->locations.Clear(int32_t(gRenderFrameCount));
    (void)engine_.world_->locations.Append(location::kOutside);
    return {};
}

bool Engine3dQuadTrees::SetProperName(E3DHandle handle, int32_t id, StringRef name) {
    QuadTree* tree = Validate::Get<QuadTree>(handle, "SetProperName");
    return tree != nullptr && !name.IsNull() && tree->SetProperName(id, name.c_str());
}

// Installs a world or, without sphere packs, unloads one. The null case first drops pending work
// and then goes on to the same assignments, so the slots and the universe are updated either way.
// The result is true even when a handle was refused; a refused tree just leaves its slot null.
bool Engine3dQuadTrees::SetUniverse(const char* mapName, E3DHandle spherePacks, E3DHandle statics,
                                    E3DHandle objects, E3DHandle third) {
    SpherePackFactory* factory = nullptr;
    // A refused handle leaves factory null: the same as none.
    (void)Validate::GetOptional(spherePacks, "SetUniverse", factory);
    if (factory == nullptr) {
        // The world is being unloaded: nothing may still wait on it.
        engine_.rayTraces_->ResetRayTraces();
        // Ray traces, range searches, listeners, shield spheres and decals are dropped before the
        // universe changes below, so none of them is carried over into the unloaded state.
        engine_.rangeSearch_->Reset();
        engine_.searchListeners_.clear();
        engine_.ClearShieldSpheres();
        if (engine_.decals_ != nullptr) {
            engine_.decals_->Clear();
        }
    }
    Engine3dWorld& w = *engine_.world_;
    // These slots are what SelectNearestObject, PlaceObject and the other methods without a tree
    // handle work on. They are set before SetWorld, which is given the same three pointers.
    w.statics = FILE_LOCAL::OptionalTree(statics);
    w.objects = FILE_LOCAL::OptionalTree(objects);
    w.third = FILE_LOCAL::OptionalTree(third);
    engine_.universe_->SetWorld(mapName, static_cast<SpherePackFactory*>(factory), w.statics,
                                w.objects, w.third);
    gRenderFrameCount += FILE_LOCAL::kFramesPerWorld;
    return true;
}

int32_t Engine3dQuadTrees::GetLocationId(const Vector3d& point) {
    return engine_.universe_->GetLocationId(point);
}

bool Engine3dQuadTrees::GetWorldGroundZ(const Vector3d& point, float& height, Vector3d& normal) {
    return engine_.universe_->GetGroundZ(point, height, normal);
}

void Engine3dQuadTrees::PrefetchRegion(const Vector3d& centre, float halfWidth,
                                       uint32_t treeFlags) {
    // Minimum corner, then maximum corner. A centre at x 100, y 50 with a half width of 30 gives x
    // 70 to 130 and y 20 to 80; centre.z is not read.
    const float box[6] = {centre.x - halfWidth, centre.y - halfWidth, -FILE_LOCAL::kPrefetchDepth,
                          centre.x + halfWidth, centre.y + halfWidth, FILE_LOCAL::kPrefetchDepth};
    engine_.universe_->QueueRegion(box, treeFlags);
}

// Asks the object tree for the item nearest to the point. The result is its id, with 0 for no
// object tree or nothing found, so 0 cannot serve as a real id here. Of idClass, only whether it
// is zero reaches the tree.
int32_t Engine3dQuadTrees::SelectNearestObject(const Vector3d& point, Vector3d* position,
                                               Vector3d* scale, int32_t angles[3],
                                               int32_t idClass) {
    QuadTree* tree = engine_.world_->objects;
    if (tree == nullptr) {
        return 0;
    }
    std::array<int32_t, 3> rotation{};
    const int32_t id = tree->SelectNearest(point, position, scale, &rotation, idClass == 0);
    // The caller's angles are written only on a hit, and may be null. Rotation goes through a
    // local array, so a miss leaves them as they were.
    if (id != 0 && angles != nullptr) {
        angles[0] = rotation[0], angles[1] = rotation[1], angles[2] = rotation[2];
    }
    return id;
}

// Places an object in one of two ways. Outside every interior it is added to the object tree at
// once under a fresh id. Inside one, it is queued for the portal editor in the interior's own
// frame, and true then means queued, not yet placed.
bool Engine3dQuadTrees::PlaceObject(StringRef meshSystem, const Vector3d& position,
                                    const Vector3d& scale, const int32_t angles[3]) {
    QuadTree* tree = engine_.world_->objects;
    if (tree == nullptr || meshSystem.IsNull()) {
        return false;
    }
    int32_t region = -1;
    LeafNode* leaf = tree->LocatePortalLeaf(position, region);
    if (leaf == nullptr) {
        // An id of 0 means that none is free; the test below then stops before the tree is
        // touched.
        const int32_t id = tree->NextFreeId(false);
        return id != 0 && tree->AddQuadTree(meshSystem.c_str(), id, position, scale,
                                            {angles[0], angles[1], angles[2]});
    }
    // Inside a placed interior: the item joins that interior, in its frame,
    // at the editor's next apply.
    if (engine_.meshes_ == nullptr || engine_.meshes_->LocateMeshSystem(meshSystem) == nullptr ||
        leaf->mesh == nullptr || leaf->mesh->portalSystem == nullptr) {
        return false;
    }
    (void)CreatePortalEditor();
    PlacedItem placed;
    // A raw pointer into the leaf's mesh, with no share in its ownership: the interior must still
    // exist when the editor applies the placement.
    placed.portalSystem = leaf->mesh->portalSystem.get();
    placed.name = meshSystem;
    // The id of the interior that takes the item in, not a new id for the item.
    placed.id = leaf->id;
    // The inverse transform turns the world position into the interior's coordinates, as the
    // angles below are made relative to its rotation. An angle of 300 in an interior turned by 100
    // is queued as 200.
    placed.position = leaf->Transform().inverse.TransformPoint(position);
    for (size_t i = 0; i < 3; ++i) {
        placed.angles[i] = angles[i] - leaf->rotation[i];
    }
    engine_.world_->editor->QueuePlacement(placed);
    return true;
}

// A null name removes nothing and gives 0. A null spared name is allowed and replaced before the
// call, so the tree gets a string for both.
int32_t Engine3dQuadTrees::RemoveObjectsNear(StringRef name, float radius, StringRef spared) {
    QuadTree* tree = engine_.world_->objects;
    if (tree == nullptr || name.IsNull()) {
        return 0;
    }
    return tree->RemoveObjectsNear(name.c_str(), radius, spared.IsNull() ? "" : spared.c_str());
}

// Without an object tree the result is an empty handle and the output arguments are left
// unwritten.
E3DHandle Engine3dQuadTrees::LocateObject(StringRef name, const Vector3d& point, int32_t* kind,
                                          Vector3d* position, int32_t angles[3]) {
    QuadTree* tree = engine_.world_->objects;
    return tree != nullptr ? tree->LocateObject(name, point, kind, position, angles) : E3DHandle{};
}

E3DHandle Engine3dQuadTrees::GetMeshState(int32_t id) {
    QuadTree* tree = engine_.world_->objects;
    return tree != nullptr ? tree->GetMeshState(id) : E3DHandle{};
}

// Draws a placed interior as seen from the eye and tells whether the outside is visible too. The
// frame's locations and the item suppression are reset before the handle is checked, so a refused
// handle still clears them. False thus means a bad handle, a leaf without an interior, or an
// interior that hides the outside.
bool Engine3dQuadTrees::RenderFromPortalLocation(E3DHandle handle, const Vector3d& eye) {
    Engine3dWorld& w = *engine_.world_;
    w.locations.Clear(int32_t(gRenderFrameCount));
    // A new location starts with nothing suppressed.
    gPortalItemSuppression = 0;
    LeafNode* leaf = Validate::Get<LeafNode>(handle, "RenderFromPortalLocation");
    if (leaf == nullptr) {
        return false;
    }
    // Stamped before the interior test, so a leaf without a portal system is also marked as
    // visited this frame.
    leaf->visitStamp = int32_t(gRenderFrameCount);
    if (leaf->mesh == nullptr || leaf->mesh->portalSystem == nullptr) {
        return false;
    }
    PortalSystem& system = *leaf->mesh->portalSystem;
    PortalSystemState* state = leaf->portalState.get();
    const Matrix instance = leaf->Transform().world;
    // Regions are located in the interior's own coordinates, while the draw calls below take the
    // world eye along with the instance matrix.
    const Vector3d local = leaf->Transform().inverse.TransformPoint(eye);

    MeshItemPortalDrawer items(engine_.meshRender_.get());
    const PortalDrawContext context =
        FILE_LOCAL::InteriorContext(w, engine_.core_.get(), *engine_.options_, items);

    // Taken once, before any region draws, so the whole interior is drawn under one new stamp.
    MeshItem::NextDrawStamp();
    const bool lightInstalled = context.Items().BeginDraw(state);
    // Starts true, so an eye that lies in no region gets the outside view. RenderFrom receives it
    // by reference and may change it.
    bool outsideVisible = true;
    if (PortalRegion* region = system.LocateRegion(local); region != nullptr) {
        region->RenderFrom(context, eye, instance, outsideVisible, leaf->id, system, state);
    }
    // In edit mode the outside is drawn whatever the portals gave.
    if (engine_.options_->IsFlagSet(e3dflag::kEditModeActive)) {
        outsideVisible = true;
    }
    // Draws deferred by the regions are flushed before the interior is drawn from outside.
    system.FlushDeferredDraws(context);
    if (outsideVisible) {
        (void)w.locations.Append(location::kOutside);
        system.RenderFromOutside(context, eye, instance, leaf->id, state);
    }
    // BeginDraw tells whether it installed lighting, and EndDraw runs only in that case, which
    // keeps the two paired.
    if (lightInstalled) {
        context.Items().EndDraw(state);
    }
    return outsideVisible;
}

bool Engine3dQuadTrees::GetLeafNodeInfo(E3DHandle handle, LeafNodeInfo& out) {
    LeafNode* leaf = Validate::Get<LeafNode>(handle, "GetLeafNodeInfo");
    if (leaf == nullptr) {
        return false;
    }
    // Reset first, so a leaf without a mesh or portal state leaves defaults there and not values
    // from an earlier call.
    out = LeafNodeInfo{};
    out.id = leaf->id;
    for (size_t i = 0; i < 6; ++i) {
        out.worldBox[i] = leaf->box[i];
    }
    if (leaf->mesh != nullptr) {
        out.meshSystemName = leaf->mesh->name;
        for (size_t i = 0; i < 3; ++i) {
            // The mesh box holds its minimum in elements 0 to 2 and its maximum in 3 to 5. For i =
            // 1, the two y values go to elements 1 and 4.
            out.meshBox[i] = leaf->mesh->bounds.min[i];
            out.meshBox[i + 3] = leaf->mesh->bounds.max[i];
        }
        out.meshSystem = E3DHandle::Of(leaf->mesh->handle);
    }
    out.position = leaf->position;
    out.scale = leaf->scale;
    out.rotation = leaf->rotation;
    // World and inverse are stored as addresses, not copies, so they must not be used after the
    // leaf is gone.
    out.world = &leaf->Transform().world;
    out.inverse = &leaf->Transform().inverse;
    out.leaf = leaf->Handle();
    if (leaf->portalState != nullptr) {
        // Object 0 is taken as the interior's root; its state handle is the one reported.
        if (MeshState* root = leaf->portalState->GetObjectState(0); root != nullptr) {
            out.state = root->GetHandle();
        }
    }
    return true;
}

// Opens an interior draw that EndInteriorDraw must close: it pushes one render state and turns on
// the second list and the translucent pass. Without the matching end, the state stays pushed and
// both switches stay on.
void Engine3dQuadTrees::BeginInteriorDraw(uint32_t colour) {
    engine_.core_->SetWorldTransform(nullptr);
    engine_.meshRender_->SetSecondListEnabled(true);
    engine_.meshRender_->SetTranslucentPass(true);
    engine_.core_->PushRenderState(0x404C, 0x1002, colour, 1024.0f, 1, 0.1f, 0.9f, 0xFFFFFFFFu, 0,
                                   5, 6);
}

int32_t Engine3dQuadTrees::EndInteriorDraw() {
    // The flush comes first, so queued meshes are drawn while the pushed state and both switches
    // still hold.
    engine_.meshRender_->FlushMeshQueues();
    engine_.core_->PopRenderState();
    engine_.meshRender_->SetSecondListEnabled(false);
    engine_.meshRender_->SetTranslucentPass(false);
    return 0;
}

// Makes the editor on first use and keeps it afterwards, so repeated calls do not lose queued
// work. The methods here that use the editor call this first and need no null test.
bool Engine3dQuadTrees::CreatePortalEditor() {
    if (engine_.world_->editor == nullptr) {
        engine_.world_->editor =
            std::make_unique<PortalEditor>(engine_.meshes_.get(), engine_.files_);
    }
    // The mesh factory is made by Initialize, perhaps after the editor.
    engine_.world_->editor->SetMeshFactory(engine_.meshes_.get());
    return true;
}

bool Engine3dQuadTrees::PortalEditorLoad(StringRef meshSystem) {
    (void)CreatePortalEditor();
    (void)engine_.world_->editor->QueueEditScript(meshSystem);
    return true;
}

bool Engine3dQuadTrees::PortalEditorApply() {
    (void)CreatePortalEditor();
    // Items that PlaceObject queued inside interiors take effect here.
    engine_.world_->editor->Apply();
    return true;
}

void Engine3dQuadTrees::AddDomeRule(const char* kind, int32_t value, const char* dome) {
    engine_.universe_->AddDomeRule(kind, value, dome);
}

}  // namespace engine3d
