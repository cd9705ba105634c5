// The command uplink: chat requests on the world session, result lines,
// timed map markers and layer switches, through the session's router.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/game/links/UplinkHandler.h"
#include "knclient/messages/BattleplanMessage.h"
#include "knclient/session/SocialMessageRouter.h"

namespace {
namespace FILE_LOCAL {

// The overhead map as the uplink sees it.
class UplinkMapHud : public gametest::RecordingHud {
public:
    // Only the key is kept and the arguments are dropped, so tests can compare which lines were
    // printed and in what order, but not what was filled into them.
    void PrintChatLocalized(const std::string& key, const std::vector<std::string>&) override {
        chat.push_back(key);
    }
    bool HasOverheadMapWindow() override { return window; }
    // Icon 42 is refused even while icons is true, so a test can post one unknown icon without
    // switching all of them off.
    bool HasMapIcon(int32_t icon) override { return icons && icon != 42; }
    bool HasMapAreaImage() override { return area; }
    // Each lookup leaves a trace such as "77+" for a set flag or "77-" for a clear one, and
    // reports the overlay as found.
    bool FindMapOverlay(uint32_t markerId, bool flag) override {
        overlays.push_back(std::to_string(markerId) + (flag ? "+" : "-"));
        return true;
    }
    void AddMapOverlayImage(const MapOverlayImage& image) override { images.push_back(image); }
    void ClearMapOverlay(uint32_t markerId) override { cleared.push_back(markerId); }
    uint32_t GetMapModeByte() override { return mode; }
    // The set indexes a two-element array with no check, so it must be 0 or 1, and the bit must
    // stay below 32.
    bool IsMapLayerOn(int32_t set, int32_t bit) override { return (layers[set] >> bit) & 1u; }
    void SetMapLayerOn(int32_t set, int32_t bit) override { layers[set] |= 1u << bit; }
    void RefreshMapLayers() override { ++refreshes; }
    void SetMapWindowPersistent(bool on) override { persistent = on; }

    bool window = true;
    bool icons = true;
    bool area = true;
    uint32_t mode = 0;
    uint32_t layers[2] = {0, 0};
    int refreshes = 0;
    bool persistent = false;
    std::vector<std::string> chat;
    std::vector<std::string> overlays;
    std::vector<MapOverlayImage> images;
    std::vector<uint32_t> cleared;
};

class UplinkHandlerTest : public ::testing::Test {
protected:
    // The handler is one shared instance that outlives each test, so it is reset before this
    // test's hud and host go in.
    UplinkHandlerTest() {
        handler.Reset();
        handler.SetHud(&hud);
        handler.SetSession(&host);
    }
    // This body runs before the members are destroyed, so hud and host still exist while the
    // handler is reset.
    ~UplinkHandlerTest() override { handler.Reset(); }

    static void Fill(UplinkPositionEvent& event, uint32_t code, int32_t icon = 3,
                     uint32_t duration = 10000, uint8_t friendly = 0, float radius = 0.0f) {
        event.SetKind(code, 77);
        // The icon travels as its low byte: -2 becomes 0xFE, and the colour test relies on the
        // handler reading that back as negative. The 250.7 has a fraction on purpose, as the
        // second flash is expected to start at 250.
        event.SetMarker(100.0f, 200.0f, 0.0f, static_cast<uint32_t>(icon) & 0xFFu, radius, 250.7f,
                        duration, 0, friendly);
    }
    // One event of the code handed to the handler.
    void Post(uint32_t code, int32_t icon = 3, uint32_t duration = 10000, uint8_t friendly = 0,
              float radius = 0.0f) {
        UplinkPositionEvent event;
        Fill(event, code, icon, duration, friendly, radius);
        // This goes straight to the handler; only the last test takes the way through the router.
        handler.HandlePositionEvent(event);
    }

