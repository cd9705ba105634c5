// The outfit windows in the running session: what they ask of the world
// server as the loopback test peer receives it, and the server's report of a
// creation opening the creation window through the session's outfits.
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "knclient/game/links/KorvaneCommGameHost.h"
#include "knclient/game/links/SessionOutfits.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/social/HUDOutfitCreationPane.h"
#include "knclient/hud/social/HUDOutfitPane.h"
#include "knclient/hud/squads/HUDInvitation.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/messages/OutfitEvent.h"
#include "knclient/net/KorvaneBitStream.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/ServerConnection.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "testpeer/TestPeer.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"
#include "ui/widgets/UITextbox.h"

namespace outfitpeertest {

using testpeer::Bytes;
using testpeer::TestPeer;

// The database id that SetUp gives the player's avatar. The messages built in these tests carry
// it, and the update request sent back must name it as mOwnId.
constexpr uint32_t kSelf = 1000;

// Takes a message through its wire form: Write fills the buffer of the built one and ReadFrom
// decodes the same bytes into the other, so the handlers work on decoded fields. A failed ASSERT
// here leaves this helper only; the caller runs on.
template <class M>
void RereadPeer(M& built, M& received) {
    built.Write();
    KorvaneBitStream wire(built.GetData(), built.GetSize());
    received.ReadFrom(wire);
    ASSERT_TRUE(received.IsValid());
}

// Joins a session connection and the loopback peer to the HUD of the base fixture. Tests feed
// server messages into SessionOutfitMessages, act on the windows, and then read what arrived at
// the peer.
class OutfitPeerTest : public hudtest::HUDFixture {
protected:
    // The steps build on one another: the peer must listen before Connect, and the avatar record
    // must be loaded before MakePlayer. A fatal failure here makes googletest skip the test body,
    // while TearDown still runs.
    void SetUp() override {
        hudPage->SetVisible(true);
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord()});
        ASSERT_TRUE(comm.Initialize(false));
        ASSERT_TRUE(peer.Start());
        ASSERT_EQ(comm.GetConnection()->Connect("127.0.0.1", peer.GetWorldPort(), true), 0);
        game->SetHost(&sessionHost);
        // The session's outfits ask the HUD itself which windows are shown.
        game->SetHud(hud->GetGameHud());
        // Connect returning 0 does not yet mean connected; both ends have to be pumped until the
        // connection reports itself up.
        ASSERT_TRUE(Pump([&] { return comm.IsConnected(); }));
        ASSERT_TRUE(game->Managers().InstallManager(SessionManagerKind::kOutfits,
                                                    std::make_unique<SessionOutfits>(*game)));
        MakePlayer(7)->SetDatabaseId(kSelf);
    }
    // The members of this class are destroyed before those of its bases, so game must let go of
    // them here: first the outfits manager, then the HUD and the host go back to the ones of the
    // base fixture.
    void TearDown() override {
        (void)game->Managers().InstallManager(SessionManagerKind::kOutfits, nullptr);
        // The qualified name picks the hud of GameParts; plain hud means the HUD under test in
        // this class.
        game->SetHud(&this->GameParts::hud);
        game->SetHost(&host);
    }
    // Runs both ends until the condition holds or five seconds of real time have passed. The
    // condition is tested first, so one that already holds returns true without a turn.
    bool Pump(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            // The session runs on the fixture's own clock, which moves by 1 a turn, while the time
            // limit above uses the steady clock.
            clock.Advance(1);
            peer.Pump();
            comm.Update(clock.Now());
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    // Messages are not copied: a deque makes them in place.
    template <class M>
    std::deque<M> Received() const {
        // Decodes anew, on every call, all packets the peer holds. The counts therefore add up
        // over a test: after a refusal and an acceptance the result has two entries, not one.
        std::deque<M> found;
        for (const Bytes& packet : peer.GetWorldPackets()) {
            // The first byte is compared with the opcode of M, so an empty packet has to be passed
            // over before it is indexed.
            if (!packet.empty() && packet[0] == M::kOpcode) {
                KorvaneBitStream wire(packet.data(), static_cast<uint32_t>(packet.size()));
                found.emplace_back();
                found.back().ReadFrom(wire);
            }
        }
        return found;
    }
    // The player leads the formed outfit 5, as the session hears it.
    void LeadOutfit(bool formed) {
        // Sends two reports through the handlers, both for outfit 5: first the record with its
        // name and flag, then the player's standing in it. The formed argument decides whether
        // mFlag is 1 or 0.
        SessionOutfitMessages session(*game);
        OutfitRecordFields record;
        record.mName = u"Night Watch";
        record.mFlag = formed ? 1 : 0;
        record.mNumber1 = 60000;
        OutfitEvent event;
        event.SetEvent(OutfitEvent::kFullRecordAgain, 5);
        event.SetRecord(record);
        OutfitEvent eventReceived;
        RereadPeer(event, eventReceived);
        session.HandleOutfitEvent(eventReceived);
        OutfitMemberUpdate standing;
        // Names the player twice, by the database id kSelf and by 7, the id given to MakePlayer in
        // SetUp.
        standing.SetUpdate(5, kSelf, 7, 1);
        OutfitMemberUpdate standingReceived;
        RereadPeer(standing, standingReceived);
        session.HandleOutfitMemberUpdate(standingReceived);
    }
    // One frame in a fixed order, the outfits manager before the HUD. Nothing is delivered to the
    // peer here; that takes a Pump afterwards.
    void Frame() {
        game->Managers().GetManager(SessionManagerKind::kOutfits)->Update(0.0f);
        hud->UpdateGameFrame(0.0f);
    }

    KorvaneComm comm;
    TestPeer peer;
    // Declared after comm because it is built from it; it is then also destroyed first.
    KorvaneCommGameHost sessionHost{comm, &host};
};

