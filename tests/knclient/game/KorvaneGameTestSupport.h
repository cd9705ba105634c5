/*
 * Supplies the harness for the game tests: a real hub wired to fakes of its host, world, HUD and
 * client objects, over a test object manager and a hand-driven clock. What the hub tells a fake
 * ends up in public vectors, counters and strings, and what it asks is answered from public fields
 * a test sets beforehand. Calls on an object port pass through a small fake per object, while the
 * other port families share one recorder that remembers which object was asked for last. Recorded
 * object pointers own nothing and are good only while the object lives.
 */
#pragma once
#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/math/Vector3d.h"
#include "core/text/CommandParser.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/links/GameSquadHost.h"
#include "knclient/game/links/GameWorldHost.h"
#include "knclient/game/links/OxygenMeter.h"
#include "knclient/game/objects/BuildingPort.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/ClientScenePort.h"
#include "knclient/game/objects/ObjectPort.h"
#include "knclient/game/objects/ProjectilePort.h"
#include "knclient/game/objects/SoldierKitPort.h"
#include "knclient/game/objects/SoldierPort.h"
#include "knclient/game/objects/TerminalPort.h"
#include "knclient/game/objects/VehiclePort.h"
#include "knclient/game/objects/WeaponPort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/messages/HitMessage.h"
#include "knclient/messages/TargetingImplantRequest.h"
#include "knclient/messages/VehicleStateMessage.h"
#include "knclient/net/NetMessage.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/weapons/Projectile.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "support/ObjectTestFixture.h"

namespace gametest {

// A database record as the test managers take it: its name and its keys.
using ObjectRecord = std::pair<std::string, objtest::TestObjectDatabase::Keys>;

// The records most game tests start from: the player's avatar of 100 health,
// a jeep without seats, and a jeep whose first seat is the driver's, with
// further keys (more seats) after it.
inline ObjectRecord AvatarRecord() {
    // Values are text, as in a database row, so the health is "100" and not a number.
    return {"avatar", {{"type", "avatar"}, {"maxhealth", "100"}}};
}
inline ObjectRecord JeepRecord() {
    // Has the same name as the driven jeep below, so a test picks one of the two records; "jeep"
    // alone doesn't tell them apart.
    return {"jeep", {{"type", "vehicle"}}};
}
inline ObjectRecord DrivenJeepRecord(const objtest::TestObjectDatabase::Keys& more = {}) {
    ObjectRecord record{
        "jeep",
        {{"type", "vehicle"}, {"mountpoint1_name", "driver"}, {"mountpoint1_isdriver", "true"}}};
    // Appended after the three keys above, in the order given: one extra key such as
    // mountpoint2_name makes four. The driver's seat stays first.
    record.second.insert(record.second.end(), more.begin(), more.end());
    return record;
}

// Records what the hub asks of the rest of the client.
class RecordingHost : public KorvaneGameHost {
public:
    // Console text runs together in one string, while each chat call below makes its own entry.
    // Tests can therefore address chat lines by index but have to search the console.
    void ConsolePrint(const std::string& text) override { console += text; }
    void PrintChat(const std::string& text) override { chat.push_back(text); }
    // Answers from a field that starts false, so a test about a live world has to set
    // worldConnected first.
    bool IsWorldConnected() override { return worldConnected; }
    void SetWorldDelivery(bool on) override { delivery.push_back(on); }
    void SendBeginZoning() override { ++beginZoning; }
    void SendKeepAlive() override { ++keepAlives; }
    // Keeps the opcode and the description of every message, and for four kinds also the fields
    // that tests read. The values are copied out here, so nothing recorded depends on the message
    // after the call.
    void SendUpstream(NetMessage& message) override {
        sent.push_back(message.GetOpcode());
        // The opcode is what makes the cast below valid: static_cast checks nothing, and a wrong
        // pairing would read another message's memory.
        if (message.GetOpcode() == VehicleSubStateMessage::kOpcode) {
            const auto& state = static_cast<VehicleSubStateMessage&>(message);
            SubState kept;
            kept.player = state.mObjectGuid;
            kept.vehicle = state.mValue1;
            kept.z = state.mFloats[2];
            kept.finished = state.mFlag1;
            // Copies as many entries as the message holds, so contacts must have at least that
            // much room.
            std::copy(std::begin(state.mSubFlags), std::end(state.mSubFlags), kept.contacts);
            subStates.push_back(kept);
        }
        if (message.GetOpcode() == VehicleStateMessage::kOpcode) {
            const auto& state = static_cast<VehicleStateMessage&>(message);
            // The values fill VehicleState by position. Several neighbours are the same unsigned
            // type, so swapping two here or in the struct would still compile and mix up the
            // results.
            vehicleStates.push_back({state.mValue1, state.GetValue2(), state.GetExtraValue(),
                                     state.mFlag2, state.mStateValue});
        }
        if (message.GetOpcode() == FrameVehicleStateMessage::kOpcode) {
            frameStates.push_back(static_cast<FrameVehicleStateMessage&>(message).mValue1);
        }
        if (message.GetOpcode() == TargetingImplantRequest::kOpcode) {
            // Only the number of entries is kept; which objects were reported can be read from the
            // description in sentText.
            targetingEntries.push_back(
                static_cast<TargetingImplantRequest&>(message).GetEntries().size());
        }
        std::string text;
        message.Describe(text);
        // Stored for every message, so sentText[i] describes the message whose opcode is sent[i].
        // The lists for single kinds have their own, shorter numbering.
        sentText.push_back(text);
    }
    // Hits and splashes come through their own calls and aren't added to sent, so Count doesn't
    // see them.
    void SendHit(GameObject* shooter, GameObject* target, GameObject& projectile,
                 HitMessage& message) override {
        const float* from = message.mReferencePosition;
        const float* at = message.mHitPosition;
        // Filled by position, so the order must follow the struct: the first flag goes to ends,
        // the second to flag2, and the reference point comes before the hit point.
        hits.push_back({shooter, target, &projectile, message.mFlag1, message.mFlag2,
                        message.mHitKind, Vector3d(from[0], from[1], from[2]),
                        Vector3d(at[0], at[1], at[2])});
    }
    // A splash report: the object struck, the projectile and the targets
    // with their hit masks.
    struct Splash {
        GameObject* target;
        GameObject* projectile;
        std::vector<std::pair<uint16_t, uint32_t>> targets;
        // Taken from the message's extra guid, apart from the targets list, so a test can compare
        // the two.
        uint16_t directGuid;
        Vector3d origin;
    };
    void SendSplashHit(GameObject* target, GameObject& projectile,
                       SplashHitMessage& message) override {
        Splash splash{target,
                      &projectile,
                      {},
                      message.GetExtraGuid(),
                      Vector3d(message.mPosition[0], message.mPosition[1], message.mPosition[2])};
        // Turns each target into a pair of guid and hit mask in the message's order, so a test can
        // compare the whole list at once.
        for (const SplashHitMessage::Target& entry : message.GetTargets()) {
            splash.targets.emplace_back(entry.guid, entry.value);
        }
        splashes.push_back(splash);
    }
    std::vector<Splash> splashes;
    void ShowLinkLost(bool quit, const char* key, const std::string& arg1,
                      const std::string& arg2) override {
        // Joins the call into one string: quitting with key "@Lost" and arguments "a" and "b"
        // gives "quit|@Lost|a|b". A null key counts as empty, since a std::string can't be built
        // from null; without quitting that leaves "|a|b".
        linkLost.push_back(std::string(quit ? "quit|" : "") + (key != nullptr ? key : "") + "|" +
                           arg1 + "|" + arg2);
    }
    void StartHelpWatcher(GameObjectManager*, GameObject* avatar) override {
        // Only the avatar is kept. Starts are listed and stops merely counted, so their order
        // relative to each other isn't recorded.
        helpWatchers.push_back(avatar);
    }
    void StopHelpWatcher() override { ++helpWatchersStopped; }
    void RestoreFirstPersonView() override { ++firstPersonRestored; }
    void ShowCenterMessage(const std::string& key, uint32_t milliseconds) override {
        // A message "@Ready" for 3000 ms is kept as "@Ready|3000", so key and duration are checked
        // together.
        centerMessages.push_back(key + "|" + std::to_string(milliseconds));
    }
    void PlaySound(const std::string& name) override { sounds.push_back(name); }
    std::vector<std::string> sounds;
    int Count(int opcode) const {
        // Counts over everything sent since the fixture was built. A test interested in one step
        // compares before and after, or clears sent.
        return static_cast<int>(std::count(sent.begin(), sent.end(), opcode));
    }
    bool IsMapLoaded() override { return mapLoaded; }
    void SetSoundMuted(bool muted) override { mutes.push_back(muted); }
    void ShowConfirmDialog(const char* key, const char* command) override {
        // Neither pointer may be null here, unlike the key of ShowLinkLost, because both are
        // turned straight into strings.
        dialogs.push_back(std::string(key) + "|" + command);
    }

