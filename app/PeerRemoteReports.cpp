/*
 * Turns the state of watched objects and of the weather into lines printed on a change, not on
 * every frame. Watch fills the list; Step then compares each object's parent and position with
 * what its entry remembers from earlier calls. The weather is checked even without an object
 * manager. The remembered seat and the flags keep a line from repeating.
 */
#include "PeerRemoteReports.h"

#include <cstdio>

#include "ProgramOutput.h"
#include "StormKinds.h"
#include "knclient/engine/weather/ParticleSet.h"
#include "knclient/engine/weather/Storm.h"
#include "knclient/engine/weather/Weather.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"

void PeerRemoteReports::Watch(const std::string& name, uint16_t guid) {
    Watched watched;
    watched.name = name;
    watched.guid = guid;
    mWatched.push_back(watched);
}

// The result points into mWatched, so a later Watch can invalidate it. Of two entries with one
// guid, the first is returned.
const PeerRemoteReports::Watched* PeerRemoteReports::Find(uint16_t guid) const {
    for (const Watched& watched : mWatched) {
        if (watched.guid == guid) {
            return &watched;
        }
    }
    return nullptr;
}

void PeerRemoteReports::Step(GameObjectManager* objects) {
    if (objects != nullptr) {
        for (Watched& watched : mWatched) {
            StepSeat(*objects, watched);
            StepMoved(*objects, watched);
        }
    }
    StepWeather();
}

void PeerRemoteReports::StepSeat(GameObjectManager& objects, Watched& watched) {
    const GameObject* object = objects.GetObject(watched.guid);
    const GameObject* parent = object != nullptr ? object->GetParent() : nullptr;
    // 0 stands for no parent, and an object the manager does not find counts the same.
    const uint16_t in = parent != nullptr ? parent->GetGuid() : 0;
    if (in == watched.seatedIn) {
        return;
    }
    const Watched* seat = Find(in);
    if (in != 0 && seat == nullptr) {
        // In an object of the map's: not the world script's to report.
        return;
    }
    if (in != 0) {
        program_output::Detail("The world's %s (guid %u) sits in its %s (guid %u).\n",
                               watched.name.c_str(), static_cast<unsigned>(watched.guid),
                               seat->name.c_str(), static_cast<unsigned>(in));
    } else if (const Watched* left = Find(watched.seatedIn)) {
        program_output::Detail("The world's %s (guid %u) left its %s.\n", watched.name.c_str(),
                               static_cast<unsigned>(watched.guid), left->name.c_str());
    }
    std::fflush(stdout);
    // Reached only with 0 or a watched guid, so Find can name the seat when he leaves. An
    // unwatched parent returns earlier and keeps the old seat remembered.
    watched.seatedIn = in;
}

void PeerRemoteReports::StepMoved(GameObjectManager& objects, Watched& watched) {
    const GameObject* object = watched.moved ? nullptr : objects.GetObject(watched.guid);
    if (object == nullptr) {
        return;
    }
    const Vector3d at = object->GetPosition();
    // The first sighting only sets the starting point, so distance counts from there.
    if (!watched.seen) {
        watched.seen = true;
        watched.from = at;
        return;
    }
    const ClientGameObject* client = ClientGameObject::Of(object);
    const Behavior* behavior = client != nullptr ? client->GetBehavior() : nullptr;
    const float moved =
        Vector3d(at.x - watched.from.x, at.y - watched.from.y, at.z - watched.from.z).Length();
    // From (0, 0, 0) to (3, 4, 0) is 5.0, which is not below kMovedDistance and is reported. A
    // local behaviour is passed over and looked at again next time.
    if (behavior == nullptr || behavior->IsLocal() || moved < kMovedDistance) {
        return;
    }
    watched.moved = true;
    program_output::Detail(
        "The world's %s (%s, guid %u) moves under its network behaviour: %.1f m from where it "
        "was made.\n",
        watched.name.c_str(), object->GetClassName().c_str(), static_cast<unsigned>(watched.guid),
        moved);
}

void PeerRemoteReports::StepWeather() {
    bool showing = false;
    for (const StormKind& kind : StormKindsOf(Weather::GetInstance())) {
        const ParticleEmitter* emitter = kind.storm != nullptr ? kind.storm->GetEmitter() : nullptr;
        const ParticleSet* set = emitter != nullptr ? emitter->GetSet() : nullptr;
        const int particles = set != nullptr ? set->GetActiveCount() : 0;
        // Gathered over all kinds, so one storm still showing particles holds back the passing
        // line below.
        showing = showing || (kind.active && particles > 0);
        if (!mStormShown && kind.active && particles > 0) {
            mStormShown = true;
            program_output::Detail(
                "The world's storm cell brings a %s storm: intensity %.2f, %d particles.\n",
                kind.name, kind.storm->GetIntensity(), particles);
        }
    }
    if (mStormShown && !mStormPassed && !showing) {
        mStormPassed = true;
        program_output::Detail("The world withdrew its storm cell: the storm has passed.\n");
    }
}
