/*
 * Answers the sound code's questions about the session by passing them to the game's object
 * manager, map name and record database. MakeLinks builds the two sound objects with this world as
 * their callback source, so it must outlive any use of them. FindVehicles then turns a radius
 * search into a list of engines.
 */
#include "knclient/game/links/GameSoundWorld.h"

#include "core/files/Resource.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/session/SessionFace.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"

GameSoundWorld::~GameSoundWorld() = default;

// The returned ambient and vehicle pointers are borrowed from this object. A second call replaces
// both sound objects, so links from an earlier call must no longer be used.
GameSoundLinks GameSoundWorld::MakeLinks(SoundSystem& sound, MusicManager& music) {
    GameObjectManager* objects = mGame.GetObjectManager();
    mAmbient = std::make_unique<AmbientSoundFactory>(*this, objects, sound);
    mVehicles = std::make_unique<VehicleSoundManager>(*this, objects, sound);
    GameSoundLinks links;
    links.sound = &sound;
    links.music = &music;
    links.ambient = mAmbient.get();
    links.vehicles = mVehicles.get();
    return links;
}

void GameSoundWorld::FindAmbientSources(const Vector3d&, float,
                                        std::vector<AmbientSourceCandidate>&) {}

void GameSoundWorld::LoadMapSoundsRecord(StringRef name) {
    // The lookup reads the record into the database when it is not there yet.
    if (Resource* database = PropertiesManager::GetGameObjectsDatabase()) {
        (void)database->FindRecord(name);
    }
}

StringRef GameSoundWorld::GetCurrentMapName() {
    return StringRef(mGame.GetMapName().c_str());
}

void GameSoundWorld::FindVehicles(const Vector3d& center, float radius,
                                  std::vector<EngineSoundVehicle*>& found) {
    // Cleared before the null check, so a caller reusing its vector gets an empty list, not stale
    // vehicles, when there is no object manager.
    found.clear();
    GameObjectManager* objects = mGame.GetObjectManager();
    if (objects == nullptr) {
        return;
    }
    // Every kind of vehicle; those whose client object hears no engine are
    // left out.
    std::vector<GameObject*> near;
    // Filled only because the search demands it; the distances are dropped.
    std::vector<float> squaredDistances;
    (void)objects->FindObjectsInRadius(center, ObjectClassId::Vehicle, radius, near,
                                       squaredDistances);
    for (GameObject* object : near) {
        if (auto* vehicle = dynamic_cast<EngineSoundVehicle*>(ClientGameObject::Of(object))) {
            found.push_back(vehicle);
        }
    }
}
