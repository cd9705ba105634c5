// World and empire events as the hub applies them: spawn binds, buildings
// changing hands, drop-pod answers, favourites, chat side effects, the start
// of a zone change and the small helpers.
#include <algorithm>
#include <array>
#include <bit>
#include <memory>
#include <string>
#include <vector>

#include "core/files/DataBaseManager.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/messages/ConnectToWorldRequestMessage.h"
#include "knclient/messages/EmpireBenefitsMessage.h"
#include "knclient/messages/FavoritesMessage.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knclient/messages/PlayerStateMessage.h"
#include "knclient/messages/WarpgateRequest.h"
#include "knclient/sound/MusicManager.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knshare/zones/ZoneTable.h"
#include "platform/sound/NullAudioDevice.h"
#include "soundwriter/SoundWriter.h"
#include "support/AssetTestFolder.h"

using gametest::GameFixture;

namespace {

// The HUD's bind, warp-queue and building notices, recorded as lines.
class WorldHud : public gametest::RecordingHud {
public:
    void RefreshEscapeBinds() override { calls.push_back("escape"); }
    void RefreshBindMarks() override { calls.push_back("marks"); }
    void OnDropPodError(uint32_t type) override {
        calls.push_back("error " + std::to_string(type));
    }
    // The open state is kept here because the drop-pod answers branch on it: UpdateWarpQueue opens
    // the queue, CloseWarpQueue shuts it, and a test may preset queueOpen to start from either
    // side.
    bool IsWarpQueueOpen() override { return queueOpen; }
    void UpdateWarpQueue(const std::string& zoneKey, uint32_t a, uint32_t b) override {
        queueOpen = true;
        calls.push_back("queue " + zoneKey + " " + std::to_string(a) + " " + std::to_string(b));
    }
    void CloseWarpQueue() override {
        queueOpen = false;
        calls.push_back("close queue");
    }
    void ShowBuildingEmpireChange(const std::string& building, int32_t empire) override {
        calls.push_back("building " + building + " " + std::to_string(empire));
    }
    void ShowMaxHealthAdjustment() override { calls.push_back("max health"); }
    std::vector<std::string> calls;
    bool queueOpen = false;
};

// Records what the game asks of the client objects, as short strings or plain values. The bits,
// flags and shuttle state are held once for the whole recorder, not per object, so a test that
// sets them sets them for whichever object the game asks about.
class WorldObjects : public gametest::RecordingClientObjects {
public:
    void RaiseExperienceEvent(const std::string& event) override { experience.push_back(event); }
    // The label carries its own ^ and ~ on purpose. These are the characters that delimit
    // arguments in the chat lines, so the building test can tell whether they were dropped from
    // the text before it was put in as an argument.
    std::string GetBuildingLabel(GameObject&, int32_t) override { return "Tower ^Ixtab~"; }
    int32_t GetBuildingInfoKind() override { return infoKind; }
    void SetTalkTime(uint32_t until) override {
        // The call has no object parameter, so the speaker is read from portSubject. It is
        // dereferenced without a check and has to be set before the call; SetShuttlePad relies on
        // it in the same way.
        GameObject& avatar = *portSubject;
        talk.push_back(std::to_string(avatar.GetGuid()) + "@" + std::to_string(until));
    }
    // Reading through operator[] creates a missing bit as false, so a bit that no test has set
    // reads as clear.
    bool TestClientStateBit(GameObject&, uint32_t bit) override { return bits[bit]; }
    // The base object's flag word (the local player's flag 1).
    bool TestClientFlags(GameObject&, uint32_t mask) override { return (flags & mask) != 0; }
    void SetClientStateBit(GameObject&, uint32_t bit, bool on) override { bits[bit] = on; }
    // The soldier's seat bits of a cargo dismount (30 and 31).
    void ForgetCargoDismount() override { bits[30] = bits[31] = false; }
    void SetShuttlePad(float value, int32_t position) override {
        // The value is scaled by ten and rounded to the nearest integer, so that float noise does
        // not reach the compared text: 0.7 becomes 7.0, then 7.5 with the half added, and is cut
        // to 7.
        shuttles.push_back("pad " + std::to_string(portSubject->GetGuid()) + " " +
                           std::to_string(static_cast<int>(value * 10.0f + 0.5f)) + " " +
                           std::to_string(position));
    }
    void SetShuttleTimes(GameObject&, float first, float second) override {
        // Times are taken in seconds and recorded in rounded milliseconds, so 2.0 and 4.0 read
        // "times 2000 4000".
        shuttles.push_back("times " + std::to_string(static_cast<int>(first * 1000.0f + 0.5f)) +
                           " " + std::to_string(static_cast<int>(second * 1000.0f + 0.5f)));
    }
    int32_t GetShuttleState(GameObject&) override { return shuttleState; }
    // The state is stored so that it survives from one message to the next; the shuttle test sends
    // the same state twice and expects different results.
    void SetShuttleState(GameObject&, int32_t state) override { shuttleState = state; }
    void StartShuttleCountdown(GameObject& shuttle, GameObject& pad, float seconds) override {
        shuttles.push_back("countdown " + std::to_string(shuttle.GetGuid()) + " " +
                           std::to_string(pad.GetGuid()) + " " +
                           std::to_string(static_cast<int>(seconds)));
    }
    void SetOxygen(GameObject& object, float level, bool warning) override {
        // The level is a fraction recorded in thousandths: 0.25 reads as 250. The suffix is added
        // just for a warning, so its absence in an expected line is also a check.
        oxygen.push_back(std::to_string(object.GetGuid()) + " " +
                         std::to_string(static_cast<int>(level * 1000.0f + 0.5f)) +
                         (warning ? " warn" : ""));
    }
    void DropPendingMount() override { ++pendingDropped; }
    int pendingDropped = 0;
    std::vector<std::string> shuttles;
    int32_t shuttleState = 0;
    std::vector<std::string> oxygen;
    std::vector<std::string> experience;
    std::vector<std::string> talk;
    int32_t infoKind = 0;
    std::map<uint32_t, bool> bits;
    uint32_t flags = 0;
};

// Fixture for most of the tests here. It registers the avatar, tower and jeep records the tests
// create objects from, then links its own recorders to the game, so a message given to the
// receiver ends up as comparable lines in worldHud and worldObjects.
class KorvaneGameWorldEventsTest : public GameFixture {
protected:
    KorvaneGameWorldEventsTest() {
        objects.Initialize();
        objects.AddRecords({
            gametest::AvatarRecord(),
            {"tower", {{"type", "building"}}},
            gametest::DrivenJeepRecord(),
        });
        game->SetHud(&worldHud);
        game->SetClientObjects(&worldObjects);
    }
    ~KorvaneGameWorldEventsTest() override {
        // The busy flag set by MakePlayer is taken off again while the objects still exist: this
        // body runs before the base fixture is torn down.
        for (GameObject* player : players) {
            player->AssignFlag(GameObject::kFlagBusy, false);
        }
    }
    // Busy, so the events posted stay where the test reads them.
    Avatar* MakePlayer(uint16_t guid) {
        auto* avatar = static_cast<Avatar*>(objects.Create("avatar", guid));
        EXPECT_NE(avatar, nullptr);
        // The flag goes on before SetPlayerObject, so that events posted while the avatar becomes
        // the player are kept on it as well.
        avatar->AssignFlag(GameObject::kFlagBusy, true);
        players.push_back(avatar);
        game->SetPlayerObject(avatar, 0, 0);
        return avatar;
    }
    // Plain pointers to the avatars made by MakePlayer, remembered so that the destructor can
    // clear their busy flag. The objects are not deleted through this list.
    std::vector<GameObject*> players;
    // Sends one bind message through the receiver. Zone 4 and the position (100, 200, 30) are the
    // same for each call, which is why the record checks can compare against fixed numbers. The
    // order of the parameters differs from that of SetBind, where the slot comes after the two
    // flags.
    void Bind(uint8_t action, uint8_t slot, bool show, bool available, const char* name = "") {
        BindPlayerMessage message;
        message.SetBind(action, name, show ? 1 : 0, available ? 1 : 0, slot, 4, 9, 100.0f, 200.0f,
                        30.0f);
        game->Receiver().OnReceive(message);
    }
    // Joins the four recordings by source: chat, centre messages, HUD calls, experience events.
    // The result is not in order of time, so an expected list such as "@BindBound",
    // "@PlayerBound|2000", "escape", "xpe_bind_ams" says what was produced but not which came
    // first across sources.
    std::vector<std::string> Everything() const {
        std::vector<std::string> all = host.chat;
        all.insert(all.end(), host.centerMessages.begin(), host.centerMessages.end());
        all.insert(all.end(), worldHud.calls.begin(), worldHud.calls.end());
        all.insert(all.end(), worldObjects.experience.begin(), worldObjects.experience.end());
        return all;
    }

