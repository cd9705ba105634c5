#pragma once
#include <memory>
#include <vector>

#include "knclient/sound/AmbientSoundFactory.h"
#include "knclient/sound/VehicleSoundManager.h"

class SessionFace;
class MusicManager;
class SoundSystem;
struct GameSoundLinks;

// The session's world as its ambient and vehicle sounds see it: the client
// vehicles near the listener are the engines (no object is an ambient
// source yet; its client class answers that), the map's sound record is
// read from the game objects' database under the session's map name.  Owns
// the session's ambient sounds and engine sounds.
class GameSoundWorld final : public AmbientSourceWorld, public EngineSoundWorld {
public:
    explicit GameSoundWorld(SessionFace& game) : mGame(game) {}
    ~GameSoundWorld() override;
    GameSoundWorld(const GameSoundWorld&) = delete;
    GameSoundWorld& operator=(const GameSoundWorld&) = delete;

    // Makes the ambient and engine sounds over the session's objects and
    // gives the four pieces the session drives.
    GameSoundLinks MakeLinks(SoundSystem& sound, MusicManager& music);

    void FindAmbientSources(const Vector3d& center, float radius,
                            std::vector<AmbientSourceCandidate>& found) override;
    void LoadMapSoundsRecord(StringRef name) override;
    StringRef GetCurrentMapName() override;
    void FindVehicles(const Vector3d& center, float radius,
                      std::vector<EngineSoundVehicle*>& found) override;

private:
    SessionFace& mGame;
    std::unique_ptr<AmbientSoundFactory> mAmbient;
    std::unique_ptr<VehicleSoundManager> mVehicles;
};