    objtest::ManualClock clock;
    UplinkMapHud hud;
    gametest::RecordingHost host;
    UplinkHandler& handler = UplinkHandler::Instance();
};

TEST_F(UplinkHandlerTest, ChatCommandsSendTheirRequestCodesOnTheWorldSession) {
    struct Case {
        int32_t chatId;
        bool sent;
    };
    // The list steps one id past each end of the accepted range, 303 to 306.
    const Case cases[] = {{303, true}, {304, true},  {305, true},
                          {306, true}, {302, false}, {307, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chatId);
        EXPECT_EQ(handler.UplinkRequestSender(c.chatId), c.sent);
    }
    // Four accepted ids give exactly four packets, so the two refused ones sent nothing.
    EXPECT_EQ(host.sent, std::vector<int>(4, UplinkRequest::kOpcode));
    // 303 was accepted above, so the refusal here comes from the missing session alone.
    handler.SetSession(nullptr);
    EXPECT_FALSE(handler.SendChatRequest(303));
}

TEST_F(UplinkHandlerTest, ResultCodesPrintTheirLines) {
    const std::vector<std::pair<uint32_t, std::string>> cases = {
        {0, "@UplinkSuccess"},
        {1, "@UplinkError"},
        {2, "@UplinkErrorRank"},
        {3, "@UplinkErrorNotReady"},
        {4, "@UplinkError"},
        {5, "@UplinkErrorInside"},
        {6, "@UplinkErrorOutOfRange"},
        {7, "@UplinkErrorBadPosition"},
        {8, "@UplinkErrorUnsupportedZone"},
        {99, "@UplinkError"},
    };
    std::vector<std::string> expected;
    for (const auto& [result, key] : cases) {
        UplinkResponse response;
        response.SetResponse(0, result);
        handler.ShowResult(response);
        expected.push_back(key);
    }
    // Comparing the whole list also catches a line printed twice or not at all. Results 4 and 99
    // share the general error key with 1.
    EXPECT_EQ(hud.chat, expected);
}

TEST_F(UplinkHandlerTest, AMarkerLivesItsDurationLessTheTimeSinceTheLastReset) {
    clock.Advance(1000);
    // A code 3 event sets the reset time, from which the marker's age is counted below.
    Post(3);
    EXPECT_EQ(handler.GetResetTime(), clock.Now());
    clock.Advance(4000);
    Post(0);
    ASSERT_EQ(hud.images.size(), 1u);
    const MapOverlayImage& image = hud.images[0];
    // The default duration of 10000 less the 4000 since the reset leaves 6000.
    EXPECT_EQ(image.lifetime, 6000);
    EXPECT_EQ(image.colour, 0xFF00FFFFu);
    EXPECT_FLOAT_EQ(image.opacity, 0.75f);
    EXPECT_FLOAT_EQ(image.x, 100.0f);
    EXPECT_EQ(image.flashes[0].option, 1);
    ASSERT_EQ(image.flashes[0].keys.size(), 5u);
    // The first key has the marker's colour with the top byte cleared.
    EXPECT_EQ(image.flashes[0].keys[0].colour, 0x0000FFFFu);
    // Shorter than the fade: the fade key stands at 0.
    EXPECT_EQ(image.flashes[0].keys[3].time, 0u);
    EXPECT_EQ(image.flashes[0].startBack, 4000u);
    EXPECT_EQ(image.flashes[1].startBack, 250u);
    EXPECT_EQ(hud.overlays, (std::vector<std::string>{"77+", "77+"}));

    // Older than its duration: nothing shows.
    clock.Advance(7000);
    Post(0);
    EXPECT_EQ(hud.images.size(), 1u);
}

TEST_F(UplinkHandlerTest, MarkerColoursFollowTheCodeTheFriendFlagAndTheIconSign) {
    struct Case {
        uint32_t code;
        int32_t icon;
        uint8_t friendly;
        uint32_t colour;
        float opacity;
        bool area;
    };
    const Case cases[] = {
        {0, -2, 0, 0xFF00FFFF, 1.0f, false},
        {1, 3, 1, 0xFF308E2B, 0.75f, false},
        {1, 3, 0, 0xFFFF0000, 0.75f, false},
        {2, 3, 0, 0x80C0C0C0, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code * 10 + c.friendly);
        // Emptied for each case, so the count of one and index 0 refer to this post's image.
        hud.images.clear();
        Post(c.code, c.icon, 60000, c.friendly, 25.0f);
        ASSERT_EQ(hud.images.size(), 1u);
        EXPECT_EQ(hud.images[0].colour, c.colour);
        EXPECT_FLOAT_EQ(hud.images[0].opacity, c.opacity);
        EXPECT_EQ(hud.images[0].area, c.area);
        // A 60000 lifetime less a fade of 30000 puts the key at 30000. The 6000 lifetime in the
        // test above would go below zero, and is held at 0 there.
        EXPECT_EQ(hud.images[0].flashes[0].keys[3].time, 30000u);
    }
    // Only the last case's image is left here, the area marker of code 2.
    EXPECT_FLOAT_EQ(hud.images[0].radius, 25.0f);
}

TEST_F(UplinkHandlerTest, WithoutTheMapItsIconOrItsAreaImageNothingShows) {
    // Each condition is switched off while the others hold, so a marker that shows points to the
    // one check that failed.
    hud.icons = false;
    Post(0);
    hud.icons = true;
    hud.area = false;
    Post(1);
    hud.area = true;
    Post(2, 42);
    hud.window = false;
    Post(0);
    Post(3);
    EXPECT_TRUE(hud.images.empty());
    EXPECT_TRUE(hud.cleared.empty());
    handler.SetHud(nullptr);
    // No expectation follows: the test passes if a post without a hud simply returns.
    Post(0);
}

TEST_F(UplinkHandlerTest, LayerEventsClearTheOverlayAndSwitchTheLayerOnce) {
    Post(3);
    EXPECT_EQ(hud.cleared, std::vector<uint32_t>{77});
    // With mode 0, code 3 switches bit 9 of the second set.
    EXPECT_EQ(hud.layers[1], 1u << 9);
    EXPECT_EQ(hud.refreshes, 1);
    EXPECT_TRUE(hud.persistent);
    // Again while the layer is on: cleared, but no refresh.
    Post(3);
    EXPECT_EQ(hud.cleared.size(), 2u);
    EXPECT_EQ(hud.refreshes, 1);
    // Code 4 in a map whose mode has bit 2 uses the first set.
    hud.mode = 0x04;
    Post(4);
    // Code 4 switches bit 8, and this layer was still off, so the refresh count rises to 2.
    EXPECT_EQ(hud.layers[0], 1u << 8);
    EXPECT_EQ(hud.refreshes, 2);
}

TEST_F(UplinkHandlerTest, TheRouterHandsUplinkMessagesToTheHandler) {
    GameProgressReceiver progress;
    SocialReceivers receivers;
    // The receivers are not given the handler or the hud. The router reaches the shared handler,
    // which still holds the hud and host set by the fixture.
    receivers.progress = &progress;
    SocialMessageRouter router(receivers);
    UplinkResponse response;
    response.SetResponse(0, 8);
    router.Handle(response);
    EXPECT_EQ(hud.chat, std::vector<std::string>{"@UplinkErrorUnsupportedZone"});
    UplinkPositionEvent acknowledge;
    Fill(acknowledge, 6);
    router.Handle(acknowledge);
    UplinkPositionEvent ignored;
    Fill(ignored, 5);
    router.Handle(ignored);
    // One packet for two events: code 6 is answered with a request, while code 5 sends nothing.
    EXPECT_EQ(host.sent, std::vector<int>{UplinkRequest::kOpcode});
    EXPECT_TRUE(hud.overlays.empty());
}

}  // namespace FILE_LOCAL
}  // namespace
