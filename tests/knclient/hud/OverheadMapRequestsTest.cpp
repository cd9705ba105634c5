// The overhead map's requests as the loopback test peer's world server
// receives them.
#include <chrono>
#include <functional>
#include <thread>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/TimedEvent.h"
#include "knclient/game/links/KorvaneCommGameHost.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/map/OverheadMapRespawn.h"
#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/hud/mappanes/OverheadMapShieldGeneratorInfo.h"
#include "knclient/hud/support/CodeCounter.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/views/HUDDeployableDeconstruct.h"
#include "knclient/map/ClientZoneDataManager.h"
#include "knclient/map/MapLayerSource.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/BattleplanMessage.h"
#include "knclient/messages/ConnectToWorldRequestMessage.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/messages/WarpgateRequest.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/ServerConnection.h"
#include "knclient/ui/overlay/UIOverheadMap.h"
#include "knclient/ui/overlay/UIOverlayLayer.h"
#include "knshare/zones/ZoneBuildingInfo.h"
#include "knshare/zones/ZoneDataRecord.h"
#include "testpeer/TestPeer.h"
#include "ui/UIManager.h"
#include "ui/UIMessage.h"

namespace {

using testpeer::Bytes;
using testpeer::TestPeer;

// Runs a real session against a loopback peer, so a test drives the map, pumps until the peer has
// the packet it waits for, and compares the received bytes with a message it serialises itself.
// The game, HUD, clock and objects come from the base fixture; the session and the peer belong to
// this class.
class OverheadMapRequestsTest : public hudtest::HUDFixture {
protected:
    // The peer starts before Connect because its world port is asked of it. A failed ASSERT here
    // makes gtest skip the test body, so the tests can rely on a connected session and a non-null
    // map.
    void SetUp() override {
        map = hud->GetOverheadMap();
        ASSERT_NE(map, nullptr);
        ASSERT_TRUE(comm.Initialize(false));
        ASSERT_TRUE(peer.Start());
        ASSERT_EQ(comm.GetConnection()->Connect("127.0.0.1", peer.GetWorldPort(), true), 0);
        game->SetHost(&sessionHost);
        ASSERT_TRUE(Pump([&] { return comm.IsConnected(); }));
    }
    // sessionHost is a member of this class and is destroyed before the base fixture's members, so
    // the game gets the base's host back while both still exist.
    void TearDown() override { game->SetHost(&host); }
    // Steps the peer and the session until `done` (a few seconds at most).
    bool Pump(const std::function<bool()>& done) {
        // The deadline runs on real time, since the session's own clock moves only when the loop
        // advances it.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The condition is tested before each step and ends the loop at once. A test that waits
        // for "not empty" therefore stops at the first packet, and one that expects two has to
        // wait for the count.
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            clock.Advance(1);
            peer.Pump();
            comm.Update(clock.Now());
            // A short real sleep gives the loopback sockets time to deliver without spinning a
            // core.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    // Returns copies of the packets whose first element is the opcode, in the order the peer lists
    // them. The empty check has to come first, as it guards packet[0].
    std::vector<Bytes> PeerPackets(int opcode) const {
        std::vector<Bytes> found;
        for (const Bytes& packet : peer.GetWorldPackets()) {
            if (!packet.empty() && packet[0] == opcode) {
                found.push_back(packet);
            }
        }
        return found;
    }
    // Builds the expected bytes of a spawn request. Value 3 is not set, so a comparison also
    // requires the map to leave it as the message constructs it.
    static Bytes Spawn(uint32_t kind, uint16_t value, uint32_t zone) {
        SpawnRequestMessage message;
        message.SetValue1(kind);
        message.SetValue2(value);
        message.SetValue4(zone);
        return TestPeer::Serialise(message);
    }

    OverheadMapUI* map = nullptr;
    KorvaneComm comm;
    TestPeer peer;
    // Declared after comm because it is built from it; members are constructed in this order and
    // destroyed in reverse.
    KorvaneCommGameHost sessionHost{comm, &host};
};

TEST_F(OverheadMapRequestsTest, RespawnRequestsForUnavailableOptions) {
    // Both kinds are disallowed here, so the different results below come from the kind and not
    // from what the player may use.
    ASSERT_FALSE(game->Respawn().IsSpawnOptionAllowed(4));
    ASSERT_FALSE(game->Respawn().IsSpawnOptionAllowed(9));
    // An unavailable kind asks for nothing in particular; kind 9 stays.
    map->RequestRespawn(4, 7, 4);
    map->RequestRespawn(9, 7, 4);
    // Waits for both packets; stopping at the first would leave sent[1] out of range.
    ASSERT_TRUE(Pump([&] { return PeerPackets(SpawnRequestMessage::kOpcode).size() == 2; }));
    const std::vector<Bytes> sent = PeerPackets(SpawnRequestMessage::kOpcode);
    // For kind 4 the 7 and the zone 4 are dropped along with the kind, giving (0, 0, 0), while
    // kind 9 goes out whole as (9, 7, 4).
    EXPECT_EQ(sent[0], Spawn(0, 0, 0));
    EXPECT_EQ(sent[1], Spawn(9, 7, 4));
}

TEST_F(OverheadMapRequestsTest, AStrikeTargetLeavesAsOneUplinkRequest) {
    (void)map->SetVisible(true);
    map->EnterOrbitalStrikeMode();
    // No target has been set yet, so this upload must send nothing; the one request expected below
    // belongs to the second upload.
    map->UploadStrikeCoordinates();
    map->SetStrikeTarget(1500.0f, 2500.0f);
    map->UploadStrikeCoordinates();
    ASSERT_TRUE(Pump([&] { return !PeerPackets(UplinkRequest::kOpcode).empty(); }));
    const std::vector<Bytes> sent = PeerPackets(UplinkRequest::kOpcode);
    ASSERT_EQ(sent.size(), 1u);
    UplinkRequest expected(UplinkRequest::kTargetKind, 1500.0f, 2500.0f, 1);
    EXPECT_EQ(sent[0], TestPeer::Serialise(expected));
}

}  // namespace

namespace {

TEST_F(OverheadMapRequestsTest, ARespawnClickOnAMarkerAsksForItsSpawn) {
    (void)map->SetVisible(true);
    map->ShowRespawnDisplay(Vector3d(100.0, 100.0, 0.0), 3, 0);
    // The marker click below depends on this mode, so a map that failed to enter it stops the test
    // here.
    ASSERT_NE(map->GetModeFlags() & OverheadMapUI::kModeRespawnSelect, 0u);
    // A facility's spawn point (kind 8) in the player's zone.
    map->AddRespawnMarker(0, 50.0f, 60.0f, 8, 0, 41);
    UIOverlayLayer* normal = map->GetRespawnSublayer(0, 1);
    ASSERT_NE(normal, nullptr);
    UIOverlayObject* marker = normal->GetFirstChild();
    ASSERT_NE(marker, nullptr);
    UIManager::Find()->SetLastMouseCoord(UIPoint(1, 1));
    // A click beside every marker is not taken by the respawn choice.
    (void)map->OnMessage(map->GetMapWindow(),
                         UIMessage::Make(UIMessage::LeftButtonUp, UIPoint(1, 1)));
    // Going through the marker's own transform keeps the click on it whatever the map's scale and
    // offset are.
    const UIFloatPoint at = marker->WorldToCanvas({50.0f, 60.0f});
    // The hit is found from the manager's last mouse position, not from the message, which carries
    // (0, 0). The casts drop the fraction, so the click may land up to a pixel off the marker's
    // exact point.
    UIManager::Find()->SetLastMouseCoord(
        UIPoint(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y)));
    // False means the map consumed the message.
    EXPECT_FALSE(map->OnMessage(map->GetMapWindow(),
                                UIMessage::Make(UIMessage::LeftButtonUp, UIPoint(0, 0))));
    ASSERT_TRUE(Pump([&] { return !PeerPackets(SpawnRequestMessage::kOpcode).empty(); }));
    const std::vector<Bytes> sent = PeerPackets(SpawnRequestMessage::kOpcode);
    ASSERT_EQ(sent.size(), 1u);
    // The request carries the marker's kind 8 and its identifier 41, with 0 for the zone it was
    // added under.
    EXPECT_EQ(sent[0], Spawn(8, 41, 0));
}

}  // namespace