    WorldHud worldHud;
    WorldObjects worldObjects;
};

// Runs each bind action against a new avatar and compares everything told to the player, the
// events posted to the avatar and the stored record. Two things vary independently: the show flag
// silences chat and centre messages, while the slot decides the experience event, "xpe_bind_ams"
// for slot 1 and "xpe_bind_facility" for slot 6.
TEST_F(KorvaneGameWorldEventsTest, BindsStoreTheirRecordAndTellThePlayerByAction) {
    struct Case {
        const char* what;
        uint8_t action;
        uint8_t slot;
        bool show;
        std::vector<std::string> seen;
        // Number of events expected on the avatar. Binding to slot 1 or 6 and being kicked post
        // one each; the quiet bind shows that the event does not depend on the show flag.
        size_t events;
    };
    const Case cases[] = {
        {"slot 3 is only recorded", BindPlayerMessage::kBound, 3, true, {"escape"}, 0},
        {"bound at the spawn vehicle",
         BindPlayerMessage::kBound,
         1,
         true,
         {"@BindBound", "@PlayerBound|2000", "escape", "xpe_bind_ams"},
         1},
        {"bound quietly at a facility",
         BindPlayerMessage::kBound,
         6,
         false,
         {"escape", "xpe_bind_facility"},
         1},
        {"unbound without the show flag", BindPlayerMessage::kUnbound, 6, false, {"escape"}, 0},
        {"unbound",
         BindPlayerMessage::kUnbound,
         6,
         true,
         {"@BindUnbound", "@PlayerUnbound|2000", "escape"},
         0},
        {"kicked", BindPlayerMessage::kKicked, 6, true, {"@BindKicked", "escape"}, 1},
        {"available",
         BindPlayerMessage::kAvailable,
         6,
         true,
         {"@BindAvailable", "escape", "marks"},
         0},
        {"slot 2 available shows nothing",
         BindPlayerMessage::kAvailable,
         2,
         true,
         {"escape", "marks"},
         0},
    };
    uint16_t guid = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new avatar for each case, because its event list is compared as an absolute count and
        // would otherwise still hold the events of the cases before. The earlier avatars stay in
        // the world, hence the rising guid.
        Avatar* avatar = MakePlayer(guid++);
        host.chat.clear(), host.centerMessages.clear(), worldHud.calls.clear();
        worldObjects.experience.clear();
        Bind(c.action, c.slot, c.show, true, "Ixtab");
        EXPECT_EQ(Everything(), c.seen);
        EXPECT_EQ(avatar->GetEvents().size(), c.events);
        const KorvaneGameBinds::BindRecord* record = game->Binds().GetBindRecord(c.slot);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->name, "Ixtab");
        EXPECT_EQ(record->zone, 4u);
        EXPECT_FLOAT_EQ(record->position.y, 200.0f);
        // The bit follows the available flag, which is true in every case, and not the action:
        // slot 6 has bit 64 set even after the unbound message. Bits of earlier cases remain in
        // the mask, so a single bit is tested and not the whole value.
        EXPECT_NE(game->Binds().GetBindMask() & (1u << c.slot), 0u);
    }
}

