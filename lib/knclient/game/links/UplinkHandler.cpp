/*
 * Turns chat commands into uplink requests, prints the results and draws position events on the
 * overhead map. HandlePositionEvent filters every event first, and ShowMarker and SwitchLayer rely
 * on its HUD check. The two are tied by mResetTime: a layer event stamps it, and later markers
 * count their age from that moment.
 */
#include "knclient/game/links/UplinkHandler.h"

#include <memory>
#include <string>

#include "core/Services.h"
#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "knclient/game/links/ClientStatisticsHandler.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/messages/BattleplanMessage.h"
#include "knshare/zones/ClientBattleplanManager.h"

namespace {
namespace FILE_LOCAL {

struct ChatRow {
    int32_t chatId;
    uint32_t code;
};
constexpr ChatRow kChatRequests[] = {{303, 0}, {304, 1}, {305, 3}, {306, 8}};

struct ResultRow {
    uint32_t result;
    const char* key;
};
// Results without a row, such as 1 and 4, get the general line in kOtherResult.
constexpr ResultRow kResults[] = {
    {0, "@UplinkSuccess"},
    {2, "@UplinkErrorRank"},
    {3, "@UplinkErrorNotReady"},
    {5, "@UplinkErrorInside"},
    {6, "@UplinkErrorOutOfRange"},
    {7, "@UplinkErrorBadPosition"},
    {8, "@UplinkErrorUnsupportedZone"},
};
constexpr const char* kOtherResult = "@UplinkError";

// The order matters: HandlePositionEvent compares ranges, taking codes up to kAreaMarker as
// markers, the next two as layers, and dropping unknown codes above kStrikeLayer.
enum EventCode : uint32_t {
    kRevealMarker = 0,
    kEmpireMarker = 1,
    kAreaMarker = 2,
    kRevealLayer = 3,
    kStrikeLayer = 4,
    kIgnored = 5,
    kAcknowledge = 6,
};
constexpr uint32_t kAcknowledgeRequest = 7;

constexpr uint32_t kRevealColour = 0xFF00FFFF;
constexpr uint32_t kFriendlyColour = 0xFF308E2B;
constexpr uint32_t kEnemyColour = 0xFFFF0000;
constexpr uint32_t kAreaColour = 0x80C0C0C0;
// Clears the top byte and keeps the rest, so 0xFF308E2B becomes 0x00308E2B.
constexpr uint32_t kColourBits = 0x00FFFFFF;
constexpr uint32_t kFadeMilliseconds = 30000;

}  // namespace FILE_LOCAL
}  // namespace

UplinkHandler& UplinkHandler::Instance() {
    return Services::Require<UplinkHandler>();
}

// Once SetHud has been called, its HUD decides alone: if it is not present the answer is null,
// with no fall back to the running game's HUD.
const GameHud* UplinkHandler::GetHud() const {
    if (mHudSet) {
        return mHud.present ? &mHud : nullptr;
    }
    KorvaneGame* game = KorvaneGame::GetCurrent();
    return game != nullptr ? game->GetHud() : nullptr;
}

// A session given through SetSession is used even when it is null, which makes every send fail
// instead of falling back to the running game. True means the request was handed to the session,
// not that the server accepted it.
bool UplinkHandler::Send(uint32_t code, uint8_t value) {
    KorvaneGameHost* session = mSession;
    if (!mSessionSet) {
        KorvaneGame* game = KorvaneGame::GetCurrent();
        session = game != nullptr ? game->GetGameHost() : nullptr;
    }
    if (session == nullptr) {
        return false;
    }
    UplinkRequest request(code, 0.0f, 0.0f, value);
    session->SendUpstream(request);
    return true;
}

// For example, id 305 with value 4 sends code 3 with value 4, while id 306 with value 4 sends code
// 8 with value 0.
bool UplinkHandler::SendChatRequest(int32_t chatId, uint8_t value) {
    for (const FILE_LOCAL::ChatRow& row : FILE_LOCAL::kChatRequests) {
        if (row.chatId == chatId) {
            // The last command carries no value of its own.
            return Send(row.code, row.code == 8 ? 0 : value);
        }
    }
    return false;
}

void UplinkHandler::ShowResult(const UplinkResponse& response) {
    const GameHud* hud = GetHud();
    if (hud == nullptr) {
        return;
    }
    const char* key = FILE_LOCAL::kOtherResult;
    for (const FILE_LOCAL::ResultRow& row : FILE_LOCAL::kResults) {
        if (row.result == response.GetResult()) {
            key = row.key;
        }
    }
    hud->chat->PrintChatLocalized(key, {});
}

void UplinkHandler::HandlePositionEvent(const UplinkPositionEvent& event) {
    using namespace FILE_LOCAL;
    const uint32_t code = event.GetKind();
    if (code == kIgnored) {
        return;
    }
    // Answered before the HUD test, so the reply goes out even when no overhead map window exists.
    if (code == kAcknowledge) {
        (void)Send(kAcknowledgeRequest, 0);
        return;
    }
    const GameHud* hud = GetHud();
    if (hud == nullptr || !hud->map->HasOverheadMapWindow() || code > kStrikeLayer) {
        return;
    }
    const GameClock* clock = GameClock::Get();
    const uint32_t now = clock != nullptr ? clock->now : 0;
    // The second argument is true for the two reveal kinds only. When the map finds no overlay for
    // the marker id, the event ends here, before mResetTime or the map's layers are touched.
    if (!hud->map->FindMapOverlay(event.GetMarkerId(),
                                  code == kRevealMarker || code == kRevealLayer)) {
        return;
    }
    if (code <= kAreaMarker) {
        ShowMarker(event, now);
    } else {
        SwitchLayer(event, now);
    }
}