namespace {

// The respawn panes: a point in a locked or full zone asks for nothing; an
// open one asks for its kind alone.
TEST_F(OverheadMapRequestsTest, ARespawnPaneClickChecksTheZoneAndAsksForTheKind) {
    (void)map->SetVisible(true);
    map->ShowRespawnDisplay(Vector3d(100.0, 100.0, 0.0), 3, 0);
    ClientZoneDataManager zones(nullptr);
    // The qualified name runs the base class's Initialize, even if the client class has its own.
    ASSERT_TRUE(zones.ZoneDataManager::Initialize(nullptr));
    OverheadMapRespawn* pane = map->GetRespawnWindow(0);
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(pane->GetMapView(), nullptr);
    // One click per row: the zone and its state, and the kind of the marker placed in it.
    struct Case {
        uint32_t zone;
        bool locked;
        bool full;
        uint32_t kind;
    };
    const Case cases[] = {
        {4, true, true, 8},    // locked wins over full
        {5, false, true, 8},   // full
        {7, false, false, 9},  // open: the only request
    };
    for (const Case& c : cases) {
        ZoneDataRecord* record = zones.FindZone(c.zone);
        ASSERT_NE(record, nullptr);
        record->locked = c.locked;
        record->lockedWhileUnheld = false;
        // Full is made with a limit of 0, which even an empty zone reaches; 100 leaves room. The
        // limit at index 3 is 100 in each row, so populationLimit alone tells the full zone from
        // the open one.
        record->populationLimit = c.full ? 0 : 100;
        record->empirePopulationLimits[3] = 100;
        map->AddRespawnMarker(c.zone, 4000.0f, 4000.0f, c.kind, 0, 41);
        // The pane is pointed at the zone before the marker's canvas position is worked out,
        // because that position depends on the map being shown.
        pane->SetZone(c.zone, map->GetZoneMap(c.zone));
        UIOverlayLayer* normal = map->GetRespawnSublayer(c.zone, 1);
        ASSERT_NE(normal, nullptr);
        UIOverlayObject* marker = normal->GetFirstChild();
        ASSERT_NE(marker, nullptr);
        const UIFloatPoint at = marker->WorldToCanvas({4000.0f, 4000.0f});
        UIManager::Find()->SetLastMouseCoord(
            UIPoint(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y)));
        (void)pane->OnMessage(pane->GetMapView(),
                              UIMessage::Make(UIMessage::LeftButtonUp, UIPoint(0, 0)));
    }
    // The locked zone names its lock even though it is full too.
    ASSERT_GE(hud->GetChatLines().size(), 2u);
    // Only the last two lines are compared, as the chat may hold earlier ones; the size check
    // above keeps end() - 2 valid.
    const std::vector<std::string> said(hud->GetChatLines().end() - 2, hud->GetChatLines().end());
    EXPECT_EQ(said, (std::vector<std::string>{"@nozone_locked", "@nozone_full"}));
    ASSERT_TRUE(Pump([&] { return !PeerPackets(SpawnRequestMessage::kOpcode).empty(); }));
    const std::vector<Bytes> sent = PeerPackets(SpawnRequestMessage::kOpcode);
    ASSERT_EQ(sent.size(), 1u);
    // Identifier 41 and zone 7 are left out for kind 9, unlike the click on a kind 8 marker, which
    // sends its identifier.
    EXPECT_EQ(sent[0], Spawn(9, 0, 0));
}

}  // namespace

