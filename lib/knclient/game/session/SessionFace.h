#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// What the client objects and the HUD reach of the running game session.
// KorvaneGame is the one session; code that holds a SessionFace needs only
// this header and the headers of the session parts it calls.
class Avatar;
class CameraManager;
class ClientGameObject;
class ClientGameStateManager;
class ClientObjectHost;
class GameObject;
class GameMessageReceiver;
class GameObjectManager;
class GameProperties;
class GameSquadHost;
class GameWorldHost;
class AmbientSoundFactory;
class KorvaneFirstPerson;
class KorvaneGameActions;
class KorvaneGameBinds;
class KorvaneGameDetection;
class KorvaneGameFeedback;
class KorvaneGameFire;
class KorvaneGameHost;
class KorvaneGameImplants;
class KorvaneGameIncentives;
class KorvaneGameLights;
class KorvaneGameLockOn;
class KorvaneGameManagers;
class KorvaneGameMounting;
class KorvaneGameRespawn;
class KorvaneGameShots;
class KorvaneGameStateReports;
class KorvaneGameVoice;
class KorvaneGameWarp;
class KorvaneGameZones;
class LoadMapRequest;
class MusicManager;
class Settings;
class SoundSystem;
class TimedEventManager;
struct GameHud;
struct Vector3d;
class VehicleSoundManager;

// The landed sound pieces the session drives; any may be null.
struct GameSoundLinks {
    SoundSystem* sound = nullptr;
    MusicManager* music = nullptr;
    AmbientSoundFactory* ambient = nullptr;
    VehicleSoundManager* vehicles = nullptr;
};

class SessionFace {
public:
    // State bits named by the session.
    enum StateBit : size_t {
        kBitDeadState = 0,
        kBitCameraRay = 1,
        kBitOffline = 2,
        kBitActionBar = 5,
        kBitSanctuaryLoad = 6,
        kBitSanctuary = 7,
        kBitShuttleTimes = 8,
        kBitMapLoaded = 9,
        kBitZoneEntered = 10,
        kBitChecksumAccepted = 12,
        kBitMapFlag13 = 13,
        kBitRespawnPending = 15,
        kBitUplinkRequested = 16,
        kBitUplinkPending = 18,
        kBitImprintExpires = 25,
        kBitTimedHelper = 33,
    };

    virtual ~SessionFace() = default;

    // True while the current zone is a virtual training zone.
    static bool IsTrainingZone();
    // A string-table key followed by its arguments, each as "^argument~".
    // Arguments lose the two marker characters, so a server text can never
    // end its argument early and add keys of its own.
    static std::string KeyWithArguments(const char* key, std::initializer_list<std::string> args);
    // A door that opens for those who walk up to it: one that stands (not
    // destroyed) and has an opening radius.
    static bool IsUsableDoor(const GameObject& object);

    // One Error line of the category from the source "KNGame", cut at 4096
    // bytes.  Text from the server goes in as an argument, never the format.
    static void LogError(const char* category, const char* format, ...)
        __attribute__((format(printf, 2, 3)));

    // The object of the guid in the session's object manager; null without
    // a manager or when no object has the guid.
    GameObject* FindObjectByGuid(uint16_t guid) const;

    // State bits; an index above 33 throws std::out_of_range.
    virtual bool TestStateBit(size_t bit) const = 0;
    virtual void SetStateBit(size_t bit, bool on = true) = 0;

    // Makes the object the player's (null: none) and keeps the two values
    // that came with it.
    virtual void SetPlayerObject(GameObject* object, uint32_t valueA, uint32_t valueB) = 0;
    // The player's object, the same object when it is an avatar (null
    // otherwise), and typed as one.
    virtual GameObject* GetPlayerObject() const = 0;
    virtual GameObject* GetPlayerAvatar() const = 0;
    virtual Avatar* PlayerAvatar() const = 0;
    // The player avatar's empire, 3 without one.
    virtual int32_t GetPlayerEmpire() const = 0;
    virtual GameObject* GetInspectedObject() const = 0;
    // The force field that holds the player (0: none).
    virtual uint16_t GetPlayerDomeGuid() const = 0;
    virtual void SetPlayerDomeGuid(uint16_t guid) = 0;
    virtual const Vector3d& GetCrosshairHitPoint() const = 0;