// Covers the two name lookups and the mask without a player. The name for slot 2 comes from an
// available message and that for slot 5 from a bound one. The mask is then 4 + 32 = 36, and the
// unavailable message for slot 2 takes away the 4 and leaves 32.
TEST_F(KorvaneGameWorldEventsTest, BindNamesAndTheAvailabilityMaskFollowTheMessages) {
    Bind(BindPlayerMessage::kAvailable, 2, false, true, "Amerish tower");
    Bind(BindPlayerMessage::kBound, 5, false, true, "Sanctuary");
    EXPECT_EQ(game->Binds().GetAvailableBindNameSlot2(), "Amerish tower");
    EXPECT_EQ(game->Binds().GetBindNameSlot5(), "Sanctuary");
    EXPECT_EQ(game->Binds().GetBindMask(), (1u << 2) | (1u << 5));
    Bind(BindPlayerMessage::kUnavailable, 2, true, false);
    EXPECT_EQ(game->Binds().GetAvailableBindNameSlot2(), "");
    EXPECT_EQ(game->Binds().GetBindMask(), 1u << 5);
    // Without an avatar a bound notice shows nothing.
    EXPECT_TRUE(host.chat.empty());
    EXPECT_TRUE(host.centerMessages.empty());
}

// Slot 40 has no bit in a mask built from 1u << slot, and a shift that far is undefined for a
// 32-bit value. The message has to be turned away before record, mask or HUD are touched, so not
// even the "escape" refresh that accompanies valid binds appears.
TEST_F(KorvaneGameWorldEventsTest, ABindSlotBeyondTheMaskIsDroppedWithOneLogLine) {
    MakePlayer(21);
    Bind(BindPlayerMessage::kBound, 40, true, true);
    EXPECT_EQ(game->Binds().GetBindRecord(40), nullptr);
    EXPECT_EQ(game->Binds().GetBindMask(), 0u);
    EXPECT_TRUE(Everything().empty());
    EXPECT_EQ(logs.log->CountContaining("slot 40"), 1);
}

// Each case gives a tower owned by empire 0 to another empire. The owner changes in every case,
// even where nothing is shown. Empire 3 selects the neutralized text, which has no empire
// argument; empire 1 adds the key of its name as a second argument. The HUD gets the label with
// its markers, the chat without them.
TEST_F(KorvaneGameWorldEventsTest, BuildingsChangingHandsAreToldUnlessLoadingOrSilent) {
    struct Case {
        const char* what;
        uint32_t empire;
        bool loading;
        int32_t infoKind;
        std::vector<std::string> seen;
    };
    // The server's building text stays an argument: its markers are dropped.
    const Case cases[] = {
        {"neutralized",
         3,
         false,
         0,
         {"@BuildingNeutralized^Tower Ixtab~", "building Tower ^Ixtab~ 3"}},
        {"taken",
         1,
         false,
         0,
         {"@BuildingEmpireChange^Tower Ixtab~^@NewConglomerate~", "building Tower ^Ixtab~ 1"}},
        {"while the map loads", 2, true, 0, {}},
        {"a silent kind", 2, false, 2, {}},
    };
    uint16_t guid = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.chat.clear(), worldHud.calls.clear();
        // A map load starts from an empty world, so the tower comes after it.
        if (c.loading) {
            ASSERT_TRUE(game->MapLoad().RequestLoadMap("map04", "z4", 1, 10, 0, 0));
        }
        GameObject* tower = objects.Create("tower", guid);
        ASSERT_NE(tower, nullptr);
        // Starting from 0 makes the message a real change in each case, as the cases use 1, 2 and
        // 3; an unchanged empire is ignored.
        tower->SetEmpire(0);
        worldObjects.infoKind = c.infoKind;
        SetEmpireMessage message;
        // The message takes the guid of the tower just made, and the increment then gives the next
        // case a new one.
        message.mObjectGuid = guid++;
        message.mEmpire = c.empire;
        game->Receiver().OnReceive(message);
        EXPECT_EQ(tower->GetEmpire(), static_cast<int32_t>(c.empire));
        EXPECT_EQ(Everything(), c.seen);
    }
}

