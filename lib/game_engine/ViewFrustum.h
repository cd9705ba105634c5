#pragma once
#include <array>
#include <cstdint>

#include "core/math/Matrix.h"
#include "core/math/Vector3d.h"

// The current camera's visibility volume, with the portal windows and
// occlusion volumes the portal walk records into it during a frame.
namespace engine3d {

// Classification results: 1 inside, 2 crossing, 3 outside; 0 no window applies.
enum : int { kNoWindow = 0, kVisible = 1, kPartial = 2, kHidden = 3 };

// a x + b y + c z + d; the fifth value is -1/c (0 when c is 0).
struct FrustumPlane {
    float a = 0, b = 0, c = 1, d = 0, e = 1;
    float Value(const Vector3d& p) const { return a * p.x + b * p.y + c * p.z + d; }
};

// Plane through three points: normal unit((B - C) x (A - B)), zero when the
// cross product is shorter than 1e-6.
FrustumPlane PlaneThrough(const Vector3d& a, const Vector3d& b, const Vector3d& c);

struct PortalWindow {
    Vector3d eye;
    Vector3d corners[4];
    FrustumPlane plane;
    FrustumPlane edges[4];
    int level = 0;
    uint32_t value = 0;
    int32_t region = 0;
    int32_t leaf = 0;
    uint32_t LocationId() const {
        return (static_cast<uint32_t>(leaf) << 10) | static_cast<uint32_t>(region);
    }
};

struct OcclusionVolume {
    FrustumPlane planes[5];
    Vector3d corners[4];
};

class ViewFrustum {
public:
    static constexpr int kLevels = 64;
    static constexpr int kWindowsPerLevel = 96;
    static constexpr int kMaxOccluders = 16;
    // A window leading into this region classifies boxes inverted.
    static constexpr int32_t kInvertedRegion = 38;

    void Build(const Matrix& view, const Matrix& projection, float nearZ, float farZ);
    int TestSphere(const Vector3d& centre, float radius) const;
    // box: min x, min y, min z, max x, max y, max z.
    int ClassifyBox(const float box[6]) const;
    int TestPortal(const Vector3d& eye, const Vector3d& c1, const Vector3d& c2, const Vector3d& c3,
                   const Vector3d& c4, int level, uint32_t value, int32_t region, int32_t leaf,
                   bool simpleVisibility);
    bool AddOccluder(const Vector3d& eye, const Vector3d& c1, const Vector3d& c2,
                     const Vector3d& c3, const Vector3d& c4);
    // Whether the box lies wholly inside one occlusion volume of this frame.
    bool IsBoxOccluded(const float box[6]) const;
    int TestBoxThroughWindows(const Vector3d& min, const Vector3d& max, uint32_t locationA,
                              uint32_t locationB) const;
    // Called at every camera change.
    void ResetLevels();
    int GetPortalLevelCount() const;

    int WindowCount(int level) const { return counts_[static_cast<size_t>(level)]; }
    const PortalWindow& Window(int level, int index) const;
    int OccluderCount() const { return occluderCount_; }
    int PreviousOccluderCount() const { return previousOccluderCount_; }
    const FrustumPlane& Plane(int i) const { return planes_[static_cast<size_t>(i)].plane; }

private:
    struct ClipPlane {
        FrustumPlane plane;
        int corner[6] = {0, 1, 2, 3, 4, 5};  // nearest x, y, z; farthest x, y, z
    };
    uint32_t ClipOutcode(const Vector3d& p) const;
    // Whether every corner lies inside all five planes of one occlusion volume.
    bool Occluded(const Vector3d* corners, int count) const;
    int ClassifyByOutcodes(const Vector3d* corners) const;
    static uint32_t EdgeCode(const PortalWindow& w, const Vector3d& p);

    float near_ = 1.0f, far_ = 1024.0f;
    Matrix combined_{};
    std::array<ClipPlane, 6> planes_{};
    std::array<int, kLevels> counts_{};
    std::array<std::array<PortalWindow, kWindowsPerLevel>, kLevels> windows_{};
    std::array<OcclusionVolume, kMaxOccluders> occluders_{};
    int occluderCount_ = 0;
    int previousOccluderCount_ = 0;
    bool windowsRecorded_ = false;
};

}  // namespace engine3d