void UplinkHandler::ShowMarker(const UplinkPositionEvent& event, uint32_t now) {
    using namespace FILE_LOCAL;
    // Dereferenced without a test, so this may only be called after HandlePositionEvent has found
    // a HUD.
    const GameHud& hud = *GetHud();
    // The icon byte is signed: a negative one marks a highlighted icon.
    const auto icon = static_cast<int8_t>(event.GetIconType() & 0xFFu);
    if (!hud.map->HasMapIcon(icon) || !hud.map->HasMapAreaImage()) {
        return;
    }
    const auto duration = static_cast<int32_t>(event.GetValue3());
    // Unsigned subtraction keeps the age right when the clock wraps past its top. Until a layer
    // event has come, mResetTime is 0 and the age is the clock's whole reading.
    const uint32_t sinceReset = now - mResetTime;
    MapOverlayImage image;
    image.markerId = event.GetMarkerId();
    image.icon = icon;
    image.x = event.GetPosition()[0];
    image.y = event.GetPosition()[1];
    image.opacity = icon < 0 ? 1.0f : 0.75f;
    // Computed wide: a marker older than its duration gets no life at all.
    const int64_t lifetime = static_cast<int64_t>(duration) - static_cast<int64_t>(sinceReset);
    // Only the lower end needs a clamp: the age is never negative, so the difference cannot exceed
    // the duration. A duration of 60000 with an age of 10000 leaves 50000.
    image.lifetime = static_cast<int32_t>(lifetime < INT32_MIN ? INT32_MIN : lifetime);
    switch (event.GetKind()) {
        case kRevealMarker:
            image.colour = kRevealColour;
            break;
        case kEmpireMarker:
            image.colour = event.GetFlag() != 0 ? kFriendlyColour : kEnemyColour;
            break;
        // Only kAreaMarker gets here, since the caller lets no higher code through. Its opacity
        // replaces the one chosen from the icon's sign.
        default:
            image.area = true;
            image.radius = event.GetValue1();
            image.opacity = 1.0f;
            image.colour = kAreaColour;
            break;
    }
    if (image.lifetime <= 0) {
        return;  // its time has passed: nothing to show
    }
    const uint32_t bare = image.colour & kColourBits;
    // What remains of the duration after the first 30000: a duration of 90000 gives 60000, and one
    // of 30000 or less gives 0, which also keeps a negative number out of the unsigned cast.
    const uint32_t fadeEnd =
        static_cast<uint32_t>(duration > static_cast<int32_t>(kFadeMilliseconds)
                                  ? duration - static_cast<int32_t>(kFadeMilliseconds)
                                  : 0);
    image.flashes[0].option = 1;
    image.flashes[0].keys = {{0, bare},
                             {0, image.colour},
                             {kFadeMilliseconds, image.colour},
                             {fadeEnd, bare},
                             {0, bare}};
    // The same age that was taken off the lifetime, so the colour keys and the remaining life stay
    // in step.
    image.flashes[0].startBack = sinceReset;
    image.flashes[1].option = 0;
    image.flashes[1].keys = {
        {0, 0x80FFFFFF}, {400, 0xFFFFFFFF}, {1200, 0xFFFFFFFF}, {400, 0x80FFFFFF}, {0, 0x80FFFFFF}};
    const float offset = event.GetValue2();
    // Zero, negative and NaN offsets all become 0; casting a negative float to an unsigned type is
    // undefined.
    image.flashes[1].startBack = offset > 0.0f ? static_cast<uint32_t>(offset) : 0;
    hud.map->AddMapOverlayImage(image);
}

// The overlay is cleared and the time stamped before the early return, so a repeated event for a
// layer that is already on still restarts the age count for later markers.
void UplinkHandler::SwitchLayer(const UplinkPositionEvent& event, uint32_t now) {
    const GameHud& hud = *GetHud();
    hud.map->ClearMapOverlay(event.GetMarkerId());
    mResetTime = now;
    const int32_t bit = event.GetKind() == FILE_LOCAL::kRevealLayer ? 9 : 8;
    // Set 0 is used when bit 2 or bit 3 of the mode byte is on, set 1 otherwise: 0x04 gives 0,
    // 0x03 gives 1.
    const int32_t set = (hud.map->GetMapModeByte() & 0x0Cu) != 0 ? 0 : 1;
    if (hud.map->IsMapLayerOn(set, bit)) {
        return;
    }
    hud.map->SetMapLayerOn(set, bit);
    hud.map->RefreshMapLayers();
    hud.map->SetMapWindowPersistent(true);
}

void GameProgressReceiver::HandleAvatarStatistics(const AvatarStatisticsMessage& message) {
    if (ClientStatisticsHandler* statistics = ClientStatisticsHandler::Instance()) {
        statistics->ApplyStatistics(message);
    }
}

void GameProgressReceiver::HandleBattleplan(const BattleplanMessage& message) {
    if (ClientBattleplanManager* plans = ClientBattleplanManager::GetInstance()) {
        plans->HandleBattleplanMessage(message.GetPlanId(), message);
    }
}

// Instance is used without a null test, so the uplink handler must be installed before the first
// uplink message arrives.
void GameProgressReceiver::HandleUplinkPositionEvent(const UplinkPositionEvent& event) {
    UplinkHandler::Instance().HandlePositionEvent(event);
}

void GameProgressReceiver::HandleUplinkResponse(const UplinkResponse& response) {
    UplinkHandler::Instance().ShowResult(response);
}
