/*
 * Checks that battleplan edits are drawn locally, queued as actions and sent in batches, and that
 * received messages rebuild the same drawing. Edits go through the manager or straight to the
 * plan, which updates its overlay layers and fills an outgoing message; timed updates pass that
 * message to the factory's callback, where the fixture keeps a copy. Incoming messages take the
 * other way, through HandleBattleplanMessage, and may also grant or withdraw the right to draw.
 * The local player is read through a source shared by all managers, so a test that changes it has
 * to put it back.
 */
#include "knclient/hud/map/OverheadMapBattleplan.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "knclient/game/links/UplinkHandler.h"
#include "knclient/hud/map/SessionBattleplans.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/net/KorvaneBitStream.h"
#include "knclient/ui/overlay/UIOverlayLayer.h"
#include "knclient/ui/overlay/UIOverlayLinePoint.h"
#include "knclient/ui/overlay/UIOverlayText.h"
#include "knshare/zones/ClientBattleplanManager.h"

namespace {

constexpr uint32_t kLocalId = 7;
constexpr uint32_t kZone = 4;

// The local player as the manager reads it.
class StandInPlayer : public BattleplanLocalPlayer {
public:
    // Reads the two fields at each call, so a test can change the rank midway and the next
    // question about rights sees it without any message.
    bool GetLocalPlayer(uint32_t& id, int32_t& rank, std::u16string& name) const override {
        id = characterId;
        rank = commandRank;
        name = u"Vesna";
        return true;
    }
    uint32_t characterId = kLocalId;
    int32_t commandRank = 4;
};

// What the server sends: one message of the author with the given actions.
std::unique_ptr<BattleplanMessage> ServerMessage(uint32_t author, std::vector<uint32_t> types) {
    // Fills in just the type of each action and leaves its other fields at their defaults. That is
    // enough for actions such as 8, 9, 13 and 14, which switch a state.
    auto message = std::make_unique<BattleplanMessage>();
    message->SetPlan(author, u"", kZone);
    for (uint32_t type : types) {
        BattleplanAction action;
        action.mType = type;
        (void)message->AddAction(action);
    }
    return message;
}

// A message through its wire form, as another client receives it.
std::unique_ptr<BattleplanMessage> OverTheWire(BattleplanMessage& sent) {
    // Write has to run first, since the stream reads the buffer it fills. The result comes from
    // those bytes alone and shares nothing with the sent message.
    sent.Write();
    KorvaneBitStream packet(sent.GetData(), sent.GetSize());
    auto received = std::make_unique<BattleplanMessage>();
    received->ReadFrom(packet);
    return received;
}

// Collects the points in the order they were drawn, which is why the walk runs from the last child
// backwards: for a line begun at x = 100, points[0] has the snapped 104. A zone without data gives
// an empty list.
std::vector<UIFloatPoint> LinePoints(const ClientBattleplanZoneData* data) {
    std::vector<UIFloatPoint> points;
    if (data == nullptr) {
        return points;
    }
    for (UIOverlayObject* child = data->mLineLayer->GetLastChild(); child != nullptr;
         child = child->GetPrevSibling()) {
        // The layer may hold other kinds of objects, so the class is tested before the cast.
        if (child->IsA(UIOverlayLinePoint::kClassId)) {
            points.push_back(static_cast<UIOverlayLinePoint*>(child)->mPosition);
        }
    }
    return points;
}

// Gives each test a manager whose local player is the author of a plan with drawing rights, and
// records what that plan sends.
class OverheadMapBattleplanTest : public ::testing::Test {
protected:
    OverheadMapBattleplanTest() {
        // Set before the plan is asked for, so that the manager has a local player from the start.
        ClientBattleplanManager::SetLocalPlayerSource(&player);
        // With true the plan is made if there is none yet; the second client below passes false
        // and merely looks it up. The cast fits because the factory is an
        // OverheadMapBattleplanFactory.
        plan = static_cast<OverheadMapBattleplan*>(manager.GetPlan(kLocalId, true));
        // The server lets the commander draw.
        manager.HandleBattleplanMessage(kLocalId, *ServerMessage(kLocalId, {12, 14}));
    }
    ~OverheadMapBattleplanTest() override {
        // The source is a static pointer to a member of this fixture and would dangle once the
        // fixture is gone.
        ClientBattleplanManager::SetLocalPlayerSource(nullptr);
    }

