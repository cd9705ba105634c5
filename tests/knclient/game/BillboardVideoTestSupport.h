#pragma once
// A billboard as the video manager knows it: a place, a side of indoors and
// outdoors, the default sound range and volume, and counts of what it is told.
#include "core/math/Vector3d.h"
#include "knclient/game/links/BillboardVideoManager.h"

namespace videotest {

class CountingBillboard : public AdnetVideoCallback {
public:
    explicit CountingBillboard(Vector3d at = Vector3d(), bool outdoors = true)
        : position(at), outside(outdoors) {}
    bool IsOutdoors() const override { return outside; }
    const Vector3d& GetVideoPosition() const override { return position; }
    float GetVideoSoundRange() const override { return 15.0f; }
    float GetVideoSoundMaxVolume() const override { return 0.8f; }
    void OnVideoPlay() override { ++plays; }
    void OnVideoStop() override { ++stops; }

    Vector3d position;
    bool outside;
    int plays = 0;
    int stops = 0;
};

}  // namespace videotest
