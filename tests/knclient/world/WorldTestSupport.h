/*
 * Answers the world engine's queries from tables that a test fills, and records drawing calls in
 * one list that the test reads afterwards. The code under test reaches the object as the
 * WorldDataThunk service, for as long as the object lives. Rendering a volume group calls the
 * volumes' Draw, and what they draw lands in the same list, so the list keeps the order of events.
 * Handles are made-up numbers, and their generation is written into the records to tell objects
 * apart.
 */
#pragma once
// The engine the world data tests answer through: terrain cells, bones and
// named mesh points set by the test, and every drawing call recorded.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/Services.h"
#include "core/math/BoundingVolume.h"
#include "knclient/world/WorldDataThunk.h"

namespace worldtest {

// A handle that names test object n (only compared, never resolved).
inline engine3d::E3DHandle TestHandle(uintptr_t n) {
    engine3d::E3DHandle handle;
    // The address is made up from n and must not be followed. The generation keeps n readable, so
    // a fade on TestHandle(41) is recorded with 41.
    handle.record = reinterpret_cast<engine3d::HandleRecord*>(n * 64);
    handle.generation = uint32_t(n);
    return handle;
}

class ScriptedWorldEngine : public WorldDataThunk {
public:
    ScriptedWorldEngine() : scope_(this) {}

    // One recorded call. The name is that of the method, except that the two Facing overloads are
    // told apart as FacingStrip and FacingSprite. Parameters left unnamed in the recording methods
    // are dropped.
    struct Call {
        std::string what;
        Vector3d a;
        Vector3d b;
        // A colour for spheres, lines and boxes, but the handle's generation for fades, strips and
        // sprites, and the number of volumes for a created group.
        uint32_t colour = 0;
        std::string text;
    };