    StandInPlayer player;
    std::vector<std::unique_ptr<BattleplanMessage>> sent;
    // The callback gets the message by reference, so its plan id, name, zone and actions are
    // copied to be looked at after the call. The members are declared in order of use: sent, then
    // the factory that fills it, then the manager that holds the factory.
    OverheadMapBattleplanFactory factory{[this](BattleplanMessage& message) {
        auto copy = std::make_unique<BattleplanMessage>();
        copy->SetPlan(message.GetPlanId(), message.GetName(), message.GetDrawingId());
        for (uint32_t i = 0; i < message.GetActionCount(); ++i) {
            (void)copy->AddAction(*message.GetAction(i));
        }
        sent.push_back(std::move(copy));
    }};
    ClientBattleplanManager manager{&factory};
    OverheadMapBattleplan* plan = nullptr;
};

TEST(BattleplanGridTest, PositionsAndRadiiSnapAsTheWireCarriesThem) {
    // The results are multiples of 8: 100 / 8 = 12.5 goes up to 13, which is 104. Values outside
    // are held at -4096 and 12280, 2047 steps of 8 apart, so there are 2048 places, as many as 11
    // bits can number.
    const struct {
        float in;
        float out;
    } coordinates[] = {{100.0f, 104.0f}, {0.0f, 0.0f}, {-5000.0f, -4096.0f}, {20000.0f, 12280.0f}};
    for (const auto& c : coordinates) {
        EXPECT_FLOAT_EQ(SnapBattleplanCoordinate(c.in), c.out) << c.in;
    }
    EXPECT_FLOAT_EQ(SnapBattleplanRadius(20.0f), 20.0f);
    EXPECT_FLOAT_EQ(SnapBattleplanRadius(2000.0f), 1024.0f);
    EXPECT_EQ(GetBattleplanColor(1), 0x80FF0000u);
    // An index past the palette or below 0 falls back to colour 0.
    EXPECT_EQ(GetBattleplanColor(8), GetBattleplanColor(0));
    EXPECT_EQ(GetBattleplanColor(-1), GetBattleplanColor(0));
    EXPECT_EQ(FindNearestBattleplanColor(0xFFFF0000u), 1);
    EXPECT_EQ(FindNearestBattleplanColor(0x12FFFF01u), 4);
    // The two colours differ by 1 in red and by 1 in green, which adds up to 8. The alpha bytes
    // differ by 0xFF and add nothing, so alpha plays no part in finding the nearest colour either.
    EXPECT_EQ(BattleplanColorDistance(0x00010000u, 0xFF000100u), 2 + 6);
}

TEST_F(OverheadMapBattleplanTest, ALineIsDrawnAtOnceAndQueuedWithItsPen) {
    ASSERT_NE(plan, nullptr);
    ASSERT_TRUE(plan->CanEdit());
    plan->SetToolAndColour(OverheadMapBattleplan::kToolDraw, 3);
    EXPECT_TRUE(manager.ApplyStyle(static_cast<int32_t>(kZone)));
    EXPECT_TRUE(manager.AddLinePoint(static_cast<int32_t>(kZone), {100.0f, 200.0f}));
    // Within the same snapped cell: nothing added, nothing queued.
    EXPECT_FALSE(manager.AddLinePoint(static_cast<int32_t>(kZone), {101.0f, 201.0f}));
    EXPECT_TRUE(manager.AddLinePoint(static_cast<int32_t>(kZone), {300.0f, 200.0f}));
    EXPECT_TRUE(manager.FinishLines(static_cast<int32_t>(kZone)));
    const ClientBattleplanZoneData* data = plan->FindZoneData(kZone);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->mLineLayer->mKey, 1u);
    const std::vector<UIFloatPoint> points = LinePoints(data);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_FLOAT_EQ(points[0].x, 104.0f);
    const BattleplanMessage& out = data->mOutgoing;
    // Pen, two points and the end of the line. The point at (101, 201) snaps to (104, 200) like
    // the first one and leaves no action.
    ASSERT_EQ(out.GetActionCount(), 4u);
    EXPECT_EQ(out.GetAction(0)->mType, uint32_t{BattleplanAction::kPen});
    EXPECT_EQ(out.GetAction(0)->mStyle, 3u);
    EXPECT_EQ(out.GetAction(3)->mType, uint32_t{BattleplanAction::kEndLine});
    EXPECT_TRUE(sent.empty());

