#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/TimedEvent.h"

class ClientGameObject;
class GameObject;
class KorvaneGame;

// The player's surroundings react by themselves: every third frame the
// objects within 25 units of the player are gathered, the nearest of each
// category kept, and one handler per category opens doors, asks terminals
// for service, offers warps and transfers, picks up balls and uses
// teleport pads.  Handlers act at most once per interval of the game
// clock's wall-clock seconds.  Everything it does is a request to the server
// or a HUD text.
class NearbyObjectProcessor : public TimedEventCallbackInterface {
public:
    enum Category : int32_t {
        kDoor,
        kMedical,
        kRepair,
        kRearm,
        kBfm,
        kWarpgate,
        kWarpZone,
        kRespawnTube,
        kSilo,
        kBall,
        kTeleportPad,
        kRecharge,
        kModuleFactory,
        kPain,
        kCategoryCount,
    };
    enum Flag : uint32_t {
        kTransferPending = 1u << 0,
        kInBuildingTube = 1u << 1,
        kInVehicleTube = 1u << 2,
        kNoTubeNear = 1u << 3,
        kWatchAntRefuel = 1u << 5,  // nothing sets it: the refuel hint stays off
    };
    enum TimedEventType : int { kForgetWarpgate = 0, kForgetWarpZone = 1 };
    static constexpr float kSearchRadius = 25.0f;
    static constexpr uint32_t kSearchMask = 0x17DB0C06;
    static constexpr float kTransferDistanceSquared = 2.5f;
    static constexpr float kArrivalSearch = 50.0f;
    static constexpr uint32_t kCavernGate = 49;

    explicit NearbyObjectProcessor(KorvaneGame& session);
    ~NearbyObjectProcessor() override;

    // The session's frame runs it every third frame.
    void Scan();
    // Keeps the nearest object of each category from the list.
    void GatherNearest(const std::vector<GameObject*>& objects);
    // Runs the handlers on what GatherNearest kept, with the clock's seconds
    // and milliseconds.
    void RunHandlers(uint32_t seconds, uint32_t milliseconds);
    void Reset();
    // The player (re)spawned: the cavern gate within 50 units whose entry
    // the player stands in is the arrival gate, which the warpgate handler
    // leaves alone while it is the nearest one.
    void WatchArrivalWarpgate(GameObject& player);
    void ForgetArrivalWarpgate() { mArrivalWarpgate = 0; }
    uint16_t GetArrivalWarpgate() const { return mArrivalWarpgate; }
    // The door lit for the player (0: none).
    uint16_t GetDoorHighlight() const { return mDoorHighlight; }
    bool OnTimedEvent(uint32_t now, TimedEvent* event) override;
    const char* GetName() const override { return "NearbyObjectProcessor"; }

    GameObject* GetNearest(Category category) const { return mNearest[category]; }
    float GetBestDistance(Category category) const { return mBest[category]; }
    uint32_t GetFlags() const { return mFlags; }
    void SetFlags(uint32_t flags) { mFlags = flags; }

    // A building name of the teleport rooms, "AA_B_Tport_CC" or
    // "AA_BB_Tport_CC": its three fields; false for any other shape.
    static bool ParseTeleportRoomName(const std::string& name, std::string& a, std::string& b,
                                      std::string& c);
    // The teleport room the map's ring sends to from region `b`; empty when
    // the map has no ring or `b` is not in it.
    static std::string NextTeleportRegion(const std::string& mapName, const std::string& b);

private:
    using Seconds = uint32_t;
    void ClearCategories();
    void HandleDoor(Seconds s);
    void UpdateDoorHighlight(GameObject* door);
    // The lock beside the door that is nearest the player; null without one.
    GameObject* NearestDoorLock(const GameObject& door, const GameObject& player) const;
    void HandleMedical(Seconds s);
    void HandleServiceFlag(Category category, size_t sessionBit, Seconds s);
    void HandleRepair(Seconds s);
    void HandleRecharge(Seconds s);
    void HandleWarpgate();
    void HandleWarpZone();
    void HandleRespawnTube(Seconds s);
    void HandleSilo(Seconds s);
    void HandlePain(Seconds s);
    void HandleModuleFactory(uint32_t milliseconds);
    void HandleAntHint(Seconds s);
    void HandleBall(Seconds s);
    void HandleTeleportPad(Seconds s);
    bool InReach(Category category) const;
    // The served vehicle (or its top-most parent) or the terminal's carrier
    // stands in the entry zone nearest the served object.
    bool InOtherEntryZone(const GameObject& terminal, GameObject& served) const;
    bool IsPlayerInMobileTube(const GameObject& tube, const GameObject& player) const;
    GameObject* PlayerObject() const;
    void SendUse(const GameObject& user, const GameObject& target);
    void SendTerminalUse(const GameObject& object, const GameObject& terminal);
    void ShowMessage(const std::string& key, bool echo);
    void ShowTransient(const std::string& key);

    KorvaneGame& mSession;
    uint32_t mFlags = 0;
    std::array<GameObject*, kCategoryCount> mNearest{};
    std::array<float, kCategoryCount> mBest{};
    // Kept by identifier: the objects may go between two scans.
    uint16_t mLastDoor = 0;
    uint16_t mLastWarpgate = 0;
    uint16_t mLastWarpZone = 0;
    uint16_t mArrivalWarpgate = 0;
    uint16_t mDoorHighlight = 0;
    std::array<uint32_t, kCategoryCount> mNextTime{};
    uint32_t mAntNextTime = 0;
};