    bool HasTerrain() override { return hasTerrain; }
    // There are three ways to get false. Without terrain the cell is untouched, for a position not
    // in the table just its flag is cleared, and a cell stored with kNoSurface is copied out in
    // full first.
    bool GetTerrainCell(int32_t x, int32_t y, TerrainCell& cell) override {
        if (!hasTerrain) {
            return false;
        }
        const auto it = cells.find({x, y});
        if (it == cells.end()) {
            cell.flag = false;
            return false;
        }
        cell = it->second;
        return cell.firstSurface != TerrainCell::kNoSurface;
    }
    int32_t FindBoneIndex(StringRef model, StringRef bone) override {
        const auto it = bones.find(std::string(model.c_str()) + "/" + bone.c_str());
        return it != bones.end() ? it->second : -1;
    }
    // The handle is ignored: positions are kept by bone index, so all meshes share them. A miss
    // leaves the output as it was, and GetBoneRot works the same way.
    bool GetBonePos(E3DHandle, int32_t bone, Vector3d& out) override {
        const auto it = bonePositions.find(bone);
        if (it == bonePositions.end()) {
            return false;
        }
        out = it->second;
        return true;
    }
    bool GetBoneRot(E3DHandle, int32_t bone, int32_t out[3]) override {
        const auto it = boneAngles.find(bone);
        if (it == boneAngles.end()) {
            return false;
        }
        for (int i = 0; i < 3; ++i) {
            out[i] = it->second[size_t(i)];
        }
        return true;
    }
    E3DHandle GetObjectMeshSystem(const GameObject& object) override {
        const auto it = meshOfObject.find(&object);
        return it != meshOfObject.end() ? it->second : E3DHandle{};
    }
    bool LocateMeshSystemPosition(E3DHandle, StringRef name, Vector3d& out) override {
        const auto it = meshPoints.find(name.c_str());
        if (it == meshPoints.end()) {
            return false;
        }
        out = it->second;
        return true;
    }
    bool GetQuadTreeTri(E3DHandle, const Vector3d& point, Vector3d corners[3]) override {
        ++triangleQuestions;
        questionPoint = point;
        if (!hasTriangle) {
            return false;
        }
        for (int i = 0; i < 3; ++i) {
            corners[i] = triangle[i];
        }
        return true;
    }
    void ReleaseCollisionZone(E3DHandle) override {
        calls.push_back({"ReleaseCollisionZone", {}, {}, 0, {}});
    }
    bool IsEngineFlagSet(uint32_t bits) override { return (engineFlags & bits) != 0; }
    StringRef GetWorldName() override { return InternName("testworld"); }
    // Returns the first object in insertion order that has the model and a squared distance under
    // 100, which is 10 units; it does not look for the nearest. An object 2 units off is therefore
    // returned, and the caller has to apply any tighter limit. On a miss the position is not
    // written.
    E3DHandle LocateObject(StringRef model, const Vector3d& point, Vector3d& position) override {
        for (const auto& placed : placedObjects) {
            if (placed.model == model.c_str()) {
                const Vector3d d = placed.position - point;
                if (d.Dot(d) < 100.0f) {
                    position = placed.position;
                    return placed.state;
                }
            }
        }
        return {};
    }
    void FadeInKey(E3DHandle state, StringRef key, float, int32_t) override {
        calls.push_back({"FadeInKey", {}, {}, state.generation, key.c_str()});
    }
    void FadeOutKey(E3DHandle state, StringRef key, float, int32_t) override {
        calls.push_back({"FadeOutKey", {}, {}, state.generation, key.c_str()});
    }
    E3DHandle LocateMaterial(StringRef name) override {
        return std::string(name.c_str()) == "ef_zipline" ? TestHandle(100) : TestHandle(101);
    }
    void DrawSphere(const Vector3d& centre, float, uint32_t colour, float) override {
        calls.push_back({"DrawSphere", centre, {}, colour, {}});
    }
    void DrawLine(const Vector3d& from, const Vector3d& to, uint32_t colour, float) override {
        calls.push_back({"DrawLine", from, to, colour, {}});
    }
    void DrawBox(const Vector3d& low, const Vector3d& high, uint32_t colour, float) override {
        calls.push_back({"DrawBox", low, high, colour, {}});
    }
    void Facing(E3DHandle material, const Vector3d& from, const Vector3d& to, float, float firstV,
                float secondV, uint32_t, uint32_t) override {
        calls.push_back({"FacingStrip", from, to, material.generation,
                         std::to_string(firstV) + " " + std::to_string(secondV)});
    }
    void Facing(E3DHandle material, const Vector3d& position, float, float) override {
        calls.push_back({"FacingSprite", position, {}, material.generation, {}});
    }
    // Keeps the bare pointers for RenderBoundingVolumeSystem without owning them, so the volumes
    // must outlive the last render. There is room for one group: a second call replaces the list
    // and returns the same handle.
    E3DHandle CreateBoundingVolumeSystem(StringRef name,
                                         const std::vector<E3D_BoundingVolume*>& volumes) override {
        calls.push_back(
            {"CreateBoundingVolumeSystem", {}, {}, uint32_t(volumes.size()), name.c_str()});
        groupVolumes = volumes;
        return TestHandle(200);
    }
    void RenderBoundingVolumeSystem(E3DHandle) override;
    void ReleaseBoundingVolumeSystem(E3DHandle) override {
        calls.push_back({"ReleaseBoundingVolumeSystem", {}, {}, 0, {}});
    }

    int Count(const std::string& what) const {
        int n = 0;
        for (const Call& call : calls) {
            n += call.what == what ? 1 : 0;
        }
        return n;
    }

    struct PlacedObject {
        std::string model;
        Vector3d position;
        E3DHandle state;
    };

    bool hasTerrain = true;
    std::map<std::pair<int32_t, int32_t>, TerrainCell> cells;
    std::map<std::string, int32_t> bones;
    std::map<int32_t, Vector3d> bonePositions;
    std::map<int32_t, std::array<int32_t, 3>> boneAngles;
    std::map<const GameObject*, E3DHandle> meshOfObject;
    std::map<std::string, Vector3d> meshPoints;
    bool hasTriangle = false;
    Vector3d triangle[3];
    int triangleQuestions = 0;
    Vector3d questionPoint;
    uint32_t engineFlags = 0;
    std::vector<PlacedObject> placedObjects;
    std::vector<E3D_BoundingVolume*> groupVolumes;
    std::vector<Call> calls;

private:
    // Declared last, so it is set up after the tables and torn down before them, and the service
    // is not offered while they are half built.
    ScopedService<WorldDataThunk> scope_;
};

inline void ScriptedWorldEngine::RenderBoundingVolumeSystem(E3DHandle) {
    calls.push_back({"RenderBoundingVolumeSystem", {}, {}, 0, {}});
    // Draw comes back into this engine and appends to the call list after the render record, so
    // the list of volumes must not change during the loop.
    for (E3D_BoundingVolume* volume : groupVolumes) {
        volume->Draw();
    }
}

}  // namespace worldtest
