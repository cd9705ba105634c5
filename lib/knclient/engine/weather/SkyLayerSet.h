#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/Matrix.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"

namespace engine3d {
class Engine3d;
}
class Resource;

// One layer of a sky: a sky-dome mesh or a sky effect.
struct SkyLayer {
    StringRef name;
    engine3d::E3DHandle mesh;
    engine3d::E3DHandle effect;
    Matrix transform;
    int32_t index = 0;
    bool turns = false;  // "skydome20": one turn a game day
    bool isSun = false;  // "thesun": dims towards night
    std::array<int32_t, 3> angles{0, 0, 0};
};

// The sky of a map: the layers its record lists, drawn around the camera
// before the world.
class SkyLayerSet {
public:
    static constexpr int kMaxLayers = 10;
    static constexpr float kFarPlane = 15000.0f;

    // records: the game_objects resource (none: only the mesh named like the sky).
    SkyLayerSet(engine3d::Engine3d& engine, Resource* records);
    ~SkyLayerSet();
    SkyLayerSet(const SkyLayerSet&) = delete;
    SkyLayerSet& operator=(const SkyLayerSet&) = delete;

    void Build(StringRef skyName);
    void Draw(uint32_t skyColour, const Vector3d& camera, float frameSeconds);
    void DisableEffects();
    void Clear();

    const std::vector<std::unique_ptr<SkyLayer>>& GetLayers() const { return mLayers; }

    // The sun's alpha at day-clock time t (seconds).
    static int32_t SunAlpha(float t);
    // The turning layer's day angle at day-clock time t (16384 units a turn).
    static int32_t DayAngle(float t);

private:
    engine3d::Engine3d& mEngine;
    Resource* mRecords;
    std::vector<std::unique_ptr<SkyLayer>> mLayers;
};