    std::string console;
    std::vector<std::string> chat;
    bool worldConnected = false;
    std::vector<bool> delivery;
    int beginZoning = 0;
    int keepAlives = 0;
    // A driver's vehicle reports as sent: state index (the sender adds one),
    // wheel bits, flight state, cloak and status word.
    struct VehicleState {
        uint32_t stateIndex;
        uint32_t wheelBits;
        uint32_t flightState;
        uint8_t cloaked;
        uint32_t status;
    };
    std::vector<VehicleState> vehicleStates;
    // A battle frame's reports: its value 1 field.
    std::vector<uint32_t> frameStates;
    // One hit report flattened to the values tests compare. The three object pointers are the
    // call's own arguments, so shooter or target may be null if the hub passed null.
    struct Hit {
        GameObject* shooter;
        GameObject* target;
        GameObject* projectile;
        uint8_t ends;
        uint8_t flag2;
        uint32_t hitKind;
        // Where the projectile left from and where it hit.
        Vector3d reference;
        Vector3d at;
    };
    std::vector<int> sent;
    std::vector<std::string> sentText;
    // The entry count of each targeting report sent.
    std::vector<size_t> targetingEntries;
    std::vector<Hit> hits;
    std::vector<std::string> linkLost;
    std::vector<GameObject*> helpWatchers;
    int helpWatchersStopped = 0;
    int firstPersonRestored = 0;
    bool mapLoaded = false;
    std::vector<bool> mutes;
    std::vector<std::string> dialogs;
    std::vector<std::string> centerMessages;
    // World events: the UI module's dialogs and pages.
    void ShowOKDialog(const std::string& text) override { okDialogs.push_back(text); }
    void ShowMessageDialogText(const std::string& text) override { messageDialogs.push_back(text); }
    void HideSecondaryPage() override { ++pagesHidden; }
    void ShowLoadingScreen(bool on) override { loadingScreens.push_back(on); }
    void SaveOptionsConfiguration() override { ++optionsSaved; }
    void RefreshVoiceOptions() override { ++voiceOptionsRefreshed; }
    int optionsSaved = 0;
    int voiceOptionsRefreshed = 0;
    std::vector<std::string> okDialogs;
    std::vector<std::string> messageDialogs;
    int pagesHidden = 0;
    std::vector<bool> loadingScreens;
    // The vehicle reports sent, in the fields the tests read.
    struct SubState {
        // Zero defaults matter because SendUpstream fills this struct field by field; a field it
        // doesn't set reads as zero and not as garbage.
        uint16_t player = 0;
        uint32_t vehicle = 0;
        float z = 0.0f;
        uint8_t finished = 0;
        uint8_t contacts[4] = {0, 0, 0, 0};
    };
    std::vector<SubState> subStates;
};

// The engine front and world, recorded.
class RecordingWorld : public GameWorldHost {
public:
    // Null until a test supplies a source, and the same goes for the engine below. Neither is
    // owned here.
    MapObjectSource* GetMapObjectSource() override { return source; }
    engine3d::Engine3d* GetEngine() override { return mapEngine; }
    void PrepareMapWorld(const std::string& mapName, const std::vector<GameObject*>& found,
                         const GameProperties*) override {
        preparedMap = mapName;
        // Keeps how many objects were found, not which ones, as the list belongs to the caller.
        buildings = found.size();
    }
    void SelectTimeOfDay(const std::string& name) override { timeOfDay = name; }
    bool IsBaseSurface(const Vector3d&) override { return baseSurface; }
    // What the map answers is mapTimeOfDay; what the hub then selects lands in timeOfDay. Keeping
    // them apart lets a test see whether the answer was passed on.
    std::string GetMapTimeOfDay(const std::string&) override { return mapTimeOfDay; }
    void ApplyZoneBuildings(int32_t zone) override { appliedZone = zone; }
    void StepPhysics(float) override { ++physicsSteps; }
    void ResetWeather() override { ++weatherResets; }
    void StopMission() override { ++missionsStopped; }
    void ResetSocialState() override { ++socialResets; }
    void SetVoiceSending(bool on) override { voice.push_back(on); }
    // Each call adds one entry to each of the three lists, so the same index in all three
    // describes one call.
    void SetZipLineProximity(const Vector3d& center, float radius, bool flag) override {
        zipLineCenters.push_back(center);
        zipLineRadii.push_back(radius);
        zipLineFlags.push_back(flag);
    }
    bool GetPathPoint(int32_t path, int32_t index, Vector3d& point) override {
        // Refuses any other path and any index outside the list: with three points, 0 to 2 pass
        // while -1 and 3 fail. The negative check has to come before the cast to size_t below,
        // where -1 would become a huge index. On refusal the point is left as the caller had it.
        if (path != knownPath || index < 0 || index >= static_cast<int32_t>(pathPoints.size())) {
            return false;
        }
        point = pathPoints[static_cast<size_t>(index)];
        return true;
    }