    // Within a second the queue goes out with the author's name.
    manager.UpdatePlans(0.5f);
    EXPECT_TRUE(sent.empty());
    // The two halves add up to the full second after which the queue is sent.
    manager.UpdatePlans(0.5f);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->GetPlanId(), kLocalId);
    EXPECT_EQ(sent[0]->GetName(), u"Vesna");
    EXPECT_EQ(sent[0]->GetDrawingId(), kZone);
    EXPECT_EQ(sent[0]->GetActionCount(), 4u);

    // 20 s after the last change the whole zone is resent as a snapshot.
    for (int i = 0; i < 21; ++i) {
        manager.UpdatePlans(1.0f);
    }
    ASSERT_GE(sent.size(), 2u);
    const BattleplanMessage& snapshot = *sent.back();
    ASSERT_GE(snapshot.GetActionCount(), 4u);
    // A snapshot is framed: action 8 opens it and clears the zone at the receiver, and action 9
    // closes it.
    EXPECT_EQ(snapshot.GetAction(0)->mType, 8u);
    EXPECT_EQ(snapshot.GetAction(snapshot.GetActionCount() - 1)->mType, 9u);
    EXPECT_FALSE(plan->FindZoneData(kZone)->mDirty);
}

TEST_F(OverheadMapBattleplanTest, TheThirtyThirdActionSendsThirtyTwoAndStartsANewMessage) {
    ASSERT_TRUE(plan->StartLine(kZone));
    // A pen and 32 points: 33 actions.
    for (int i = 0; i < 32; ++i) {
        // Points 16 apart fall into different snapped cells, so none is dropped as a repeat and
        // the count stays exact: the pen and 32 points. The 33rd action finds the message full,
        // the 32 go out, and it becomes the first of the next one.
        ASSERT_TRUE(plan->AddLinePoint(kZone, static_cast<float>(i) * 16.0f, 0.0f)) << i;
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->GetActionCount(), 32u);
    EXPECT_EQ(plan->FindZoneData(kZone)->mOutgoing.GetActionCount(), 1u);
}

TEST_F(OverheadMapBattleplanTest, EditsAreRefusedWithoutRightsAndDuringAReceivedSnapshot) {
    // Action 8 clears the zone and blocks local edits until 9.
    ASSERT_TRUE(plan->AddLinePoint(kZone, 0.0f, 0.0f));
    manager.HandleBattleplanMessage(kLocalId, *ServerMessage(kLocalId, {8}));
    EXPECT_TRUE(LinePoints(plan->FindZoneData(kZone)).empty());
    EXPECT_FALSE(plan->AddLinePoint(kZone, 50.0f, 50.0f));
    EXPECT_FALSE(plan->SetLabel(kZone, 0.0f, 0.0f, 1, 2, u"Go"));
    manager.HandleBattleplanMessage(kLocalId, *ServerMessage(kLocalId, {9}));
    // The same point was refused three lines earlier, so the refusal came from the open snapshot
    // and not from the place.
    EXPECT_TRUE(plan->AddLinePoint(kZone, 50.0f, 50.0f));

    // Below command rank 3 the commander's tools refuse.
    player.commandRank = 2;
    EXPECT_FALSE(plan->CanEdit());
    EXPECT_FALSE(plan->AddLinePoint(kZone, 500.0f, 50.0f));
    // Rank is restored first, so that the refusals below can only come from the right that action
    // 13 takes away.
    player.commandRank = 4;

    // The server takes the right away: the drawings go.
    manager.HandleBattleplanMessage(kLocalId, *ServerMessage(kLocalId, {13}));
    EXPECT_FALSE(plan->IsEditEnabled());
    EXPECT_EQ(plan->FindZoneData(kZone), nullptr);
    EXPECT_FALSE(plan->ClearDrawing(kZone));
}

