#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "game_engine/world/SpherePack.h"

namespace engine3d {

class E3D_FileServices;
class RangeSearchManager;

// The camera's side of the visibility pass.
class SphereVisibilityTest {
public:
    virtual ~SphereVisibilityTest() = default;
    virtual Vector3d CameraPosition() const = 0;
    // 1 inside, 2 straddling or camera inside, 3 outside or in an interior not drawn.
    virtual int Test(const Vector3d& centre, float radius, float radiusSquared, int32_t codeA,
                     int32_t codeB) const = 0;
};

// The world's moving objects, filed by centre in a 128 x 128 grid of 64-unit
// cells, kept by guid, and reported each frame as they become visible or not.
class SpherePackFactory {
public:
    static constexpr int kGridSize = 128;
    static constexpr float kCellSize = 64.0f;
    static constexpr int kVisibilityListSize = 1024;

    struct Links {
        E3D_FileServices* files = nullptr;  // fatal errors
        RangeSearchManager* search = nullptr;
        LocationSource* locations = nullptr;
    };

    explicit SpherePackFactory(Links links);
    ~SpherePackFactory();
    SpherePackFactory(const SpherePackFactory&) = delete;
    SpherePackFactory& operator=(const SpherePackFactory&) = delete;

    // The cell of a point: truncated, clamped to the grid.
    static int32_t CellOf(const Vector3d& p);
    // Generated guids count down from -1 across the process.
    static void ResetGeneratedGuids();

    SpherePack* CreateSpherePack(const Vector3d& position, float radius, void* userObject,
                                 int32_t guid, const char* typeName);
    bool ReleaseSpherePack(SpherePack* pack);
    void Move(SpherePack& pack, const Vector3d& position);
    void SetPosRadius(SpherePack& pack, const Vector3d& position, float radius);
    SpherePack* Find(int32_t guid) const;

    int32_t GetVisibilityChange(const SphereVisibilityTest& view, SpherePackInfo* out, int32_t max);
    void RayWalk(const Vector3d& start, const Vector3d& direction, float length,
                 E3D_SpherePackCallback& callback);
    int32_t CollectSearchable(SpherePack** out, int32_t max) const;
    static void FillInfo(const SpherePack& pack, SpherePackInfo& info);

    SpherePack* CellHead(int32_t cell) const { return grid_[static_cast<size_t>(cell)]; }
    size_t Count() const { return byGuid_.size(); }
    E3DHandle Handle() const { return E3DHandle::Of(handle_); }
    LocationSource* GetLocations() const { return links_.locations; }

private:
    void Unfile(SpherePack& pack);
    void Visit(int32_t column, int32_t row, const Vector3d& start, const Vector3d& direction,
               float length, E3D_SpherePackCallback& callback);
    void Report(SpherePack& pack, int result, SpherePackInfo* out, int32_t max, int32_t& written);

    Links links_;
    std::array<SpherePack*, kGridSize * kGridSize> grid_{};
    EngineHandle handle_;
    std::map<int32_t, std::unique_ptr<SpherePack>> byGuid_;
    int32_t toggle_ = 0;
    int32_t visibilityFrame_ = 0;
    int32_t countA_ = 0, countB_ = 0;
    std::array<SpherePack*, kVisibilityListSize> listA_{}, listB_{};
    int32_t walkStamp_ = 0;
};

}  // namespace engine3d