TEST_F(OutfitPeerTest, TheOpenOutfitPaneAsksForUpdatesUntilItCloses) {
    LeadOutfit(true);
    hud->ToggleOutfitWindow();
    ASSERT_TRUE(hud->GetWindow(HUDRole::kOutfitPane)->IsVisible());
    Frame();
    // A second frame with the window still open must add no request. If one went out each frame,
    // the total after closing would be 3 and not 2.
    Frame();
    hud->ToggleOutfitWindow();
    ASSERT_FALSE(hud->GetWindow(HUDRole::kOutfitPane)->IsVisible());
    Frame();
    ASSERT_TRUE(Pump([&] { return Received<OutfitRequest>().size() == 2; }));
    const std::deque<OutfitRequest> requests = Received<OutfitRequest>();
    EXPECT_EQ(requests[0].mKind, 3u);
    EXPECT_EQ(requests[0].mOpen, 1u);
    EXPECT_EQ(requests[0].mOwnId, kSelf);
    EXPECT_EQ(requests[1].mKind, 3u);
    EXPECT_EQ(requests[1].mOpen, 0u);
}

TEST_F(OutfitPeerTest, TheEditedTitlesReachTheWorldServerAllEightMarked) {
    LeadOutfit(true);
    hud->ToggleOutfitWindow();
    auto* pane = hud->GetWindowAs<HUDOutfitPane>(HUDRole::kOutfitPane);
    ASSERT_NE(pane, nullptr);
    // Finds the button by path and type, which is what allows the static_cast, and hands it to the
    // pane as a press. The ASSERT ends this lambda only, not the test.
    const auto press = [&](const char* path) {
        auto* button =
            static_cast<UIButton*>(hudPage->GetObjectFromPathTyped(path, UITypeId::Button));
        ASSERT_NE(button, nullptr) << path;
        pane->OnButtonPressed(button);
    };
    press("OutfitPane.TitleButton");
    auto* leader = static_cast<UITextbox*>(hudPage->GetObjectFromPathTyped(
        "/Dialogs.OutfitTitleEditor.TitleInput1", UITypeId::Textbox));
    ASSERT_NE(leader, nullptr);
    // The trailing space is there to be trimmed: once the box has lost the focus, its text must
    // read without it.
    leader->SetLocalText(u"Warlord ");
    pane->OnTextboxChanged(leader);
    pane->OnTextboxLostFocus(leader);
    EXPECT_EQ(leader->GetLocalText(), u"Warlord");
    press("/Dialogs.OutfitTitleEditor.OkButton");
    // Waits for a request of kind 1 and does not count requests, as others may have arrived before
    // it.
    ASSERT_TRUE(Pump([&] {
        for (const OutfitRequest& request : Received<OutfitRequest>()) {
            if (request.mKind == 1) {
                return true;
            }
        }
        return false;
    }));
    for (const OutfitRequest& request : Received<OutfitRequest>()) {
        if (request.mKind != 1) {
            continue;
        }
        // Eight set bits, one for each title. The first input box of the editor fills index 7, and
        // the seven untouched titles travel empty but marked as present.
        EXPECT_EQ(request.mTitlesPresent, 0xFFu);
        EXPECT_EQ(request.mTitles[7], u"Warlord");
        for (int rank = 0; rank < 7; ++rank) {
            EXPECT_TRUE(request.mTitles[rank].empty()) << rank;
        }
    }
}

