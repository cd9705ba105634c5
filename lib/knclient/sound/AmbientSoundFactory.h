#pragma once
#include <cstdint>
#include <vector>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "knobjects/shared/registry/GameObjectObserver.h"

class GameObject;
class GameObjectManager;
class GameObjectMessage;
class SoundSystem;

// One client object with an ambient sound, as the radius search reports it
// (its type's ambient properties and its state now).
struct AmbientSourceCandidate {
    GameObject* object = nullptr;  // the shared object, for subscriptions
    uint16_t objectId = 0;
    Vector3d center;
    bool outside = true;
    bool indoorTest = false;
    bool noObserve = false;  // shared object flag 0x200: never subscribed
    StringRef sound;         // "ambient_sound", "null" when none
    float minRange = 2.0f;
    float maxRange = 10.0f;
    float volume = 0.8f;
};

// The client objects' side that the ambient sounds need: the radius search
// over objects of type mask 0x40000 and the map's sound record.
class AmbientSourceWorld {
public:
    virtual ~AmbientSourceWorld() = default;
    virtual void FindAmbientSources(const Vector3d& center, float radius,
                                    std::vector<AmbientSourceCandidate>& found) = 0;
    // Loads the record of that name into the game_objects resource.
    virtual void LoadMapSoundsRecord(StringRef name) = 0;
    virtual StringRef GetCurrentMapName() = 0;
};

struct AmbientSoundSlot {
    enum Flags : uint32_t { kWav = 1, kObjectSource = 2, kFailed = 4 };

    void Reset() { *this = AmbientSoundSlot(); }

    uint32_t flags = 0;
    float volume = 0.0f;
    StringRef name;
    uint16_t objectId = 0;
    GameObject* object = nullptr;
    int32_t playId = 0;
    float minDistance = 1.0f;
    float range = 10.0f;
    float distanceSq = 1.0e9f;
    Vector3d position;
    float scale = 1.0f;
};

// The world's background noises: the six nearest ambient sources around the
// listener play looping 3D sounds; the choice is redone a little more often
// than once a second, and a source that stays chosen keeps its sound.
class AmbientSoundFactory : public GameObjectObserver {
public:
    static constexpr int kSlotCount = 6;
    static constexpr float kSearchRadius = 100.0f;

    AmbientSoundFactory(AmbientSourceWorld& world, GameObjectManager* objects, SoundSystem& sound);
    ~AmbientSoundFactory() override;

    void Update(float dt, const Vector3d& listenerPosition, bool listenerOutside);
    void OnMapLoaded();
    // Forgets every slot (a map is replaced or left); with stop, what they
    // play stops first.
    void ResetSlots(bool stop);
    void OnObjectMessage(GameObjectMessage* message);
    void NotifyObjectChanged(GameObjectMessage* message) override { OnObjectMessage(message); }

    const AmbientSoundSlot& GetSlot(int index) const { return slots_[index]; }
    StringRef GetMapSoundsName() const { return mapSoundsName_; }

private:
    struct Snapshot {
        int32_t playId = 0;
        bool objectSource = false;
        uint16_t objectId = 0;
        GameObject* object = nullptr;
        StringRef name;
    };

    void Rescan(const Vector3d& listenerPosition, bool listenerOutside);
    void StopSlots();
    void Subscribe(GameObject* object);
    void Unsubscribe(GameObject* object);

    AmbientSourceWorld& world_;
    GameObjectManager* objects_;
    SoundSystem& sound_;
    float rescanTimer_ = 0.0f;
    float updateTimer_ = 0.0f;
    AmbientSoundSlot slots_[kSlotCount];
    Snapshot previous_[kSlotCount];
    bool lastOutside_ = false;
    StringRef mapSoundsName_;
    std::vector<AmbientSourceCandidate> found_;
};
