/*
 * Turns handle-based calls into work on the engine's quad trees, leaves, universe and portal
 * editor. Trees made here belong to the engine's world, and callers hold only handles, which are
 * checked on use. SetUniverse chooses which trees form the loaded world; the object calls that
 * take no tree handle then work on its object tree and find nothing while there is none. Interior
 * drawing and editing share that world's location list and its editor, which is made on first use.
 */
#pragma once
#include <cstdint>
#include <vector>

#include "core/math/Quaternion.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/Engine3dForward.h"
#include "game_engine/EngineHandle.h"

namespace engine3d {

// Quad trees, their leaves, the loaded world and the portal editor.
// One face of the engine object, which inherits it; it reaches the
// engine's services through the engine it is made with.
class Engine3dQuadTrees {
public:
    explicit Engine3dQuadTrees(Engine3d& engine) : engine_(engine) {}
    // With copying deleted there is no implicit move either, so the object keeps its address.
    // CreateQuadTree relies on this, as its mesh lookup captures this.
    Engine3dQuadTrees(const Engine3dQuadTrees&) = delete;
    Engine3dQuadTrees& operator=(const Engine3dQuadTrees&) = delete;

    E3DHandle CreateQuadTree(float x0, float y0, float x1, float y1, int32_t maxDepth);
    bool ReleaseQuadTree(E3DHandle tree);  // false
    bool AddQuadTree(E3DHandle tree, StringRef meshSystem, int32_t id, const Vector3d& position,
                     const Vector3d& scale, const int32_t angles[3]);       // false
    bool DeleteFromQuadTree(E3DHandle tree, int32_t id);                    // false
    bool TraverseQuadTree(E3DHandle tree, E3D_LeafNodeInterface& visitor);  // false
    bool RenderQuadTree(E3DHandle tree);                                    // false
    bool GetQuadTreeTri(E3DHandle tree, Vector3d& point, Vector3d& a, Vector3d& b,
                        Vector3d& c);  // false
    bool GetMeshCallbacks(E3DHandle tree, const Vector3d* low, const Vector3d* high,
                          E3D_MeshCallback* callback, uint32_t flags);  // false
    bool GetMeshStates(E3DHandle tree, std::vector<E3DHandle>& out);    // false
    // A null result also changes state: the frame's location list is reset to the outside alone.
    E3DHandle LocatePortal(E3DHandle tree, const Vector3d& point);      // null
    bool SetProperName(E3DHandle tree, int32_t id, StringRef name);     // false
    // spherePacks null: the world is unloaded.
    bool SetUniverse(const char* mapName, E3DHandle spherePacks, E3DHandle statics,
                     E3DHandle objects, E3DHandle third);
    int32_t GetLocationId(const Vector3d& point);
    bool GetWorldGroundZ(const Vector3d& point, float& height, Vector3d& normal);
    void PrefetchRegion(const Vector3d& centre, float halfWidth, uint32_t treeFlags);
    int32_t SelectNearestObject(const Vector3d& point, Vector3d* position, Vector3d* scale,
                                int32_t angles[3], int32_t idClass);
    // May finish later: inside an interior the object waits for PortalEditorApply.
    bool PlaceObject(StringRef meshSystem, const Vector3d& position, const Vector3d& scale,
                     const int32_t angles[3]);
    int32_t RemoveObjectsNear(StringRef name, float radius, StringRef spared);
    E3DHandle LocateObject(StringRef name, const Vector3d& point, int32_t* kind, Vector3d* position,
                           int32_t angles[3]);
    E3DHandle GetMeshState(int32_t id);
    bool RenderFromPortalLocation(E3DHandle leaf, const Vector3d& eye);  // false
    bool GetLeafNodeInfo(E3DHandle leaf, LeafNodeInfo& out);             // false
    // Must be paired with EndInteriorDraw, which flushes the meshes and then undoes the pushed
    // state.
    void BeginInteriorDraw(uint32_t colour);
    int32_t EndInteriorDraw();
    bool CreatePortalEditor();
    bool PortalEditorLoad(StringRef meshSystem);
    bool PortalEditorApply();
    void AddDomeRule(const char* kind, int32_t value, const char* dome);

private:
    // Not owned. Its services are looked up at each call, so those made after this object are
    // still found.
    Engine3d& engine_;
};

}  // namespace engine3d