TEST_F(OutfitPeerTest, TheServersCreationReportOpensTheCreationWindow) {
    LeadOutfit(false);
    SessionOutfitMessages session(*game);
    OutfitMembershipResponse response;
    OutfitMembershipResponse built;
    // Both ids are the player's own. An invitation, as built in the next test, differs in its
    // first value and names 2000 as the other side.
    built.SetResponse(0, 0, 0, kSelf, kSelf, u"", u"", 1);
    RereadPeer(built, response);
    session.HandleOutfitMembershipResponse(response);
    ASSERT_TRUE(hud->GetWindow(HUDRole::kOutfitCreationPane)->IsVisible());
    // Shown, the creation window also asks for the outfit's updates.
    Frame();
    ASSERT_TRUE(Pump([&] { return Received<OutfitRequest>().size() == 1; }));
    EXPECT_EQ(Received<OutfitRequest>()[0].mOpen, 1u);
    // Its Cancel, for the leader, withdraws the invitations.
    auto* cancel = static_cast<UIButton*>(
        hudPage->GetObjectFromPathTyped("OutfitCreationPane.CancelButton", UITypeId::Button));
    ASSERT_NE(cancel, nullptr);
    hud->GetWindowAs<HUDOutfitCreationPane>(HUDRole::kOutfitCreationPane)->OnButtonPressed(cancel);
    ASSERT_TRUE(Pump([&] { return Received<OutfitMembershipRequest>().size() == 1; }));
    EXPECT_EQ(Received<OutfitMembershipRequest>()[0].mKind, 5u);
}

TEST_F(OutfitPeerTest, AnInvitationAsksThePlayerAndHisAnswerReachesTheWorldServer) {
    SessionOutfitMessages session(*game);
    // Builds the invitation afresh for each use, because the test asks twice: once to decline and
    // once to accept.
    const auto invite = [&]() {
        OutfitMembershipResponse built;
        OutfitMembershipResponse response;
        built.SetResponse(1, 0, 0, kSelf, 2000, u"Brenn", u"Night Watch", 0);
        RereadPeer(built, response);
        session.HandleOutfitMembershipResponse(response);
    };
    auto* window = dynamic_cast<HUDInvitation*>(hud->GetWindow(HUDRole::kOutfitInvitation));
    ASSERT_TRUE(window != nullptr && window->GetWidget() != nullptr);
    invite();
    ASSERT_TRUE(window->IsVisible());
    EXPECT_EQ(window->GetText()->GetLocalText(),
              u"Brenn invites you to join the outfit Night Watch.");
    // Declined: the window goes and the world server hears the refusal.
    window->OnButtonPressed(window->GetDeclineButton());
    EXPECT_FALSE(window->IsVisible());
    // Waiting for the first answer before asking again fixes the order of the packets, so index 0
    // is the refusal, kind 4, and index 1 the acceptance, kind 3.
    ASSERT_TRUE(Pump([&] { return Received<OutfitMembershipRequest>().size() == 1; }));
    EXPECT_EQ(Received<OutfitMembershipRequest>()[0].mKind, 4u);
    // Asked again and accepted.
    invite();
    ASSERT_TRUE(window->IsVisible());
    window->OnButtonPressed(window->GetAcceptButton());
    EXPECT_FALSE(window->IsVisible());
    ASSERT_TRUE(Pump([&] { return Received<OutfitMembershipRequest>().size() == 2; }));
    EXPECT_EQ(Received<OutfitMembershipRequest>()[1].mKind, 3u);
}

}  // namespace outfitpeertest