namespace {

// Declining the deconstruct dialog sends nothing; accepting sends one
// request for the item's identifier.  Both close it.
TEST_F(OverheadMapRequestsTest, TheDeconstructDialogSendsOnlyOnAccept) {
    HUDDeployableDeconstruct* dialog = map->GetDeconstructDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->GetWidget(), nullptr);
    auto* decline = static_cast<UIWidget*>(dialog->GetWidget()->GetObjectFromPath("DeclineButton"));
    auto* accept = static_cast<UIWidget*>(dialog->GetWidget()->GetObjectFromPath("AcceptButton"));
    ASSERT_NE(decline, nullptr);
    ASSERT_NE(accept, nullptr);
    // The dialog keeps the low 16 bits of the identifier: 0x11234 becomes 0x1234.
    dialog->Show("boomer", 0x10000u | 0x1234u);
    EXPECT_TRUE(dialog->GetWidget()->IsVisible());
    EXPECT_EQ(dialog->GetObjectId(), 0x1234);
    dialog->OnButtonPressed(decline);
    EXPECT_FALSE(dialog->GetWidget()->IsVisible());
    // A second identifier tells the two rounds apart: a request sent by the decline would carry
    // 0x1234 and fail the comparison below.
    dialog->Show("he_mine", 0x10000u | 0x2345u);
    dialog->OnButtonPressed(accept);
    EXPECT_FALSE(dialog->GetWidget()->IsVisible());
    ASSERT_TRUE(Pump([&] { return !PeerPackets(RequestDestroyMessage::kOpcode).empty(); }));
    const std::vector<Bytes> sent = PeerPackets(RequestDestroyMessage::kOpcode);
    ASSERT_EQ(sent.size(), 1u);
    RequestDestroyMessage expected(0x2345);
    EXPECT_EQ(sent[0], TestPeer::Serialise(expected));
}

}  // namespace