    MapObjectSource* source = nullptr;
    engine3d::Engine3d* mapEngine = nullptr;
    // The ground under every point is a base's.
    bool baseSurface = false;
    std::string preparedMap;
    size_t buildings = 0;
    std::string timeOfDay;
    std::string mapTimeOfDay;
    // Starts at -1, so a test can tell a call with zone 0 from no call at all.
    int32_t appliedZone = -1;
    int physicsSteps = 0;
    int weatherResets = 0;
    int missionsStopped = 0;
    int socialResets = 0;
    std::vector<bool> voice;
    std::vector<Vector3d> zipLineCenters;
    std::vector<float> zipLineRadii;
    std::vector<bool> zipLineFlags;
    // With the defaults every request fails, even one for path -1, because the list of points is
    // empty.
    int32_t knownPath = -1;
    std::vector<Vector3d> pathPoints;
};

// The squad handler's local waypoints, recorded as "slot x y z zone" or
// "clear slot".
class WaypointSquads : public GameSquadHost {
public:
    void SetWaypoint(int32_t slot, const Vector3d& point, int32_t zone) override {
        // Coordinates are cut towards zero, not rounded: slot 0 at (1000.7, 2000.2, 0) in zone 7
        // reads "0 1000 2000 0 7". Tests that need the fraction can't get it from this text.
        waypoints.push_back(std::to_string(slot) + " " + std::to_string(int(point.x)) + " " +
                            std::to_string(int(point.y)) + " " + std::to_string(int(point.z)) +
                            " " + std::to_string(zone));
    }
    void ClearWaypoint(int32_t slot) override {
        waypoints.push_back("clear " + std::to_string(slot));
    }
    std::vector<std::string> waypoints;
};

// The HUD, recorded.
class RecordingHud : public MapHud,
                     public RadarHud,
                     public ChatHud,
                     public VehicleHud,
                     public NoticeHud,
                     public SquadHud,
                     public OutfitHud,
                     public CombatHud,
                     public PlayerHud,
                     public WindowHud {
public:
    void Update(float) override { ++updates; }
    void OpenDropPodMap() override { ++dropPodMaps; }
    int dropPodMaps = 0;
    void ClearRadarBuilding() override { ++radarBuildingClears; }
    int radarBuildingClears = 0;
    // The oxygen windows a test installs, by owner.
    OxygenDisplay* GetOxygenDisplay(OxygenOwner owner) override {
        // The owner's enum value is the index, so it has to be 0 or 1. An owner without an
        // installed display gives null.
        return oxygenDisplays[static_cast<size_t>(owner)];
    }
    // The braces set both pointers to null. The displays belong to the test that installs them and
    // have to outlive their use by the hub.
    std::array<OxygenDisplay*, 2> oxygenDisplays{};
    uint32_t GetOwnDeployableColour() override { return ownDeployableColour; }
    uint32_t ownDeployableColour = 0x00FFFFFF;
    bool IsOverheadMapOpen() override { return mapOpen; }
    void ToggleOverheadMap(bool force) override {
        toggles.push_back(force);
        // Behaves like a real toggle, so a later IsOverheadMapOpen sees the change. The force
        // argument is recorded but doesn't affect the outcome.
        mapOpen = !mapOpen;
    }
    // Keeps the last zone only; -1 means that no recentering was asked for.
    void RecenterOverheadMap(int32_t zone) override { recentered = zone; }
    void RefreshActiveItems() override { ++activeItemRefreshes; }
    int activeItemRefreshes = 0;
    void CloseActiveItems() override { ++activeItemCloses; }
    int activeItemCloses = 0;
    void SetGriefTime(int32_t seconds) override { griefTimes.push_back(seconds); }
    std::vector<int32_t> griefTimes;
    // "key|number[|number]" of the pilot's notices with numbers.
    void ShowFlyingTooFastToLand(float speed) override {
        // std::to_string writes floats with six decimals, so a speed of 50 is recorded as
        // "@FlyingTooFastToLand|50.000000". Expected strings have to be built the same way.
        flightNotices.push_back("@FlyingTooFastToLand|" + std::to_string(speed));
    }
    void ShowFlyingAboveFlightCeiling(float ceiling, float altitude) override {
        // The ceiling comes before the altitude in this and the two notices below; swapped values
        // would still look plausible in the text.
        flightNotices.push_back("@FlyingAboveFlightCeiling|" + std::to_string(ceiling) + "|" +
                                std::to_string(altitude));
    }
    void ShowFlyingNowBelowFlightCeiling(float ceiling, float altitude) override {
        flightNotices.push_back("@FlyingNowBelowFlightCeiling|" + std::to_string(ceiling) + "|" +
                                std::to_string(altitude));
    }
    void ShowFlyingApproachingFlightCeiling(float ceiling, float altitude) override {
        flightNotices.push_back("@FlyingApproachingFlightCeiling|" + std::to_string(ceiling) + "|" +
                                std::to_string(altitude));
    }
    std::vector<std::string> flightNotices;
    // Zone and position are filled in even when the answer is false, as it is by default; the
    // return value alone says whether they count. The fractions show how a caller converts: 1000.7
    // gives 1000 when cut and 1001 when rounded.
    bool GetDropPodTarget(int32_t& zone, Vector3d& position) override {
        zone = 7;
        position = Vector3d(1000.7f, 2000.2f, 0.0f);
        return interstellar;
    }
    // Keeps only whether the bar was shown or hidden; the number passed with it is dropped.
    // Progress values go to their own list.
    void ShowActionProgressBar(bool on, int32_t) override { bar.push_back(on); }
    // "key|vehicle class" of each vehicle notice.
    void ShowVehicleNotice(const std::string& key, const std::string& vehicleClass) override {
        vehicleNotices.push_back(key + "|" + vehicleClass);
    }
    std::vector<std::string> vehicleNotices;
    void SetActionProgressValue(int32_t percent) override { progress.push_back(percent); }
    void ShowActionText(const std::string& key) override { texts.push_back(key); }
    // First-time help: "key|seconds|flag" of each entry queued; answers
    // whether a help window took it (none by default).
    bool QueueExclamationHelp(const std::string& key, float value, int32_t count) override {
        // The float is cut to a whole number, so "@Help" with 10.5 and 1 is kept as "@Help|10|1".
        help.push_back(key + "|" + std::to_string(static_cast<int>(value)) + "|" +
                       std::to_string(count));
        // The entry is recorded whichever answer is given, so a test that refuses the help can
        // still see that it was offered.
        return helpWindow;
    }
    std::vector<std::string> help;
    bool helpWindow = false;
    void ShowSquadList(bool on) override { squadList.push_back(on); }
    void ShowTrainingSelect(bool show) override { trainingSelect.push_back(show); }
    // The objects whose use screens opened for the player, in order.
    void OpenUseScreen(GameObject&, GameObject& target) override { useScreens.push_back(&target); }
    std::vector<GameObject*> useScreens;
    void RefreshBindMarks() override { ++bindRefreshes; }
    int bindRefreshes = 0;
    std::vector<bool> trainingSelect;
    std::vector<bool> squadList;
    bool IsSquadWindowVisible() override { return squadVisible; }
    std::string GetSquadMemberName(int32_t index, bool& self) override {
        // A fixed squad of three: indexes 0, 1 and 2 give "member0" to "member2", the first being
        // the player, and from 3 on the name is empty. The visibility answer is separate and
        // doesn't change the names.
        self = index == 0;
        return index < 3 ? "member" + std::to_string(index) : "";
    }
    void StartChatTo(const std::string& name) override { chatTo.push_back(name); }
    void ShowBlackOpsChange(bool on) override { blackOps.push_back(on); }
    std::vector<bool> blackOps;
    // "key|arg|..." of each localized system chat line.
    void PrintChatLocalized(const std::string& key, const std::vector<std::string>& args) override {
        // With arguments "a" and "b" the line is "key|a|b"; without any it is the bare key, with
        // no trailing bar.
        std::string line = key;
        for (const std::string& arg : args) {
            line += "|" + arg;
        }
        localized.push_back(line);
    }
    std::vector<std::string> localized;
    // "type|text" of each chat message shown as if it had come from the server.
    void DisplayIncomingChat(const ChatMsg& message) override {
        // The chat type is written as a number ahead of the text, so a test sees both in one
        // comparison.
        incoming.push_back(std::to_string(message.mChatType) + "|" + message.GetNarrowText());
    }
    std::vector<std::string> incoming;
    void SetNameDisplayMode(int32_t mode) override { nameMode = mode; }
    void ShowUsePrompt(PromptKind kind, const std::string& key,
                       const std::vector<std::string>& args) override {
        // The prompt kind appears as its enum number, so reordering PromptKind would change the
        // strings that tests expect.
        std::string line = std::to_string(static_cast<int>(kind)) + "|" + key;
        for (const std::string& arg : args) {
            line += "|" + arg;
        }
        prompts.push_back(line);
    }

    int updates = 0;
    bool mapOpen = false;
    std::vector<bool> toggles;
    int32_t recentered = -1;
    bool interstellar = false;
    std::vector<bool> bar;
    std::vector<int32_t> progress;
    std::vector<std::string> texts;
    bool squadVisible = false;
    std::vector<std::string> chatTo;
    int32_t nameMode = -1;
    // "kind|key|args..." of each use prompt shown.
    std::vector<std::string> prompts;
};

// The rows the session asks of any object, as a test's recording answers
// them for the object they are about (each object's RecordingObject hands
// them on here); the defaults are the port's.
class RecordedObjectRows {
public:
    // Virtual so that a derived recorder is destroyed properly through a pointer to this base.
    virtual ~RecordedObjectRows() = default;
    // Does nothing by default, like the other void rows, so a recorder overrides only what its
    // test looks at. The cast to void just keeps the unused parameter from raising a warning.
    virtual void StartDeath(GameObject& object) { (void)object; }
    virtual void EndDeconstructionLook(GameObject& object) { (void)object; }
    virtual void StartFadeOut(GameObject& object, float seconds) { (void)object, (void)seconds; }
    virtual void MarkHidden(GameObject& object) { (void)object; }
    virtual void MarkVisible(GameObject& object) { (void)object; }
    virtual bool ApplyAttribute(GameObject& object, uint32_t attribute, uint32_t value) {
        // The comma operator evaluates the casts and yields the last operand, so this returns
        // false: the attribute counts as not applied.
        return (void)object, (void)attribute, (void)value, false;
    }
    virtual bool HandleAction(GameObject& object, uint32_t action) {
        return (void)object, (void)action, false;
    }
    virtual void DoObjectAction(GameObject& object, int32_t action) { (void)object, (void)action; }
    virtual void SetClientFlags(GameObject& object, uint32_t mask, bool on) {
        (void)object, (void)mask, (void)on;
    }
    virtual bool TestClientFlags(GameObject& object, uint32_t mask) {
        return (void)object, (void)mask, false;
    }
    virtual bool TestClientStateBit(GameObject& object, uint32_t bit) {
        return (void)object, (void)bit, false;
    }
    virtual void SetClientStateBit(GameObject& object, uint32_t bit, bool on) {
        (void)object, (void)bit, (void)on;
    }
    virtual uint32_t GetObjectState(GameObject& object) { return (void)object, 0; }
    virtual bool IgnoresHits(GameObject& object) { return (void)object, false; }
    virtual void SetBusyTime(GameObject& object, float seconds) { (void)object, (void)seconds; }
    virtual void BeginDeployBusy(GameObject& object, float seconds) {
        // Goes on to the plain busy row, so a recorder that overrides only SetBusyTime hears of
        // deploy times as well. One that overrides both has to take care not to count twice.
        SetBusyTime(object, seconds);
    }
    virtual void EndDeployBusy(GameObject& object) { (void)object; }
    virtual void RecordDetection(GameObject& object, uint16_t detectorGuid, int32_t kind) {
        (void)object, (void)detectorGuid, (void)kind;
    }
    virtual void RefreshDetectionMark(GameObject& object, uint32_t value, bool heard) {
        (void)object, (void)value, (void)heard;
    }
    virtual void MarkContacts(GameObject& object, const std::vector<GameObject*>& contacts) {
        (void)object, (void)contacts;
    }
    virtual bool GetInspectInfo(GameObject& object, std::string& name, float& range) {
        // Leaves name and range untouched, so a caller may read them only after a true answer.
        return (void)object, (void)name, (void)range, false;
    }
    virtual bool RefusesInspection(GameObject& object) { return (void)object, false; }
    virtual bool GetNameTagOffset(GameObject& object, Vector3d& offset) {
        // With no offset given, the output keeps whatever the caller put there.
        return (void)object, (void)offset, false;
    }
    virtual uint16_t GetDomeGuid(GameObject& object) { return (void)object, 0; }
    // The one yes among the defaults: an object counts as outdoors unless a recorder says
    // otherwise, while the other yes-or-no rows answer false.
    virtual bool IsOutside(GameObject& object) { return (void)object, true; }
    virtual bool IsForceFieldUp(GameObject& object) { return (void)object, false; }
    virtual void PlayHitReaction(GameObject& object, uint32_t hitLocation) {
        (void)object, (void)hitLocation;
    }
    virtual void SetOxygen(GameObject& object, float level, bool warning) {
        (void)object, (void)level, (void)warning;
    }
    virtual bool RemoveFromSpatialWorld(GameObject& object) { return (void)object, false; }
    virtual void PlayEnterWorldEffect(GameObject& object) { (void)object; }
    virtual void PlayAttachedEffect(GameObject& object, const std::string& name, uint32_t first,
                                    uint32_t second) {
        (void)object, (void)name, (void)first, (void)second;
    }
    virtual void TakeLocalControl(GameObject& object) { (void)object; }
    virtual void ReleaseLocalControl(GameObject& object) { (void)object; }
    virtual void DropLocalMotion(GameObject& object) { (void)object; }
    virtual void DropNetworkMotion(GameObject& object) { (void)object; }
    virtual void ResyncMotion(GameObject& object) { (void)object; }
    virtual void SetMotionVelocity(GameObject& object, const Vector3d& velocity) {
        (void)object, (void)velocity;
    }
    virtual void SettleAfterShift(GameObject& object, const Vector3d& velocity) {
        (void)object, (void)velocity;
    }
    virtual uint32_t GetStateAge(GameObject& object) { return (void)object, 0; }
    virtual void RunTimedOperation(GameObject& object, int32_t which, uint32_t now) {
        (void)object, (void)which, (void)now;
    }
};

// One object's client half in the tests: a small fake object that hands
// every row the session asks of it to the recording, with itself beside it.
class RecordingObject : public ObjectPort {
public:
    // Keeps references to both, so the recorder and the game object have to outlive any use of
    // this fake. It holds no state of its own, and whatever it answers comes from the rows.
    RecordingObject(RecordedObjectRows& rows, GameObject& object) : mRows(rows), mObject(object) {}
    void StartDeath() override { mRows.StartDeath(mObject); }
    void EndDeconstructionLook() override { mRows.EndDeconstructionLook(mObject); }
    void StartFadeOut(float seconds) override { mRows.StartFadeOut(mObject, seconds); }
    void MarkHidden() override { mRows.MarkHidden(mObject); }
    void MarkVisible() override { mRows.MarkVisible(mObject); }
    bool ApplyAttribute(uint32_t attribute, uint32_t value) override {
        return mRows.ApplyAttribute(mObject, attribute, value);
    }
    bool HandleAction(uint32_t action) override { return mRows.HandleAction(mObject, action); }
    void DoObjectAction(int32_t action) override { mRows.DoObjectAction(mObject, action); }
    void SetClientFlags(uint32_t mask, bool on) override {
        mRows.SetClientFlags(mObject, mask, on);
    }
    bool TestClientFlags(uint32_t mask) const override {
        // Allowed in a const method although the row isn't const: constness covers the reference
        // itself, not the object behind it.
        return mRows.TestClientFlags(mObject, mask);
    }
    bool TestClientStateBit(uint32_t bit) const override {
        return mRows.TestClientStateBit(mObject, bit);
    }
    void SetClientStateBit(uint32_t bit, bool on) override {
        mRows.SetClientStateBit(mObject, bit, on);
    }
    uint32_t GetObjectState() override { return mRows.GetObjectState(mObject); }
    bool IgnoresHits() override { return mRows.IgnoresHits(mObject); }
    void SetBusyTime(float seconds) override { mRows.SetBusyTime(mObject, seconds); }
    // Calls the deploy row and not SetBusyTime directly, which leaves it to the recorder whether
    // the two are treated alike.
    void BeginDeployBusy(float seconds) override { mRows.BeginDeployBusy(mObject, seconds); }
    void EndDeployBusy() override { mRows.EndDeployBusy(mObject); }
    void RecordDetection(uint16_t detectorGuid, int32_t kind) override {
        mRows.RecordDetection(mObject, detectorGuid, kind);
    }
    void RefreshDetectionMark(uint32_t value, bool heard) override {
        mRows.RefreshDetectionMark(mObject, value, heard);
    }
    void MarkContacts(const std::vector<GameObject*>& contacts) override {
        mRows.MarkContacts(mObject, contacts);
    }
    bool GetInspectInfo(std::string& name, float& range) override {
        return mRows.GetInspectInfo(mObject, name, range);
    }
    bool RefusesInspection() override { return mRows.RefusesInspection(mObject); }
    bool GetNameTagOffset(Vector3d& offset) const override {
        return mRows.GetNameTagOffset(mObject, offset);
    }
    uint16_t GetDomeGuid() const override { return mRows.GetDomeGuid(mObject); }
    bool IsOutside() const override { return mRows.IsOutside(mObject); }
    bool IsForceFieldUp() const override { return mRows.IsForceFieldUp(mObject); }
    void PlayHitReaction(uint32_t hitLocation) override {
        mRows.PlayHitReaction(mObject, hitLocation);
    }
    void SetOxygen(float level, bool warning) override { mRows.SetOxygen(mObject, level, warning); }
    bool RemoveFromSpatialWorld() override { return mRows.RemoveFromSpatialWorld(mObject); }
    void PlayEnterWorldEffect() override { mRows.PlayEnterWorldEffect(mObject); }
    void PlayAttachedEffect(const std::string& name, uint32_t first, uint32_t second) override {
        mRows.PlayAttachedEffect(mObject, name, first, second);
    }
    void TakeLocalControl() override { mRows.TakeLocalControl(mObject); }
    void ReleaseLocalControl() override { mRows.ReleaseLocalControl(mObject); }
    void DropLocalMotion() override { mRows.DropLocalMotion(mObject); }
    void DropNetworkMotion() override { mRows.DropNetworkMotion(mObject); }
    void ResyncMotion() override { mRows.ResyncMotion(mObject); }
    void SetMotionVelocity(const Vector3d& velocity) override {
        mRows.SetMotionVelocity(mObject, velocity);
    }
    void SettleAfterShift(const Vector3d& velocity) override {
        mRows.SettleAfterShift(mObject, velocity);
    }
    uint32_t GetStateAge() const override { return mRows.GetStateAge(mObject); }
    void RunTimedOperation(int32_t which, uint32_t now) override {
        mRows.RunTimedOperation(mObject, which, now);
    }

private:
    // Because of the two reference members a fake can't be reassigned to another object; a new
    // object needs a new fake.
    RecordedObjectRows& mRows;
    GameObject& mObject;
};

// The client objects, recorded.  Every object answers through this one
// recording, for each family; portSubject is the object the session last
// asked a family port of (the one its next port call is about).
class RecordingClientObjects : public ClientObjectHost,
                               public ClientScenePort,
                               public TerminalPort,
                               public BuildingPort,
                               public VehiclePort,
                               public WeaponPort,
                               public ProjectilePort,
                               public SoldierPort,
                               public SoldierKitPort,
                               public RecordedObjectRows {
public:
    // One slot shared by all port families. After WeaponOf(a) and then VehicleOf(b), a call
    // through the weapon port is recorded for b, so code that holds on to a port across another
    // lookup gets its calls credited to the wrong object. It is null until the first lookup.
    GameObject* portSubject = nullptr;
    // Each object the session asked for its object port, by object.
    std::map<const GameObject*, RecordingObject> objectFakes;
    ObjectPort& ObjectOf(GameObject& object) override {
        // Builds the fake on the first request and finds the same one afterwards. Map entries
        // don't move when others are added, so the returned reference stays valid. Entries aren't
        // removed when their object goes.
        return objectFakes.try_emplace(&object, *this, object).first->second;
    }
    // The subject of a weapon's or a projectile's port (the session asks
    // those ports of weapons and projectiles only).
    Weapon* SubjectWeapon() const { return static_cast<Weapon*>(portSubject); }
    // The cast is unchecked, so it holds only right after ProjectileOf was asked for a real
    // projectile.
    Projectile* SubjectProjectile() const { return static_cast<Projectile*>(portSubject); }
    TerminalPort& TerminalOf(GameObject& object) override {
        // Noting the subject has to happen before the port is handed out, since the port's own
        // calls carry no object. All the family lookups here work this way.
        portSubject = &object;
        return *this;
    }
    BuildingPort& BuildingOf(GameObject& object) override {
        portSubject = &object;
        return *this;
    }
    VehiclePort& VehicleOf(GameObject& object) override {
        portSubject = &object;
        return *this;
    }
    WeaponPort& WeaponOf(GameObject& object) override {
        portSubject = &object;
        return *this;
    }
    ProjectilePort& ProjectileOf(GameObject& object) override {
        portSubject = &object;
        return *this;
    }
    SoldierPort& SoldierOf(GameObject& object) override {
        portSubject = &object;
        return *this;
    }
    SoldierKitPort& SoldierKitOf(GameObject& object) override {
        portSubject = &object;
        return *this;
    }
    // Leaves the subject alone, so a scene call that reads portSubject would see the object of an
    // earlier family lookup.
    ClientScenePort& Scene() override { return *this; }
    bool UseHolster(int32_t slot) override {
        holsters.push_back({portSubject, slot});
        // Claims success whatever the slot, so a test for a refused holster needs its own
        // override.
        return true;
    }
    void Use(GameObject* target, GameObject* item, bool flag) override {
        // Takes both objects from the arguments. The avatar whose port was asked isn't recorded,
        // unlike with holsters above.
        uses.push_back({target, item, flag});
    }
    bool RequestDismount() override {
        dismounts.push_back(portSubject);
        return true;
    }
    void PlayPainSound() override {
        // Follows the subject without a check, so a port must have been asked for first.
        GameObject& avatar = *portSubject;
        painSounds.push_back(&avatar);
    }
    // Stands in for the keys' effect: a test sets movementChanged to make the next pass look as if
    // the player's movement had changed.
    bool ProcessKeyMap(KeyMapManager&) override { return movementChanged; }
    // The readouts of a vehicle's client object, for the vehicles a test names.
    bool GetVehicleReadout(VehicleReadout& out) override {
        const auto found = readouts.find(portSubject);
        if (found == readouts.end()) {
            // A vehicle the test hasn't listed has no readout, and out is left as it was.
            return false;
        }
        out = found->second;
        return true;
    }
    std::map<const GameObject*, VehicleReadout> readouts;
    // The client vehicle's part of the driver's report, when a test gives one.
    void FillStateReport(VehicleStateMessage& message) override {
        // Recorded before the hook is looked at, so the request shows up even when no test
        // function is set. The overload for frame vehicles adds to the same list.
        reportFills.push_back(portSubject);
        // Calling an empty std::function throws, so the hook runs only when a test has set one.
        if (vehicleReport) {
            vehicleReport(message);
        }
    }
    void FillStateReport(FrameVehicleStateMessage& message) override {
        reportFills.push_back(portSubject);
        if (frameReport) {
            frameReport(message);
        }
    }
    void ClearChangeCounter() override {
        // Puts the clear in order with the sends: a pair with 1 means that one message had gone
        // out by then. Without a sentCount function the number is 0 and tells nothing about order.
        counterClears.push_back({portSubject, sentCount ? sentCount() : 0});
    }
    int32_t GetFlightState() const override { return flightState; }
    // One answer for all objects, replacing the row of the base; the object passed in isn't looked
    // at.
    bool IsOutside(GameObject&) override { return outside; }
    // Every object stands outdoors unless a test says otherwise.
    bool outside = true;
    void StartDeath(GameObject& object) override { deaths.push_back(&object); }
    // The fade's length is dropped, so tests can check which objects fade but not for how long.
    void StartFadeOut(GameObject& object, float) override { fades.push_back(&object); }
    void MarkHidden(GameObject& object) override { hidden.push_back(&object); }
    void MarkVisible(GameObject& object) override { visible.push_back(&object); }
    void PlayItemDropSound(GameObject& item) override { drops.push_back(&item); }
    void FireWeapon(float, bool local, bool delayed) override { shots.push_back({local, delayed}); }
    bool GetLaunchPosition(Vector3d& position) override {
        // Written even when the answer is false, so a false result doesn't leave the caller's
        // value in place.
        position = launch;
        return hasLaunch;
    }
    void ReportSplash(Projectile&, const Vector3d&, GameObject*, uint32_t) override { ++splashes; }
    uint32_t GetTimedActionStart() override { return actionStart; }
    void VehicleExit(GameObject& avatar) override {
        // Records the object whose port was asked, not the avatar leaving it. The avatar's event
        // count goes to eventsAtExit at the same index.
        exits.push_back(portSubject);
        eventsAtExit.push_back(avatar.GetEvents().size());
    }
    void SetIncomingCargo(GameObject* vehicle) override { cargoIn.push_back(vehicle); }
    void SetOutgoingCargo(GameObject* vehicle) override { cargoOut.push_back(vehicle); }
    void RefreshCargo() override { refreshed.push_back(portSubject); }
    ClientMountPoint* GetCarrierMountPoint(int32_t number) override {
        auto found = carrierPoints.find(number);
        // Points into the map, so changes made through it are seen by later lookups, and adding
        // other points doesn't invalidate it. An unknown number gives null.
        return found != carrierPoints.end() ? &found->second : nullptr;
    }
    ClientMountPoint* FindCarrierMountPointOf(const GameObject& occupant) override {
        // The map is ordered by number, so if an occupant were entered twice the lowest number
        // would win. Empty points never match, as the address of a reference isn't null.
        for (auto& [number, point] : carrierPoints) {
            if (point.occupant == &occupant) {
                return &point;
            }
        }
        return nullptr;
    }
    ClientMountPoint* GetMountPointOf(const GameObject& object) const override {
        // Only the single object named in mountedObject has a point; with the default null the
        // answer is null for every object.
        return mountedObject == &object ? &mountedPoint : nullptr;
    }
    bool WakeVehicleBody() override {
        woken.push_back(portSubject);
        return true;
    }
    // A mass other than 1 makes a difference visible: a force worked out as mass times an
    // acceleration of 3 comes to 6, while one that left out the mass would be 3.
    float GetVehicleMass() const override { return 2.0f; }
    void ApplyVehicleForce(const Vector3d& force) override { forces.push_back(force); }
    bool IsVehicleBodyAtRest() const override { return atRest; }
    void FreezeVehicleBody() override { frozen.push_back(portSubject); }
    // Reading also clears: with the mask at 5 the first call returns 5 and the next 0, so contacts
    // are handed out once.
    uint32_t TakeContactMask() override { return std::exchange(contactMask, 0u); }
    void SetLazePoint(const Vector3d& point) override {
        // The weapon is the current subject, so the point is credited correctly only if WeaponOf
        // was the last lookup.
        lazePoints.push_back({SubjectWeapon(), point});
    }
    void SetPathMountPose(const Vector3d& start, const std::array<int32_t, 3>& angles) override {
        GameObject& avatar = *portSubject;
        // Start and angles are copied, so the recorded pose isn't affected by later changes to the
        // caller's values.
        pathPoses.push_back({&avatar, start, angles});
    }

    struct Holster {
        GameObject* avatar;
        int32_t slot;
    };
    struct UseCall {
        GameObject* target;
        GameObject* item;
        bool flag;
    };
    struct Shot {
        bool local;
        bool delayed;
    };
    std::vector<Holster> holsters;
    std::vector<UseCall> uses;
    std::vector<GameObject*> dismounts;
    std::vector<GameObject*> painSounds;
    bool movementChanged = false;
    // Empty unless a test assigns it; it gets the message by reference and may change it before it
    // is sent.
    std::function<void(VehicleStateMessage&)> vehicleReport;
    std::function<void(FrameVehicleStateMessage&)> frameReport;
    std::vector<GameObject*> reportFills;
    // Each clear of a change counter with the count of messages sent by then.
    std::vector<std::pair<GameObject*, size_t>> counterClears;
    std::function<size_t()> sentCount;
    int32_t flightState = 0;
    std::vector<GameObject*> deaths;
    std::vector<GameObject*> fades;
    std::vector<GameObject*> hidden;
    std::vector<GameObject*> visible;
    std::vector<GameObject*> exits;
    std::vector<GameObject*> drops;
    std::vector<Shot> shots;
    Vector3d launch;
    bool hasLaunch = false;
    int splashes = 0;
    uint32_t actionStart = 0;
    // How many events the avatar held when its seat let it out.
    std::vector<size_t> eventsAtExit;
    std::vector<GameObject*> cargoIn;
    std::vector<GameObject*> cargoOut;
    std::vector<GameObject*> refreshed;
    std::map<int32_t, ClientMountPoint> carrierPoints;
    const GameObject* mountedObject = nullptr;
    // Mutable because GetMountPointOf is const yet hands out a pointer through which the point can
    // be changed.
    mutable ClientMountPoint mountedPoint;
    struct PathPose {
        GameObject* avatar;
        Vector3d start;
        std::array<int32_t, 3> angles;
    };
    std::vector<PathPose> pathPoses;
    std::vector<GameObject*> woken;
    std::vector<Vector3d> forces;
    bool atRest = false;
    std::vector<GameObject*> frozen;
    uint32_t contactMask = 0;
    struct LazePoint {
        Weapon* weapon;
        Vector3d point;
    };
    std::vector<LazePoint> lazePoints;
};

// The engine front's console commands, recorded.
class RecordingEngineCommands : public CommandParserInterface {
public:
    RecordingEngineCommands() {
        // The ids given here come back in HandleCommand, where 0 means maps; the two places have
        // to be changed together.
        RegisterCommand(StringRef("kne_map"), 0);
        RegisterCommand(StringRef("kne_fakeserver"), 1);
    }
    bool HandleCommand(int id, const ArgList& args) override {
        std::string line;
        for (const std::string& word : args) {
            // Puts a space before every word but the first, so two words "a" and "b" become "a b".
            // A command without words still adds an empty line, which lets a test count it.
            line += (line.empty() ? "" : " ") + word;
        }
        (id == 0 ? maps : fakeServer).push_back(line);
        return true;
    }
    std::vector<std::string> maps;
    std::vector<std::string> fakeServer;
};

// An active avatar of the empire at the position (its type named "avatar").
inline Avatar* MakeActiveAvatar(objtest::MountingObjectManager& objects, uint16_t guid,
                                int32_t empire, const Vector3d& position) {
    // The cast relies on the "avatar" type being registered from an avatar record; under another
    // kind of record the pointer would be wrong without any error.
    auto* avatar = static_cast<Avatar*>(objects.Create("avatar", guid));
    // ASSERT_NE can't be used in a function that returns a value, so the failure is noted and the
    // function goes on. Hence the check below, and a null result for the caller to expect.
    EXPECT_NE(avatar, nullptr);
    if (avatar != nullptr) {
        avatar->SetActive(true);
        avatar->SetEmpire(empire);
        avatar->SetPosition(position);
    }
    return avatar;
}

// A loaded weapon of the type (a box of the clip type with 30 rounds, guid
// + 1), held and controlled by the holder.
inline Weapon* ArmHolder(objtest::MountingObjectManager& objects, GameObject& holder,
                         const char* type, uint16_t guid, const char* clipType = "clip") {
    auto* weapon = static_cast<Weapon*>(objects.Create(type, guid));
    EXPECT_NE(weapon, nullptr);
    // The clip takes the next guid, so with a weapon at 50 both 50 and 51 have to be free. At
    // 65535 the cast would wrap the clip's guid to 0.
    GameObject* clip = objects.Create(clipType, static_cast<uint16_t>(guid + 1));
    EXPECT_NE(clip, nullptr);
    // If either is missing nothing gets linked: the caller receives a weapon without clip or
    // holder, or null, next to the failure already noted.
    if (weapon == nullptr || clip == nullptr) {
        return weapon;
    }
    weapon->AddChild(clip, 0);
    clip->SetQuantity(30);
    holder.AddChild(weapon, 0);
    // Set apart from the parent link made above: being the holder's child doesn't by itself stand
    // for being controlled by the holder, so both are set here.
    weapon->SetController(&holder);
    return weapon;
}

// A hub over a test object manager, a hand-driven clock and a console;
// fixtures that need another base (a whole engine) hold the same parts.
struct GameParts {
    GameParts() {
        // These settings are shared by the whole process, so flags left by an earlier test would
        // otherwise colour this one. They are cleared before the hub is built and again at
        // teardown.
        ClientSettings::Get().optionFlags = 0;
        ClientSettings::Get().stateFlags = 0;
        ClientSettings::Get().debugFlags = 0;
        game = std::make_unique<KorvaneGame>();
        game->SetHost(&host);
        game->SetWorld(&world);
        game->SetHud(&hud);
        game->SetClientObjects(&clientObjects);
        // The manager is connected after the four fakes, so that anything it sets off in the hub
        // already finds them in place.
        game->SetObjectManager(&objects);
        // Gives each test one plain type that can be created without any database record.
        objects.AddType("crate", 4);
    }
    ~GameParts() {
        // A fixture's own hosts are gone by now; the hub hears the objects'
        // end through these.
        if (game != nullptr) {
            // A test may have put in hosts that were its own locals. These members are still alive
            // here, because a destructor's body runs before its members are destroyed.
            game->SetHost(&host);
            game->SetWorld(&world);
            game->SetHud(&hud);
            game->SetClientObjects(&clientObjects);
            // There is no squad handler among the parts to fall back on, so the link is cut
            // instead.
            game->SetSquadHandler(nullptr);
        }
        ClientSettings::Get().optionFlags = 0;
        ClientSettings::Get().stateFlags = 0;
        ClientSettings::Get().debugFlags = 0;
        // Every object goes, and destroyed ones are freed at the start of a frame.
        objects.Reset();
        objects.ProcessFrame();
    }