    // The session's collaborators (not owned; any may be null).
    virtual const GameHud* GetHud() const = 0;
    virtual KorvaneGameHost* GetGameHost() const = 0;
    virtual GameWorldHost* GetWorldHost() const = 0;
    virtual ClientObjectHost* GetClientObjects() const = 0;
    virtual CameraManager* GetCameraManager() const = 0;
    virtual GameSquadHost* GetSquadHandler() const = 0;
    virtual Settings* GetOptions() const = 0;
    virtual const GameSoundLinks& GetSoundLinks() const = 0;
    virtual KorvaneFirstPerson* GetFirstPerson() const = 0;
    // What the sessions report to: the world, login and social messages.
    virtual GameMessageReceiver& Receiver() = 0;

    // The world the session shows.
    virtual GameObjectManager* GetObjectManager() const = 0;
    virtual GameProperties* GetGameProperties() const = 0;
    virtual ClientGameObject* OwnedClientOf(const GameObject* object) const = 0;
    virtual void FindObjectsInRadius(const Vector3d& point, float radius,
                                     std::vector<GameObject*>& objects) const = 0;
    virtual TimedEventManager* GetTimedEvents() const = 0;
    virtual int32_t GetZone() const = 0;
    virtual const std::string& GetMapName() const = 0;
    // The map load under way (null: none).
    virtual const LoadMapRequest* GetLoadMapRequest() const = 0;
    virtual ClientGameStateManager* GetGameState() const = 0;

    // A system chat line; a centre message of the key.
    virtual void PrintChatLine(const std::string& text) = 0;
    virtual void ShowHUDMessage(const std::string& key) = 0;

    // The session's parts (each declared in its own header).
    virtual KorvaneGameManagers& Managers() = 0;
    virtual const KorvaneGameManagers& Managers() const = 0;
    virtual KorvaneGameMounting& Mounting() = 0;
    virtual const KorvaneGameMounting& Mounting() const = 0;
    virtual KorvaneGameActions& Actions() = 0;
    virtual KorvaneGameDetection& Detection() = 0;
    virtual KorvaneGameFeedback& Feedback() = 0;
    virtual KorvaneGameFire& Fire() = 0;
    virtual KorvaneGameLockOn& LockOn() = 0;
    virtual KorvaneGameLights& Lights() = 0;
    virtual KorvaneGameRespawn& Respawn() = 0;
    virtual KorvaneGameShots& Shots() = 0;
    virtual KorvaneGameStateReports& StateReports() = 0;
    virtual KorvaneGameZones& Zones() = 0;
    virtual KorvaneGameImplants& ImplantControl() = 0;
    virtual KorvaneGameWarp& Warp() = 0;
    virtual KorvaneGameIncentives& Incentives() = 0;
    virtual const KorvaneGameIncentives& Incentives() const = 0;

    // A client-only object (front-end previews, items bought offline); null
    // when the type is unknown.
    virtual GameObject* CreateLocalObject(uint16_t guid, const char* typeName,
                                          const Vector3d& position,
                                          const std::array<int32_t, 3>& orientation, bool dead) = 0;
    // Asks the world to count the named mission as done.
    virtual void SendMissionAction(const std::string& name) = 0;
    virtual KorvaneGameVoice& VoiceChat() = 0;
    // The player's eye: where the view stands and its angles.
    virtual void GetPlayerEyePose(Vector3d& position, std::array<int32_t, 3>& angles) = 0;
    // The player's death state: 0 while alive.
    virtual int32_t GetDeadState() const = 0;
    virtual KorvaneGameBinds& Binds() = 0;
    virtual const KorvaneGameBinds& Binds() const = 0;
    // A front-end preview joins the client objects' frame; false without a
    // client object or a client object manager.
    virtual bool AddPreviewObject(GameObject& object) = 0;
};