TEST_F(OverheadMapBattleplanTest, LabelsUseSixteenSlotsAndShowTheirTextLiterally) {
    int32_t slot = -1;
    // Free slots are searched from the top: 15 first, and 14 once 15 is taken.
    ASSERT_TRUE(plan->FindFreeLabelSlot(kZone, slot));
    EXPECT_EQ(slot, 15);
    // Valid slots are 0 to 15; one past either end is refused.
    EXPECT_FALSE(plan->SetLabel(kZone, 0.0f, 0.0f, 1, 16, u"x"));
    EXPECT_FALSE(plan->SetLabel(kZone, 0.0f, 0.0f, 1, -1, u"x"));
    const std::u16string words = u"@HUDTitle ^1~ \\#FF0000";
    // PlaceMarker takes the slot before the colour, here 15 and 2, while SetLabel takes the colour
    // before the slot.
    ASSERT_TRUE(manager.PlaceMarker(static_cast<int32_t>(kZone), {100.0f, 100.0f}, 15, 2, words));
    UIOverlayText* label = plan->GetLabel(kZone, 15);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->mText, words);
    EXPECT_FALSE(label->mReadTags);
    EXPECT_EQ(label->GetColor(false), 0xFF00FF00u);
    EXPECT_FLOAT_EQ(label->GetPosition().x, 104.0f);
    ASSERT_NE(manager.GetMarker(static_cast<int32_t>(kZone), 15), nullptr);
    EXPECT_EQ(manager.GetMarker(static_cast<int32_t>(kZone), 15)->text, words);
    ASSERT_TRUE(plan->FindFreeLabelSlot(kZone, slot));
    EXPECT_EQ(slot, 14);
    EXPECT_TRUE(manager.DeleteMarker(static_cast<int32_t>(kZone), 15));
    // The slot is already empty, so the second deletion reports that there was nothing to remove.
    EXPECT_FALSE(manager.DeleteMarker(static_cast<int32_t>(kZone), 15));
    EXPECT_EQ(plan->GetLabel(kZone, 15), nullptr);
}