namespace {

// Shown, the shield generator window asks for its generator's state at once
// (and every 2 s); Deconstruct on the player's own sends one request to take
// it down and hides the window.
TEST_F(OverheadMapRequestsTest, TheShieldGeneratorWindowPollsAndDeconstructs) {
    objects.Initialize();
    // The avatar's record has to be loaded before MakePlayer can create the player from it.
    objects.AddRecords({gametest::AvatarRecord()});
    GameObject* avatar = MakePlayer(40);
    ASSERT_NE(avatar, nullptr);
    OverheadMapShieldGeneratorInfo* info = map->GetShieldGeneratorInfo();
    ASSERT_NE(info, nullptr);
    TimedEventManager* events = game->GetTimedEvents();
    ASSERT_NE(events, nullptr);
    info->Open(0x0777, true);
    ASSERT_TRUE(info->IsPolling());
    // One tick past the scheduler's present time is enough for the first poll, which shows that it
    // does not wait for the 2 s interval.
    events->Update(events->GetScheduler().now + 1);
    ASSERT_TRUE(Pump([&] { return !PeerPackets(KorvaneAttributeMessage::kOpcode).empty(); }));
    KorvaneAttributeMessage asked(0x0777, OverheadMapShieldGeneratorInfo::kAttributeWorking,
                                  avatar->GetGuid());
    // Only the first request is compared, since polling may repeat it. It names the generator, the
    // attribute asked for and the player's avatar.
    EXPECT_EQ(PeerPackets(KorvaneAttributeMessage::kOpcode).front(), TestPeer::Serialise(asked));

    auto* deconstruct = static_cast<UIWidget*>(info->GetWidget()->GetObjectFromPath("Deconstruct"));
    ASSERT_NE(deconstruct, nullptr);
    info->OnButtonPressed(deconstruct);
    EXPECT_FALSE(info->GetWidget()->IsVisible());
    EXPECT_FALSE(info->IsPolling());
    ASSERT_TRUE(Pump([&] { return !PeerPackets(RequestDestroyMessage::kOpcode).empty(); }));
    const std::vector<Bytes> sent = PeerPackets(RequestDestroyMessage::kOpcode);
    ASSERT_EQ(sent.size(), 1u);
    RequestDestroyMessage expected(0x0777);
    EXPECT_EQ(sent[0], TestPeer::Serialise(expected));
}

}  // namespace