    // Takes a line as typed at the console and passes on the parser's answer.
    bool Run(const std::string& line) { return parser.ExecuteText(line); }
    // An active avatar of the "avatar" record (AvatarRecord), placed.
    Avatar* MakeActiveAvatar(uint16_t guid, const Vector3d& position = Vector3d()) {
        auto* avatar = static_cast<Avatar*>(objects.Create("avatar", guid));
        EXPECT_NE(avatar, nullptr);
        // Sets no empire, unlike the free function of the same name. The avatar type has to be
        // registered and the guid unused.
        avatar->SetActive(true);
        avatar->SetPosition(position);
        return avatar;
    }
    // An avatar of the "avatar" record made the player's.
    Avatar* MakePlayer(uint16_t guid) {
        auto* avatar = static_cast<Avatar*>(objects.Create("avatar", guid));
        EXPECT_NE(avatar, nullptr);
        // Makes it the player without activating or placing it, so a test that depends on either
        // has to do that itself.
        game->SetPlayerObject(avatar, 0, 0);
        return avatar;
    }

    // Declared first, so the clock is ready before any other part is built and is the last to go.
    objtest::ManualClock clock;
    objtest::LogCapture logs;
    CommandParser parser;
    RecordingEngineCommands engine;
    objtest::MountingObjectManager objects;
    RecordingHost host;
    RecordingWorld world;
    RecordingHud hud;
    RecordingClientObjects clientObjects;
    // Declared last and so destroyed first: the hub holds plain pointers to the parts above, and
    // they must still be there when its destructor runs. New parts that the hub points to belong
    // above this line.
    std::unique_ptr<KorvaneGame> game;
};

// Inherits the parts protected, so test bodies reach game, host or clock directly while outside
// code can't. GoogleTest builds a new fixture for every test, which gives each one a new hub and
// empty recordings.
class GameFixture : public ::testing::Test, protected GameParts {
protected:
    using GameParts::Run;
};

}  // namespace gametest