TEST_F(OverheadMapBattleplanTest, APlanDrawnHereReachesASecondClientWithTheSamePoints) {
    ASSERT_TRUE(plan->StartLine(kZone));
    for (float x : {100.0f, 612.0f, 1380.0f}) {
        ASSERT_TRUE(plan->AddLinePoint(kZone, x, 2 * x));
    }
    ASSERT_TRUE(plan->EndLine(kZone));
    ASSERT_TRUE(plan->SetLabel(kZone, 900.0f, 900.0f, 4, 3, u"Hold"));
    // Erasing with radius 20 around a point removes it.
    ASSERT_TRUE(plan->StartErase(kZone));
    // The last point was stored snapped, at (1384, 2760). It lies 4 from the centre of the eraser
    // and so within its radius of 20.
    EXPECT_TRUE(plan->ErasePoint(kZone, 1380.0f, 2760.0f, 20.0f));
    // One second sends the queue. The line, the label and the erasing stay below 32 actions
    // together, hence the single message.
    plan->Update(1.0f);
    ASSERT_EQ(sent.size(), 1u);

    // The other client: another player, whose manager knows the author only
    // from the messages (the server first lets it see the plan).
    StandInPlayer other;
    other.characterId = 99;
    // From here on managers see player 99, so the plan of player 7 is somebody else's to the
    // second manager.
    ClientBattleplanManager::SetLocalPlayerSource(&other);
    // What the second client would send is dropped, which keeps sent to the author's messages.
    OverheadMapBattleplanFactory otherFactory{[](BattleplanMessage&) {}};
    auto otherManager = std::make_unique<ClientBattleplanManager>(&otherFactory);
    otherManager->HandleBattleplanMessage(kLocalId, *ServerMessage(kLocalId, {14}));
    auto received = OverTheWire(*sent[0]);
    ASSERT_TRUE(received->IsValid());
    otherManager->HandleBattleplanMessage(received->GetPlanId(), *received);
    auto* copy = static_cast<OverheadMapBattleplan*>(otherManager->GetPlan(kLocalId, false));
    ASSERT_NE(copy, nullptr);
    const std::vector<UIFloatPoint> here = LinePoints(plan->FindZoneData(kZone));
    const std::vector<UIFloatPoint> there = LinePoints(copy->FindZoneData(kZone));
    // Equal sizes also show that the erasing arrived: a copy that kept the third point would have
    // one more.
    ASSERT_EQ(there.size(), here.size());
    for (size_t i = 0; i < here.size(); ++i) {
        EXPECT_FLOAT_EQ(there[i].x, here[i].x);
        EXPECT_FLOAT_EQ(there[i].y, here[i].y);
    }
    ASSERT_NE(copy->GetLabel(kZone, 3), nullptr);
    EXPECT_EQ(copy->GetLabel(kZone, 3)->mText, u"Hold");
    EXPECT_EQ(copy->FindZoneData(kZone)->mLineLayer->mKey, 0u);
    // A message of another author leaves this plan alone.
    copy->ApplyMessage(*ServerMessage(5, {0}));
    EXPECT_EQ(LinePoints(copy->FindZoneData(kZone)).size(), here.size());
    // The second manager goes while the player it was reading still exists. The shared source then
    // returns to the fixture's player, since other is local to this test.
    otherManager.reset();
    ClientBattleplanManager::SetLocalPlayerSource(&player);
}

// Runs the battleplans as a manager of the session, over the whole HUD fixture.
class SessionBattleplansTest : public hudtest::HUDFixture {};

TEST_F(SessionBattleplansTest, TheSessionsReceiverFeedsTheManagerWhichRunsEachFrame) {
    std::vector<uint32_t> sentCounts;
    ASSERT_TRUE(game->Managers().InstallManager(
        SessionManagerKind::kBattleplans,
        std::make_unique<SessionBattleplans>(
            *game, [&](BattleplanMessage& m) { sentCounts.push_back(m.GetActionCount()); })));
    auto* session = static_cast<SessionBattleplans*>(
        game->Managers().GetManager(SessionManagerKind::kBattleplans));
    ASSERT_NE(session->GetManager(), nullptr);
    ASSERT_EQ(ClientBattleplanManager::GetInstance(), session->GetManager());
    // Another commander's plan arrives through the progress receiver.
    GameProgressReceiver receiver;
    // Author 42 is new to the manager; its plan comes into being through this message, which opens
    // with action 14, the leave to see it.
    auto message = ServerMessage(42, {14, 1, 2, 2});
    receiver.HandleBattleplan(*message);
    EXPECT_EQ(session->GetManager()->GetPlanCount(), 1u);
    // The frame runs the plans; leaving the world empties them.
    session->Update(1.0f);
    game->Managers().ResetSocialManagers();
    EXPECT_EQ(session->GetManager()->GetPlanCount(), 0u);
    // Installing null removes the session's manager while sentCounts, which its callback refers
    // to, is still alive.
    EXPECT_TRUE(game->Managers().InstallManager(SessionManagerKind::kBattleplans, nullptr));
}

}  // namespace
