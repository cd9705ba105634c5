#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "core/math/Vector3d.h"
#include "core/text/CommandParser.h"
#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"

// One waypoint: up to an animated model on the ground (fading out as the
// camera moves away), a distant-marker effect (fading in, whole from 150
// units) and a numbered icon on the screen above it.
struct WaypointMarker {
    enum Flag : uint32_t {
        kEmpireOl = 0x1,
        kEmpireZu = 0x2,
        kEmpireAu = 0x4,
        kSquad = 0x8,
        kHelp = 0x10,
        kInside = 0x20,
        kGivenColour = 0x10000,
        kSquadModel = 0x20000,
        kNoModel = 0x80000,
        kNoMarkerNoModel = 0x100000,
    };
    static constexpr uint32_t kNumberOne = 0x40 | 0x800;
    static constexpr uint32_t kNumberTwo = 0x80 | 0x1000;
    static constexpr uint32_t kNumberThree = 0x100 | 0x2000;
    static constexpr uint32_t kNumberFour = 0x200 | 0x4000;
    static constexpr uint32_t kNumberFive = 0x400 | 0x8000;

    StringRef name;
    uint32_t flags = 0;
    uint32_t colour = 0x0000a0;
    Vector3d position;
    engine3d::E3DHandle marker;
    engine3d::E3DHandle model;
    engine3d::E3DHandle animation;
    engine3d::E3DHandle icon;
    // Names the flags chose (the icon's material, the marker and model).
    const char* iconName = nullptr;
    const char* markerName = nullptr;
    const char* modelName = nullptr;
    const char* variant = nullptr;
    // Whether the flags ask for a distant marker and a model.
    bool wantsMarker = false;
    bool wantsModel = false;
    // What the last draw gave: the marker's alpha, the model's alpha (-1:
    // not drawn), the icon's centre (drawn flag).
    int32_t lastMarkerAlpha = -1;
    int32_t lastModelAlpha = -1;
    bool iconDrawn = false;
    float iconX = 0, iconY = 0;
};

// The waypoints by name; `wc_create` and `wc_remove` make personal ones.
class WaypointRenderer final : public CommandParserInterface {
public:
    static constexpr float kFadeDistance = 150.0f;
    static constexpr int32_t kIconSize = 32;

    WaypointRenderer();
    ~WaypointRenderer() override;

    bool HandleCommand(int id, const ArgList& args) override;

    // False when the name is taken (nothing changes).
    bool Create(StringRef name, const Vector3d& position, uint32_t flags, uint32_t colour);
    bool Remove(StringRef name);
    void RemoveAll();
    bool HasMarker(StringRef name) const { return mMarkers.count(name) != 0; }
    bool AddMarker(StringRef name, const Vector3d& position, uint32_t flags, uint32_t colour) {
        return Create(name, position, flags, colour);
    }
    bool RemoveMarker(StringRef name) { return Remove(name); }
    // Draws every waypoint for the engine's camera.
    void Draw(float dt);

    const WaypointMarker* Find(StringRef name) const;
    size_t GetCount() const { return mMarkers.size(); }
    // The number the next `wc_create` takes (0..4: one..five).
    static int32_t& Counter();
    // The alpha of the distant marker at a plan distance (255 from 150 on).
    static int32_t MarkerAlphaAt(float distance);

private:
    void Release(WaypointMarker& marker);
    void DrawOne(WaypointMarker& marker, const Vector3d& camera, float dt);

    std::map<StringRef, std::unique_ptr<WaypointMarker>> mMarkers;
};