// Two messages that must leave the tower with empire 1: one repeats the present owner and passes
// without a word, the other names empire 9 and is refused with one log line.
TEST_F(KorvaneGameWorldEventsTest, AnUnchangedOrImpossibleEmpireChangesNothing) {
    GameObject* tower = objects.Create("tower", 310);
    tower->SetEmpire(1);
    SetEmpireMessage message;
    message.mObjectGuid = 310;
    message.mEmpire = 1;
    game->Receiver().OnReceive(message);
    message.mEmpire = 9;
    game->Receiver().OnReceive(message);
    EXPECT_EQ(tower->GetEmpire(), 1);
    EXPECT_TRUE(Everything().empty());
    EXPECT_EQ(logs.log->CountContaining("Empire 9"), 1);
}

// The answer type picks the reaction, and for types 4 and 8 the queue matters too: with the queue
// open the text says it was cancelled and the queue is closed, otherwise a plain error is printed.
// Type 7 reports its error and leaves an open queue alone, 9 opens the queue, 10 closes it if
// open, and 11 does nothing.
TEST_F(KorvaneGameWorldEventsTest, DropPodAnswersPrintTheirErrorOrDriveTheWarpQueue) {
    struct Case {
        uint32_t type;
        bool queueOpen;
        std::vector<std::string> seen;
        bool openAfter;
    };
    const Case cases[] = {
        {1, false, {"@InvalidContinentChosenErr", "error 1"}, false},
        {4, true, {"@WarpQueueCanceled_ZoneDown", "error 4", "close queue"}, false},
        {4, false, {"@ZoneIsDownErr", "error 4"}, false},
        {8, true, {"@WarpQueueCanceled_ZoneLocked", "error 8", "close queue"}, false},
        {8, false, {"@CannotLandOnLockedContinent", "error 8"}, false},
        {7, true, {"@AvatarNotInStasis", "error 7"}, true},
        {9, false, {std::string("queue ") + GetZoneLabelKey(6) + " 3 45"}, true},
        {10, true, {"close queue"}, false},
        {10, false, {}, false},
        {11, true, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        host.chat.clear(), worldHud.calls.clear();
        // Preset for each case, since the answers open and close the queue and the state would
        // otherwise carry over.
        worldHud.queueOpen = c.queueOpen;
        DroppodLaunchResponseMessage message;
        message.mResponse = c.type;
        // Zone and queue values are filled in for every type, but they show up just for type 9, as
        // the zone's label key followed by 3 and 45.
        message.mZoneId = 6;
        message.mQueueValue1 = 3;
        message.mQueueValue2 = 45;
        game->Receiver().OnReceive(message);
        EXPECT_EQ(Everything(), c.seen);
        EXPECT_EQ(worldHud.queueOpen, c.openAfter);
    }
}

// A dialog needs type 0 and a result other than 0; the action then picks the load (0) or save (1)
// text. Type 1 is accepted without any output, while type 2 is logged as invalid.
TEST_F(KorvaneGameWorldEventsTest, FavouritesAnswersShowOnlyIncompleteLoadsAndSaves) {
    MakePlayer(22);
    struct Case {
        uint32_t type, action, result;
        std::vector<std::string> dialogs;
        int logLines;
    };
    const Case cases[] = {
        {0, 0, 1, {"@LoadInventoryFavoriteIncomplete"}, 0},
        {0, 1, 1, {"@SaveInventoryFavoriteIncomplete"}, 0},
        {0, 0, 0, {}, 0},
        {1, 0, 1, {}, 0},
        {2, 0, 1, {}, 1},
    };
    for (const Case& c : cases) {
        // Packs the three numbers into one for the failure output: type 2, action 0, result 1
        // reads 201.
        SCOPED_TRACE(c.type * 100 + c.action * 10 + c.result);
        host.okDialogs.clear();
        // The log keeps growing over the cases, so the lines are counted before and after and the
        // difference is compared.
        const int before = logs.log->CountContaining("invalid favorites type");
        FavoritesResponse message;
        message.SetResponse(22, c.type, c.action, c.result);
        game->Receiver().OnFavoritesResponse(message);
        EXPECT_EQ(host.okDialogs, c.dialogs);
        EXPECT_EQ(logs.log->CountContaining("invalid favorites type") - before, c.logLines);
    }
    // A guid that names no avatar ends it silently.
    FavoritesResponse other;
    // Type 0, action 0 and result 1 would bring up the load dialog for guid 22, so the unknown
    // guid is what keeps it away.
    other.SetResponse(999, 0, 0, 1);
    game->Receiver().OnFavoritesResponse(other);
    EXPECT_TRUE(host.okDialogs.empty());
}

// Follows three side effects of chat lines: spoken chat marks its sender, type 224 clears the seat
// bits, and type 230 drops a pending mount. Names are matched without regard to case, as "IXTAB"
// finds the avatar called "Ixtab".
TEST_F(KorvaneGameWorldEventsTest, SpokenChatMarksTheSpeakerAndDismountClearsTheSeatBits) {
    Avatar* player = MakePlayer(23);
    auto* other = static_cast<Avatar*>(objects.Create("avatar", 24));
    other->SetName(u"Ixtab");
    ChatMsg spoken;
    spoken.mChatType = 3;
    spoken.mName = u"IXTAB";
    game->Receiver().OnChat(spoken);
    ASSERT_EQ(worldObjects.talk.size(), 1u);
    // Just the guid in front of the @ is compared; the time after it is left open.
    EXPECT_EQ(worldObjects.talk[0].substr(0, 3), "24@");
    // A sender not in the area, or a channel that is not spoken, changes nothing.
    spoken.mName = u"Nobody";
    game->Receiver().OnChat(spoken);
    spoken.mName = u"Ixtab";
    spoken.mChatType = 7;
    game->Receiver().OnChat(spoken);
    EXPECT_EQ(worldObjects.talk.size(), 1u);

    // Both bits are set beforehand, because they read as clear by default and the test would then
    // prove nothing.
    worldObjects.bits[30] = worldObjects.bits[31] = true;
    ChatMsg dismount;
    dismount.mChatType = 224;
    game->Receiver().OnChat(dismount);
    EXPECT_FALSE(worldObjects.bits[30]);
    EXPECT_FALSE(worldObjects.bits[31]);

    // A mount line: the named avatar, alive and mounted by the server, drops
    // its pending mount.
    ChatMsg mount;
    mount.mChatType = 230;
    mount.mName = u"ixtab";
    game->Receiver().OnChat(mount);
    worldObjects.bits[1] = true;
    game->Receiver().OnChat(mount);
    EXPECT_EQ(worldObjects.pendingDropped, 0) << "the soldier's own bit 1 is not the player flag";
    // The flag is given as a bit number, and TestClientFlags expects a mask, hence the shift.
    worldObjects.flags = 1u << ClientObjectFlags::kPlayerObject;
    game->Receiver().OnChat(mount);
    other->SetHealth(0.0f);
    game->Receiver().OnChat(mount);
    // Four mount lines were sent and one counted. The first lacks the player flag, the second has
    // just the unrelated state bit, the third meets all conditions, and the fourth comes after the
    // avatar's health fell to zero.
    EXPECT_EQ(worldObjects.pendingDropped, 1);
    (void)player;
}

// Everything the zone change must reset is switched on first: map, warp queue, sanctuary bit and
// training flag. Each expectation below then shows a change and not a default.
TEST_F(KorvaneGameWorldEventsTest, BeginZoningClosesTheMapsAndShowsTheLoadingPage) {
    worldHud.mapOpen = true;
    worldHud.queueOpen = true;
    game->SetStateBit(KorvaneGame::kBitSanctuary, true);
    ClientSettings::Get().stateFlags = ClientSettings::kStateTrainingZone;
    game->Receiver().OnBeginZoning();
    EXPECT_FALSE(worldHud.mapOpen);
    EXPECT_EQ(worldHud.toggles, std::vector<bool>{true});
    EXPECT_FALSE(worldHud.queueOpen);
    EXPECT_EQ(host.loadingScreens, std::vector<bool>{true});
    EXPECT_EQ(host.pagesHidden, 1);
    EXPECT_EQ(game->GetZoneCode(), "");
    // The number is compared with what the zone table returns for the same code, so zone code and
    // zone number must agree without a literal being written here.
    EXPECT_EQ(game->GetZone(), GetZoneNumberByCode(""));
    EXPECT_FALSE(game->TestStateBit(KorvaneGame::kBitSanctuary));
    EXPECT_EQ(ClientSettings::Get().stateFlags & ClientSettings::kStateTrainingZone, 0u);
}

// The number is padded to two digits, so 3 gives Hint03 and 12 gives Hint12. The values 0 and 100
// have no such key and open no dialog.
TEST_F(KorvaneGameWorldEventsTest, MonolithHintsShowTheirTwoDigitKey) {
    struct Case {
        int32_t n;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {3, {"@Monolith_HintMessage^@Monolith_Hint03~"}},
        {12, {"@Monolith_HintMessage^@Monolith_Hint12~"}},
        {0, {}},
        {100, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        host.messageDialogs.clear();
        game->ShowMonolithHint(c.n);
        EXPECT_EQ(host.messageDialogs, c.shown);
    }
}

// RequestWarp works on the object it is given, and RequestWarpTo on the one set by
// SetNearbyWarpgate. Without an object both return false and send nothing. The first success comes
// before SetNearbyWarpgate, so an explicit gate is enough for RequestWarp. Two successes make two
// messages.
TEST_F(KorvaneGameWorldEventsTest, WarpRequestsNeedAWarpgateAndCarryTheZone) {
    GameObject* gate = objects.Create("tower", 400);
    EXPECT_FALSE(game->Warp().RequestWarp(nullptr));
    EXPECT_FALSE(game->Warp().RequestWarpTo(7, 1));
    EXPECT_TRUE(host.sent.empty());
    EXPECT_TRUE(game->Warp().RequestWarp(gate));
    game->Warp().SetNearbyWarpgate(gate);
    EXPECT_TRUE(game->Warp().RequestWarpTo(7, 1));
    EXPECT_EQ(host.Count(WarpgateRequest::kOpcode), 2);
}

// Without a player the answer is false. Zero health, a dead state and a pending respawn are each
// enough on their own, which is why health and dead state are put back before the next cause is
// tried.
TEST_F(KorvaneGameWorldEventsTest, IncapacitatedByPendingRespawnDeathOrHealth) {
    EXPECT_FALSE(game->IsPlayerIncapacitated());
    Avatar* avatar = MakePlayer(25);
    EXPECT_FALSE(game->IsPlayerIncapacitated());
    avatar->SetHealth(0.0f);
    EXPECT_TRUE(game->IsPlayerIncapacitated());
    avatar->SetHealth(50.0f);
    game->SetDeadState(1);
    EXPECT_TRUE(game->IsPlayerIncapacitated());
    game->SetDeadState(0);
    game->SetStateBit(KorvaneGame::kBitRespawnPending, true);
    EXPECT_TRUE(game->IsPlayerIncapacitated());
}

// One message updates the pad, the shuttle's times and its state, and on a change of state also
// starts the countdown and notifies observers. Entry {500, 501, 7} names pad, shuttle and a value
// in tenths. mTime3 is in milliseconds: 30000 gives a countdown of 30 seconds.
TEST_F(KorvaneGameWorldEventsTest, ShuttleTimesGoToPadsAndShuttlesAndTheCountdownOnce) {
    objects.Create("tower", 500);  // pad
    objects.Create("tower", 501);  // shuttle
    objtest::RecordingObserver observer;
    // The broadcast code lies one below the state when counted from the first code: state 3 is
    // announced as kCodeShuttleStateFirst + 2.
    objects.AddCodeObserver(&observer, KorvaneGame::kCodeShuttleStateFirst + 2);
    OrbitalShuttleTimeMsg message(1);
    message.mShuttleState = 3;
    // 1999 is expected back as 2000. The recorder rounds to whole milliseconds and would keep
    // 1999, so the game itself must round more coarsely before it passes the time on.
    message.mTime1 = 1999;
    message.mTime2 = 4000;
    message.mTime3 = 30000;
    message.mEntries[0] = {500, 501, 7};
    game->Receiver().OnReceive(message);
    EXPECT_EQ(worldObjects.shuttles,
              (std::vector<std::string>{"pad 500 7 1", "times 2000 4000", "countdown 501 500 30"}));
    EXPECT_TRUE(game->TestStateBit(KorvaneGame::kBitShuttleTimes));
    EXPECT_EQ(observer.Count(KorvaneGame::kCodeShuttleStateFirst + 2), 1);
    // The same state again: no countdown and no broadcast.
    worldObjects.shuttles.clear();
    game->Receiver().OnReceive(message);
    EXPECT_EQ(worldObjects.shuttles, (std::vector<std::string>{"pad 500 7 1", "times 2000 4000"}));
    EXPECT_EQ(observer.Count(KorvaneGame::kCodeShuttleStateFirst + 2), 1);
    // The observer is a local variable, so it is taken off the list before it goes out of scope;
    // the registry would otherwise keep a pointer to a destroyed object.
    objects.RemoveCodeObserverAll(&observer, KorvaneGame::kCodeShuttleStateFirst + 2);
}

// The message describes both avatar and vehicle from the start, but the vehicle's level is passed
// on just when the player is really its child. The first message therefore yields one line, and
// the same message after AddChild yields two. Levels are sent in thousandths, so 250 reaches the
// client objects as 0.25.
TEST_F(KorvaneGameWorldEventsTest, OxygenReachesThePlayerAndTheVehicleHeSitsIn) {
    Avatar* player = MakePlayer(27);
    GameObject* pod = objects.Create("jeep", 600);
    OxygenStateMessage message;
    message.mAvatarGuid = 27;
    message.mAvatarLevel = 250;
    message.mAvatarActive = 1;
    message.mHasVehicle = 1;
    message.mVehicleGuid = 600;
    message.mVehicleLevel = 800;
    game->Receiver().OnReceive(message);
    EXPECT_EQ(worldObjects.oxygen, std::vector<std::string>{"27 250 warn"});
    pod->AddChild(player, 0);
    ASSERT_EQ(player->GetParent(), pod);
    worldObjects.oxygen.clear();
    game->Receiver().OnReceive(message);
    EXPECT_EQ(worldObjects.oxygen, (std::vector<std::string>{"27 250 warn", "600 800"}));
    // Another avatar's oxygen is none of the player's business.
    worldObjects.oxygen.clear();
    // Vehicle 600 is still named and the player still sits in it, so this also shows that a
    // foreign avatar guid stops the vehicle half of the message.
    message.mAvatarGuid = 28;
    game->Receiver().OnReceive(message);
    EXPECT_TRUE(worldObjects.oxygen.empty());
}

TEST_F(KorvaneGameWorldEventsTest, IncentivesLetTheHudTellTheMaximumHealthAdjustment) {
    MakePlayer(29)->SetEmpire(0);
    objtest::RecordingObserver observer;
    objects.AddCodeObserver(&observer, KorvaneGame::kCodeIncentivesChanged);
    EmpireIncentivesMessage message;
    game->Receiver().OnEmpireIncentives(message);
    // A message without figures means no adjustment, yet the HUD is asked and the observers are
    // told all the same; both counts below include this first message.
    EXPECT_FLOAT_EQ(game->Incentives().GetMaxHealthAdjustment(), 0.0f);
    // Figures travel as the bits of floats: a tenth more health.  Whether
    // the line is printed is the HUD's to decide; the session asks each time.
    message.SetFigure(1, 0, std::bit_cast<uint32_t>(0.1f));
    game->Receiver().OnEmpireIncentives(message);
    // The figure is a fraction and the adjustment a percentage: 0.1 becomes 10. A tolerance is
    // used since 0.1 has no exact float form.
    EXPECT_NEAR(game->Incentives().GetMaxHealthAdjustment(), 10.0f, 1e-4f);
    EXPECT_EQ(std::count(worldHud.calls.begin(), worldHud.calls.end(), "max health"), 2);
    EXPECT_TRUE(host.chat.empty());
    EXPECT_EQ(observer.Count(KorvaneGame::kCodeIncentivesChanged), 2);
    objects.RemoveCodeObserverAll(&observer, KorvaneGame::kCodeIncentivesChanged);
    // The figures stay process-wide: leave them as they were.
    game->Receiver().OnEmpireIncentives(EmpireIncentivesMessage());
}

// Outside a container, hiding and showing each reach the client objects once with the player. Once
// the player is a child of the jeep, a further hide is not passed on, so the count stays at 1.
TEST_F(KorvaneGameWorldEventsTest, ThePlayerHidesUnlessInsideAContainer) {
    Avatar* player = MakePlayer(30);
    game->SetPlayerVisible(false);
    game->SetPlayerVisible(true);
    EXPECT_EQ(worldObjects.hidden, std::vector<GameObject*>{player});
    EXPECT_EQ(worldObjects.visible, std::vector<GameObject*>{player});
    GameObject* jeep = objects.Create("jeep", 601);
    jeep->AddChild(player, 0);
    ASSERT_EQ(player->GetParent(), jeep);
    game->SetPlayerVisible(false);
    EXPECT_EQ(worldObjects.hidden.size(), 1u);
}

// Position and orientation are taken over as given, and the last argument decides between zero
// health and a living object. An unknown type name returns null, so callers have to check the
// result.
TEST_F(KorvaneGameWorldEventsTest, LocalObjectsArePlacedAndMayStartDead) {
    const std::array<int32_t, 3> turned = {0, 0, 4096};
    GameObject* wreck = game->CreateLocalObject(0, "jeep", Vector3d(5, 6, 7), turned, true);
    ASSERT_NE(wreck, nullptr);
    EXPECT_FLOAT_EQ(wreck->GetPosition().y, 6.0f);
    EXPECT_EQ(wreck->GetOrientation()[2], 4096);
    EXPECT_EQ(wreck->GetHealth(), 0.0f);
    GameObject* whole = game->CreateLocalObject(0, "jeep", Vector3d(), turned, false);
    ASSERT_NE(whole, nullptr);
    EXPECT_GT(whole->GetHealth(), 0.0f);
    EXPECT_EQ(game->CreateLocalObject(0, "nosuchtype", Vector3d(), turned, false), nullptr);
}

// The squad id of the player decides: without one the call returns false and sends nothing, with
// squad 4 it returns true and exactly one message goes out.
TEST_F(KorvaneGameWorldEventsTest, SquadMainTerminalNeedsASquad) {
    Avatar* avatar = MakePlayer(26);
    EXPECT_FALSE(game->Managers().SendSquadMainTerminal(1));
    EXPECT_TRUE(host.sent.empty());
    avatar->SetSquadId(4);
    EXPECT_TRUE(game->Managers().SendSquadMainTerminal(2));
    EXPECT_EQ(host.sent.size(), 1u);
}

}  // namespace

namespace {

// A building changing hands plays its cue only where the player stands:
// the real music over the null audio device, its cue tracks loose files.
class BuildingMusicTest : public GameFixture {
protected:
    BuildingMusicTest() {
        // The tracks are written before the database and the sound system are opened on the
        // folder. Each is one second of silence, long enough to still be playing when the cue is
        // read right after the message.
        folder.Write("OL_Victory.mp3", soundwriter::BuildSilentMp3Ms(1000));
        folder.Write("OL_Loss.mp3", soundwriter::BuildSilentMp3Ms(1000));
        DataBaseManager::CreateInstance(folder.Path());
        sound = std::make_unique<SoundSystem>(std::make_unique<platform::sound::NullAudioDevice>(),
                                              folder.Path());
        objects.Initialize();
        objects.AddRecords({
            gametest::AvatarRecord(),
            {"amp", {{"type", "building"}, {"basetype", "amp_station"}, {"soi_radius", "100"}}},
        });
    }
    ~BuildingMusicTest() override {
        // Taken down from user to used: the game lets go of the music, then the music goes, which
        // was built on a reference to the sound system, then the sound system itself and last the
        // database.
        game->SetSound(GameSoundLinks());
        music.reset();
        sound.reset();
        DataBaseManager::DestroyInstance();
    }
    // Fresh music, started (silent without its intro file).
    void StartMusic() {
        // The assignment destroys the manager of the previous case, whose raw pointer the game
        // still has. The links therefore have to be set again here, before anything else reaches
        // the game.
        music = std::make_unique<MusicManager>(*sound);
        music->PlayTitleIntro();
        GameSoundLinks links;
        links.music = music.get();
        game->SetSound(links);
    }

    AssetTestFolder folder;
    std::unique_ptr<SoundSystem> sound;
    std::unique_ptr<MusicManager> music;
};

// The changing facility stands at x = 0 with a radius of 100, and the player belongs to empire 1.
// A change to empire 1 is a victory and one to empire 2 a loss, although the facility belonged to
// empire 0 before: the new owner decides, not the old one.
TEST_F(BuildingMusicTest, TheCuePlaysForTheFacilityThePlayerStandsIn) {
    GameObject* player = objects.Create("avatar", 10);
    ASSERT_NE(player, nullptr);
    player->SetEmpire(1);
    constexpr int32_t kNone = MusicManager::kNoCue;
    struct Case {
        const char* what;
        float playerX;
        // The facility the player stands in: none, the changing one, or
        // another one at this x.
        enum { kNoFacility, kThisOne, kOther } current;
        float otherX;
        uint32_t empire;
        int32_t cue;
    };
    // Distances along x settle the cases. At 50 the player is inside the radius, at 150 outside
    // unless this is his current facility. With another current facility the nearer one wins: one
    // at 60 is 10 away against 50 and keeps the cue silent, one at 300 is 250 away and lets it
    // play.
    const Case cases[] = {
        {"inside, taken by the player's empire", 50.0f, Case::kNoFacility, 0.0f, 1,
         MusicManager::kCueVictory},
        {"inside, lost to another", 50.0f, Case::kNoFacility, 0.0f, 2, MusicManager::kCueLoss},
        {"outside its radius", 150.0f, Case::kNoFacility, 0.0f, 2, kNone},
        {"outside, but standing in it", 150.0f, Case::kThisOne, 0.0f, 2, MusicManager::kCueLoss},
        {"inside, nearer to the facility he stands in", 50.0f, Case::kOther, 60.0f, 2, kNone},
        {"inside, farther from the facility he stands in", 50.0f, Case::kOther, 300.0f, 2,
         MusicManager::kCueLoss},
    };
    uint16_t guid = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->SetPosition(Vector3d(c.playerX, 0.0f, 0.0f));
        // The music learns the player's empire with the player.
        StartMusic();
        game->SetPlayerObject(player, 0, 0);
        GameObject* amp = objects.Create("amp", guid);
        ASSERT_NE(amp, nullptr);
        amp->SetEmpire(0);
        amp->SetPosition(Vector3d(0.0f, 0.0f, 0.0f));
        GameObject* other = nullptr;
        if (c.current == Case::kOther) {
            other = objects.Create("amp", static_cast<uint16_t>(guid + 1));
            ASSERT_NE(other, nullptr);
            other->SetPosition(Vector3d(c.otherX, 0.0f, 0.0f));
        }
        // With kNoFacility the variable other is still null, so the same call also clears the
        // current facility.
        game->SetCurrentFacility(c.current == Case::kThisOne ? amp : other);
        SetEmpireMessage message;
        message.mObjectGuid = guid;
        message.mEmpire = c.empire;
        game->Receiver().OnReceive(message);
        // The cue number counts just while a cue is playing; any other state is read as no cue.
        EXPECT_EQ(music->GetState() == MusicManager::kCuePlaying ? music->GetCue() : kNone, c.cue);
        game->SetCurrentFacility(nullptr);
        // Moves on by two, since a case may use guid + 1 for the other facility and the objects of
        // earlier cases are still there.
        guid = static_cast<uint16_t>(guid + 2);
    }
}

// A building whose client object is not made yet keeps its owner.
class NoClientObjects : public gametest::RecordingClientObjects {
public:
    // Answers no for each object, the one difference from the recorder it derives from.
    bool HasClientObject(GameObject&) override { return false; }
};

TEST_F(KorvaneGameWorldEventsTest, ABuildingWithoutItsClientObjectKeepsItsOwner) {
    NoClientObjects none;
    game->SetClientObjects(&none);
    GameObject* tower = objects.Create("tower", 320);
    ASSERT_NE(tower, nullptr);
    tower->SetEmpire(0);
    SetEmpireMessage message;
    message.mObjectGuid = 320;
    // The same change from 0 to 3 is applied and announced in the building test above, so the
    // missing client object is what holds it back here.
    message.mEmpire = 3;
    game->Receiver().OnReceive(message);
    EXPECT_EQ(tower->GetEmpire(), 0);
    EXPECT_TRUE(Everything().empty());
    // The recorder none is local to this test, so the game is pointed back to the fixture's own
    // one before none is destroyed.
    game->SetClientObjects(&worldObjects);
}

}  // namespace
