#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"

class GameObjectManager;

// What the client makes of the objects the built-in world moves as a world
// server moves other players' (its script's soldiers, vehicles and shots),
// and of the weather it reports, printed once each so a run's output shows
// the remote roads at work: an object that sits in another the world made;
// an object its client object's network behaviour has carried a few metres
// from where it was made; the storm a storm cell brings, with its particles,
// and its passing when the cell is withdrawn.
class PeerRemoteReports {
public:
    // How far an object must have come for the report.
    static constexpr float kMovedDistance = 5.0f;

    void Watch(const std::string& name, uint16_t guid);
    // One turn of the program's frame.
    void Step(GameObjectManager* objects);

private:
    struct Watched {
        std::string name;
        uint16_t guid = 0;
        bool seen = false;
        Vector3d from;
        bool moved = false;
        uint16_t seatedIn = 0;
    };
    void StepSeat(GameObjectManager& objects, Watched& watched);
    void StepMoved(GameObjectManager& objects, Watched& watched);
    void StepWeather();
    const Watched* Find(uint16_t guid) const;

    std::vector<Watched> mWatched;
    bool mStormShown = false;
    bool mStormPassed = false;
};