namespace {

// The HUD's warp-destination window is the map's warp-gate choice: it
// marks the gates the player's empire may use (a continent with one may be
// chosen), a click on such a mark asks the world server to warp there from
// the gate the player stands at (broadcast 287), and it is busy while the
// choice runs.  Closing the map ends the choice.
TEST_F(OverheadMapRequestsTest, AWarpgateChoiceAsksToWarpToTheClickedUsableGate) {
    objects.Initialize();
    objects.AddRecords({gametest::AvatarRecord()});
    GameObject* avatar = MakePlayer(40);
    ASSERT_NE(avatar, nullptr);
    avatar->SetEmpire(1);
    GameObject* from = objects.Create("crate", 400);
    ASSERT_NE(from, nullptr);
    constexpr uint32_t kZone = 4;
    // Used twice, because opening the warp choice switches the map to the interstellar view and
    // the click needs the continent back.
    auto showContinent = [&] {
        map->ShowZoneMap(kZone);
        map->SetShownContinent(kZone);
        map->SetInterstellarView(false);
    };
    // The usable gate stands under canvas point (300, 300) of the continent
    // at the first zoom level, where a click will find it.
    (void)map->SetVisible(true);
    showContinent();
    const float canvas[2] = {300.0f, 300.0f};
    float at[2];
    // Needs the continent already shown, as the conversion uses the current view. The second
    // showContinent has to restore the same view for (300, 300) to hit the gate again.
    map->GetMapView()->ScreenToMap(canvas, at);
    ClientZoneDataManager zones(nullptr);
    ASSERT_TRUE(zones.ZoneDataManager::Initialize(nullptr));
    ZoneBuildingInfo* open = zones.AddGenericBuildingInformation(kZone, 77, 51, at[0], at[1], 0);
    ZoneBuildingInfo* shut = zones.AddGenericBuildingInformation(kZone, 78, 51, 6000, 6000, 0);
    ASSERT_NE(open, nullptr);
    ASSERT_NE(shut, nullptr);
    // Broadcast index 1 matches the player's empire set above; gate 78 broadcasts for index 0
    // alone and so is not usable.
    open->SetBroadcast(1, true);
    shut->SetBroadcast(0, true);
    // The selection marks looked up next are built from the two gates, so this comes after they
    // are added.
    zones.CreateGlobalMapOverlays();
    UIOverlayObject* marks = map->GetLayer(kZone, static_cast<int32_t>(MapLayer::kWarpgate))
                                 ->FindChildByName(InternName("warpgate_selection"));
    ASSERT_NE(marks, nullptr);
    UIOverlayObject* openMark = nullptr;
    UIOverlayObject* shutMark = nullptr;
    for (UIOverlayObject* mark = marks->GetFirstChild(); mark != nullptr;
         mark = mark->GetNextSibling()) {
        (mark->mKey == ((kZone << 16) | 77) ? openMark : shutMark) = mark;
    }
    ASSERT_NE(openMark, nullptr);
    ASSERT_NE(shutMark, nullptr);

    HUDGameHudHost& hudHost = hud->GetGameHudHost();
    ASSERT_TRUE(hudHost.Map().HasWarpDestinationWindow());
    ASSERT_TRUE(hudHost.Map().OpenWarpDestinationWindow(*from));
    EXPECT_NE(map->GetModeFlags() & OverheadMapUI::kModeWarpgate, 0u);
    EXPECT_TRUE(map->IsInterstellarViewShown());
    EXPECT_FALSE(hudHost.Map().OpenWarpDestinationWindow(*from));  // busy
    EXPECT_TRUE(openMark->IsVisible());
    EXPECT_FALSE(shutMark->IsVisible());
    EXPECT_TRUE(map->TestZoneState(kZone, OverheadMapUI::kZoneStateWarpgate));

    // On the continent: a click beside the marks asks for nothing, one on
    // the usable gate for that gate.
    map->SetZoneState(kZone, OverheadMapUI::kZoneStateOpen, true);
    showContinent();
    hudtest::CodeCounter codes;
    // The counter sees the warp code as the click is handled, so a click that asks for nothing can
    // be checked without waiting on the network.
    ASSERT_TRUE(objects.AddCodeObserver(&codes, OverheadMapUI::kCodeWarpRequested));
    auto clickAt = [&](int32_t x, int32_t y) {
        UIManager::Find()->SetLastMouseCoord(UIPoint(x, y));
        return map->OnMessage(map->GetMapWindow(),
                              UIMessage::Make(UIMessage::LeftButtonUp, UIPoint(x, y)));
    };
    (void)clickAt(500, 500);
    EXPECT_EQ(codes.counts[OverheadMapUI::kCodeWarpRequested], 0);
    EXPECT_FALSE(clickAt(300, 300));  // consumed
    EXPECT_EQ(codes.counts[OverheadMapUI::kCodeWarpRequested], 1);
    // The counter is a local while the object manager outlives the test body, so it is taken off
    // before it goes out of scope.
    objects.RemoveCodeObserver(&codes, OverheadMapUI::kCodeWarpRequested);
    ASSERT_TRUE(Pump([&] { return !PeerPackets(WarpgateRequest::kOpcode).empty(); }));
    const std::vector<Bytes> sent = PeerPackets(WarpgateRequest::kOpcode);
    ASSERT_EQ(sent.size(), 1u);
    // From the player's zone and object 400 to gate 77 of zone 4.
    WarpgateRequest expected(static_cast<uint16_t>(game->GetZone()), 400, kZone, 77);
    EXPECT_EQ(sent[0], TestPeer::Serialise(expected));

    // Hiding the map ends the choice; the gate marks go with it.
    (void)map->SetVisible(false);
    EXPECT_EQ(map->GetModeFlags() & OverheadMapUI::kModeWarpgate, 0u);
    (void)map->SetVisible(true);
    // The map is shown again before this refresh, so the marks are hidden because the choice ended
    // and not because the map is.
    map->RefreshLayers();
    EXPECT_FALSE(marks->IsVisible());
}

}  // namespace
