/*
 * Shows the state of a rabbit match: the three empires' scores in order, who carries the rabbit,
 * and how far away and how high it is. OnRabbitUpdate sends each message to GameOver, Reset or
 * RunningGame, which store what it carries and refresh the widgets. Between messages a timed event
 * recomputes the distance, and observers on the player's avatar and its parent tell when the
 * rabbit rides in the player's vehicle. SetVisible starts and stops these timers and observers, so
 * showing and hiding must go through it. The widget pointers may be null, and most code here
 * tolerates that.
 */
#include "knclient/hud/windows/HUDRabbit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "core/files/IniFile.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/links/GameSquadHost.h"
#include "knclient/game/links/GameWorldHost.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/HUDSizeLayouts.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/TriggerEffectMessage.h"
#include "knclient/options/Settings.h"
#include "knclient/sound/SoundRequest.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/AvatarMessages.h"
#include "knobjects/shared/registry/EmpireNames.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "ui/UITypeIds.h"
#include "ui/UIWidgetListening.h"
#include "ui/styles/UIImageStyle.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// This option governs the pickup sample as well as the drop sample.
constexpr const char* kDropOption = "sound rabbit drop";
constexpr const char* kResetOption = "sound rabbit reset";
constexpr const char* kDropSample = "rabbit_drop.wav";
constexpr const char* kPickupSample = "rabbit_pickup.wav";
constexpr const char* kResetSample = "rabbit_reset.wav";
constexpr const char* kDefaultResetKey = "@RabbitReset_Default";
// The reason keys of resets 1 to 9.
constexpr const char* kResetKeys[] = {"@RabbitReset_DroppedInWater",
                                      "@RabbitReset_DroppedInLava",
                                      "@RabbitReset_DroppedInSOI",
                                      "@RabbitReset_SOICheckFailed",
                                      "@RabbitReset_VehicleWaterCheckFailed",
                                      "@RabbitReset_CarrierUnderwaterCheckFailed",
                                      "@RabbitReset_ScoreStreakReached",
                                      "@RabbitReset_GroundTimerExpired",
                                      "@RabbitReset_InWarpgate"};
// Indexed by empire number, as are the colours below, so the order of the entries matters.
constexpr const char* kLogoStyles[3] = {"/Icons.HUD.Mini_Logo_AU", "/Icons.HUD.Mini_Logo_OL",
                                        "/Icons.HUD.Mini_Logo_ZU"};
constexpr UIColor kNormalColour{0, 242, 201, 255};
constexpr UIColor kHighlightColour{255, 255, 255, 255};
constexpr UIColor kEmpireColours[3] = {{255, 48, 48, 255}, {48, 48, 255, 255}, {255, 0, 255, 255}};
// The update's flag bits.
constexpr int kScoreLimitBit = 3;
// Bits 0 to 2 have no names here: RunningGame tests them by empire number, one for each score.
constexpr int kCarrierBit = 4;
constexpr int kNameBit = 5;
constexpr int kPositionBit = 6;
constexpr int kGameOverBit = 7;
constexpr int kResetBit = 8;
// The stats button asks the server for the match's score list.
constexpr uint32_t kScoreListAction = 40;

SessionFace* Session() {
    return HUDSession();
}

GameObjectManager* SessionObjects() {
    SessionFace* game = Session();
    return game != nullptr ? game->GetObjectManager() : nullptr;
}

GameObject* PlayerAvatar() {
    SessionFace* game = Session();
    return game != nullptr ? game->GetPlayerAvatar() : nullptr;
}

// Decimal digits are plain ASCII, so widening them one by one gives valid UTF-16.
std::u16string Decimal(uint32_t value) {
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

template <class T>
T* Find(UIWidget* page, const std::string& path, int32_t type) {
    // The cast is unchecked, so the type id passed in must agree with T. The page itself must not
    // be null.
    return static_cast<T*>(page->GetObjectFromPathTyped(path, type));
}

// Accepts null, as do SetText and Colour, so a page that lacks one of these widgets still works.
void Show(UIWidget* widget, bool shown) {
    if (widget != nullptr) {
        widget->SetVisible(shown);
    }
}

void SetText(UIText* text, const std::u16string& value) {
    if (text != nullptr) {
        text->SetLocalText(value);
    }
}

void Colour(UIText* text, const UIColor& colour) {
    if (text != nullptr) {
        text->SetTextColor(colour);
    }
}

bool IsVehicle(const GameObject* object) {
    return object != nullptr && object->IsKindOf(ObjectClassId::Vehicle);
}

}  // namespace FILE_LOCAL
}  // namespace

HUDRabbit::~HUDRabbit() {
    // Detaching hides the window and so already stops observers and timers. The calls below cover
    // a window with no widget, because no observer list or timer may keep a pointer to this
    // object.
    if (GetWidget() != nullptr) {
        DetachWidget();
    }
    StopFollowing();
    Cancel(mUpdateEvent);
    Cancel(mCloseEvent);
}

// ---------------------------------------------------------------- widgets

bool HUDRabbit::AttachWidget(UIWidget* widget) {
    if (!HUDWindow::AttachWidget(widget)) {
        return false;
    }
    mPage = widget;
    FindWidgets(widget);
    // Needs the pointers that FindWidgets has just set.
    SetWidgetsListening({mToggleSize, mStatsButton, mCloseButton, mMiniCloseButton}, this, true);
    SetStartState();
    for (size_t row = 0; row < 3; ++row) {
        if (mEmpireLogos[row] == nullptr || mScoreIcons[row] == nullptr ||
            mScoreTexts[row] == nullptr) {
            // The rows are all or nothing: a partial board would show
            // empires against the wrong scores.
            klog::Error("HUDRabbit", "AttachWidget",
                        "score row %zu lacks its logo style, icon or text", row + 1);
            // With the rows emptied, UpdateScores and ShowCarrier skip them.
            mEmpireLogos.fill(nullptr);
            mScoreIcons.fill(nullptr);
            mScoreTexts.fill(nullptr);
            return false;
        }
    }
    // The plain empire order goes with the zeros written below. This array must stay a permutation
    // of 0 to 2, since its values index the scores and logos.
    mRowEmpire = {0, 1, 2};
    for (UIText* text : mScoreTexts) {
        text->SetLocalText(u"0");
    }
    (void)LoadLayout();
    return true;
}

void HUDRabbit::FindWidgets(UIWidget* page) {
    using FILE_LOCAL::Find;
    mToggleSize = Find<UICheckbox>(page, "ToggleSize", UITypeId::Checkbox);
    mFullPane = Find<UIWidget>(page, "FullPane", UITypeId::Page);
    mMiniPane = Find<UIWidget>(page, "MiniPane", UITypeId::Page);
    mArrowUpStyle = Find<UIImageStyle>(page, "/Icons.HUD.Arrow_up", UITypeId::ImageStyle);
    mArrowDownStyle = Find<UIImageStyle>(page, "/Icons.HUD.Arrow_down", UITypeId::ImageStyle);
    for (size_t row = 0; row < 3; ++row) {
        // Stored by empire number although the loop counts rows; UpdateScores later picks the logo
        // for whichever empire holds a row.
        mEmpireLogos[row] =
            Find<UIImageStyle>(page, FILE_LOCAL::kLogoStyles[row], UITypeId::ImageStyle);
        // Widget names count from one: row 0 looks for "FullPane.Score1Icon" and
        // "FullPane.Score1Text".
        const std::string score = "FullPane.Score" + std::to_string(row + 1);
        mScoreIcons[row] = Find<UIImage>(page, score + "Icon", UITypeId::Image);
        mScoreTexts[row] = Find<UIText>(page, score + "Text", UITypeId::Text);
    }
    mStatusPane = Find<UIWidget>(page, "FullPane.StatusPane", UITypeId::Page);
    mScoreLimitText = Find<UIText>(page, "FullPane.StatusPane.ScoreLimitText", UITypeId::Text);
    mCarrierText = Find<UIText>(page, "FullPane.StatusPane.CarrierText", UITypeId::Text);
    mDistanceText = Find<UIText>(page, "FullPane.StatusPane.DistanceText", UITypeId::Text);
    mVerticalIndicator =
        Find<UIImage>(page, "FullPane.StatusPane.VerticalIndicator", UITypeId::Image);
    mButtonPane = Find<UIWidget>(page, "FullPane.ButtonPane", UITypeId::Page);
    mStatsButton = Find<UIButton>(page, "FullPane.ButtonPane.StatsButton", UITypeId::Button);
    mCloseButton = Find<UIButton>(page, "FullPane.ButtonPane.CloseButton", UITypeId::Button);
    mMiniCarrierIcon = Find<UIImage>(page, "MiniPane.CarrierIcon", UITypeId::Image);
    mMiniDistanceText = Find<UIText>(page, "MiniPane.DistanceText", UITypeId::Text);
    mMiniVerticalIndicator = Find<UIImage>(page, "MiniPane.VerticalIndicator", UITypeId::Image);
    mMiniCloseButton = Find<UIButton>(page, "MiniPane.CloseButton", UITypeId::Button);
}

void HUDRabbit::SetStartState() {
    using FILE_LOCAL::SetText;
    using FILE_LOCAL::Show;
    // Begins with the full pane; the layout loaded at the end of AttachWidget may change that.
    Show(mFullPane, true);
    Show(mMiniPane, false);
    Show(mStatusPane, true);
    SetText(mScoreLimitText, u"");
    SetText(mCarrierText, u"");
    SetText(mDistanceText, u"");
    if (mCarrierText != nullptr) {
        mCarrierText->SetEnabled(false);
    }
    Show(mVerticalIndicator, false);
    Show(mButtonPane, false);
    // Stays disabled until GameOver reports a winner, so no score list can be asked for before
    // then.
    if (mStatsButton != nullptr) {
        mStatsButton->SetEnabled(false);
    }
    Show(mMiniCarrierIcon, false);
    Show(mMiniVerticalIndicator, false);
    Show(mMiniCloseButton, false);
    SetText(mMiniDistanceText, u"");
}

void HUDRabbit::DetachWidget() {
    (void)SetVisible(false);
    // The window is hidden first, while its widgets are still known, which also ends the observers
    // and timers.
    HUDWindow::DetachWidget();
    // Has to run before ForgetWidgets, which clears the very pointers listed here.
    SetWidgetsListening({mToggleSize, mStatsButton, mCloseButton, mMiniCloseButton}, this, false);
    ForgetWidgets();
}

void HUDRabbit::ForgetWidgets() {
    // The pointers are not owned, so they are only cleared. Scores and carrier are kept, and an
    // update that arrives without widgets still stores its values.
    mPage = nullptr;
    mToggleSize = nullptr;
    mFullPane = mMiniPane = nullptr;
    mArrowUpStyle = mArrowDownStyle = nullptr;
    mEmpireLogos.fill(nullptr);
    mScoreIcons.fill(nullptr);
    mScoreTexts.fill(nullptr);
    mStatusPane = mButtonPane = nullptr;
    mScoreLimitText = mCarrierText = mDistanceText = mMiniDistanceText = nullptr;
    mVerticalIndicator = mMiniVerticalIndicator = mMiniCarrierIcon = nullptr;
    mStatsButton = mCloseButton = mMiniCloseButton = nullptr;
}

// ---------------------------------------------------------------- layout

void HUDRabbit::ShowLayout(bool full) {
    HUDSizeLayouts::Show(mPage, mFullPane, mMiniPane, full);
}

bool HUDRabbit::LoadWindowSettings(const char* section, const IniFile& file) {
    // Takes the checkbox as well as the panes, so that the box and the pane shown can agree.
    HUDSizeLayouts::Load(section, file, mToggleSize, mPage, mFullPane, mMiniPane);
    return true;
}

bool HUDRabbit::SaveWindowSettings(const char* section, const IniFile& file) {
    HUDSizeLayouts::Save(section, file, mToggleSize);
    return true;
}

void HUDRabbit::OnCheckboxPressed(UIWidget* checkbox) {
    if (checkbox == nullptr || checkbox != mToggleSize) {
        return;
    }
    // Read from the checkbox after the press, so it is the size just chosen.
    const bool full = HUDSizeLayouts::IsFull(mToggleSize);
    ShowLayout(full);
    if (full) {
        ApplyPlacement();
    }
    if (!IsPersistent()) {
        SetPersistent(true);
    }
}

void HUDRabbit::OnButtonPressed(UIWidget* button) {
    if (button == nullptr) {
        return;
    }
    if (button == mStatsButton) {
        // Disabled before sending, so one finished match gives one request; GameOver enables it
        // again.
        mStatsButton->SetEnabled(false);
        SessionFace* game = FILE_LOCAL::Session();
        if (KorvaneGameHost* host = game != nullptr ? game->GetGameHost() : nullptr) {
            GenericActionMessage request(FILE_LOCAL::kScoreListAction);
            host->SendUpstream(request);
        }
    } else if (button == mCloseButton || button == mMiniCloseButton) {
        Hide();
    }
}

// ---------------------------------------------------------------- showing

bool HUDRabbit::SetVisible(bool show) {
    (void)HUDWindow::SetVisible(show);
    // Everything is refreshed before the window waits for its first timed update. Showing a window
    // that is already shown is harmless: the follow calls return early for the same object, and
    // the flag and the timer slot prevent a second registration.
    if (show) {
        UpdateScores();
        UpdateCarrierInfo();
        GameObject* avatar = FILE_LOCAL::PlayerAvatar();
        Follow(avatar);
        FollowParent(avatar != nullptr ? avatar->GetParent() : nullptr);
        if (GameObjectManager* objects = FILE_LOCAL::SessionObjects();
            objects != nullptr && !mListening) {
            (void)objects->AddCodeObserver(this, Game_PlayerAvatarChanged);
            (void)objects->AddCodeObserver(this, Game_ObjectsReset);
            mListening = true;
        }
        // A waiting event is left alone, so repeated calls do not push the next update further
        // away.
        if (mUpdateEvent == nullptr) {
            Schedule(mUpdateEvent, kUpdateEventId, kUpdateMilliseconds);
        }
        return true;
    }
    // Position and carrier flags are dropped because they would be out of date at the next
    // showing. Scores and the carrier's empire stay, as later updates may send only what changed.
    StopFollowing();
    mPositionKnown = false;
    mPlayerIsCarrier = false;
    mRabbitInPlayerVehicle = false;
    Cancel(mUpdateEvent);
    Cancel(mCloseEvent);
    return true;
}

void HUDRabbit::Follow(GameObject* avatar) {
    // Following the same object again must not add the observers twice.
    if (avatar == mAvatar) {
        return;
    }
    if (mAvatar != nullptr) {
        mAvatar->RemoveObserver(this, GameObject_ParentChanged);
        mAvatar->RemoveObserver(this, GameObject_Deleting);
    }
    // Anything that is not an avatar counts as none, so mAvatar is either null or a real avatar.
    mAvatar = avatar != nullptr && avatar->IsKindOf(ObjectClassId::Avatar) ? avatar : nullptr;
    if (mAvatar != nullptr) {
        (void)mAvatar->AddObserver(this, GameObject_ParentChanged);
        (void)mAvatar->AddObserver(this, GameObject_Deleting);
    }
}

void HUDRabbit::FollowParent(GameObject* parent) {
    if (parent == mParent) {
        return;
    }
    if (mParent != nullptr) {
        mParent->RemoveObserver(this, GameObject_BallCarrierChanged);
        mParent->RemoveObserver(this, GameObject_Deleting);
    }
    // Any kind of parent is accepted here; the handlers check for a vehicle themselves.
    mParent = parent;
    if (mParent != nullptr) {
        (void)mParent->AddObserver(this, GameObject_BallCarrierChanged);
        (void)mParent->AddObserver(this, GameObject_Deleting);
    }
}

void HUDRabbit::StopFollowing() {
    // Both calls unregister from objects that are still alive; NotifyObjectChanged clears the
    // pointers of deleted ones.
    FollowParent(nullptr);
    Follow(nullptr);
    if (mListening) {
        if (GameObjectManager* objects = FILE_LOCAL::SessionObjects()) {
            objects->RemoveCodeObserver(this, Game_PlayerAvatarChanged);
            objects->RemoveCodeObserver(this, Game_ObjectsReset);
        }
        // Cleared even when there is no object manager left to unregister from, so the next
        // showing registers with the new one.
        mListening = false;
    }
}

void HUDRabbit::Schedule(TimedEvent*& slot, int id, uint32_t delay) {
    // Each slot holds at most one waiting event. Without this the older event would still fire,
    // but no slot would know it.
    Cancel(slot);
    SessionFace* game = FILE_LOCAL::Session();
    // Remembered for Cancel, which uses this one manager for both slots.
    mEvents = game != nullptr ? game->GetTimedEvents() : nullptr;
    // Stays null without a session or an event manager, which the other methods read as nothing
    // waiting.
    slot = mEvents != nullptr ? mEvents->AddTimedEvent(id, delay, 0, 0, 0, this) : nullptr;
}

void HUDRabbit::Cancel(TimedEvent*& slot) {
    // A manager that went away detached its events from our list: the list
    // says whether the event still waits.
    if (slot != nullptr && mEvents != nullptr &&
        std::find(events.begin(), events.end(), slot) != events.end()) {
        mEvents->RemoveTimedEvent(slot, this);
    }
    // Cleared in every case, so a null slot reliably means that nothing waits.
    slot = nullptr;
}

bool HUDRabbit::OnTimedEvent(uint32_t now, TimedEvent* event) {
    (void)now;
    if (event == nullptr) {
        return true;
    }
    // The pointer is compared as well as the type, so an event that is no longer in its slot does
    // nothing.
    if (event->type == kUpdateEventId && event == mUpdateEvent) {
        // Emptied first, because Schedule cancels what the slot holds and this event is already
        // being handled. Scheduling again afterwards is what makes the update repeat.
        mUpdateEvent = nullptr;
        UpdateCarrierInfo();
        Schedule(mUpdateEvent, kUpdateEventId, kUpdateMilliseconds);
    } else if (event->type == kCloseEventId && event == mCloseEvent) {
        mCloseEvent = nullptr;
        Hide();
    }
    return true;
}

// ---------------------------------------------------------------- the updates

void HUDRabbit::OnRabbitUpdate(const RabbitUpdateMessage& message) {
    // Exactly one handler runs. Game over comes before a reset, and both come before a running
    // game, so scores or positions in such a message are not read.
    if (message.Has(FILE_LOCAL::kGameOverBit)) {
        GameOver(message);
    } else if (message.Has(FILE_LOCAL::kResetBit)) {
        Reset(message);
    } else {
        RunningGame(message);
    }
}

void HUDRabbit::GameOver(const RabbitUpdateMessage& message) {
    using FILE_LOCAL::SetText;
    using FILE_LOCAL::Show;
    SessionFace* game = FILE_LOCAL::Session();
    if (GameSquadHost* squads = game != nullptr ? game->GetSquadHandler() : nullptr) {
        // The rabbit's waypoint would otherwise stay on the map after the match.
        squads->ClearWaypoint(kWaypointSlot);
    }
    // The repeating update has nothing to show any more. The close event started next leaves the
    // final scores up for a while, unless RunningGame cancels it first.
    Cancel(mUpdateEvent);
    Schedule(mCloseEvent, kCloseEventId, kCloseMilliseconds);
    mPositionKnown = false;
    mPlayerIsCarrier = false;
    mRabbitInPlayerVehicle = false;
    Show(mStatusPane, false);
    Show(mButtonPane, true);
    SetText(mCarrierText, u"");
    if (mCarrierText != nullptr) {
        mCarrierText->SetEnabled(false);
        mCarrierText->SetLocalTooltip(u"");
    }
    SetText(mDistanceText, u"");
    Show(mVerticalIndicator, false);
    Show(mMiniCarrierIcon, false);
    SetText(mMiniDistanceText, u"");
    Show(mMiniDistanceText, false);
    Show(mMiniVerticalIndicator, false);
    Show(mMiniCloseButton, true);
    // In this message the carrier field names the winner. Without its bit, or with a number from
    // kNobody up, nobody has won: the stats button is hidden and no winner is announced.
    const uint32_t winner = message.Has(FILE_LOCAL::kCarrierBit) ? message.mEmpire : kNobody;
    if (winner >= kNobody) {
        Show(mStatsButton, false);
        return;
    }
    if (mStatsButton != nullptr) {
        mStatsButton->SetEnabled(true);
        mStatsButton->SetVisible(true);
    }
    // The empire's name key sits between "^" and "~", the same form UpdateCarrierInfo uses for the
    // distance.
    const std::string key =
        std::string("@RabbitWinner^") + EmpireNameKey(static_cast<int32_t>(winner)) + "~";
    mHud.DisplayMessage(mHud.Context().strings.Lookup(key), kMessageFade, kWinnerHoldMilliseconds);
}

void HUDRabbit::Reset(const RabbitUpdateMessage& message) {
    PlaySample(FILE_LOCAL::kResetOption, FILE_LOCAL::kResetSample);
    const uint32_t reason = message.mValue5;
    // Reasons count from one: 8 takes entry 7, "@RabbitReset_GroundTimerExpired". 0 and 10 get the
    // default key. The lower bound is tested before subtracting, since an unsigned 0 minus 1 would
    // wrap round.
    const char* key = reason >= 1 && reason <= std::size(FILE_LOCAL::kResetKeys)
                          ? FILE_LOCAL::kResetKeys[reason - 1]
                          : FILE_LOCAL::kDefaultResetKey;
    // The chat line tells the particular reason, while the message on the screen below always uses
    // the general text.
    mHud.PrintChatLine(key);
    mHud.DisplayMessage(mHud.Context().strings.Lookup(FILE_LOCAL::kDefaultResetKey), kMessageFade,
                        kWinnerHoldMilliseconds);
}

void HUDRabbit::RunningGame(const RabbitUpdateMessage& message) {
    // A new match may start while the board of the last one waits to close; without this the
    // window would vanish in the middle of play.
    Cancel(mCloseEvent);
    // These four calls undo the switch of panes and buttons made by GameOver.
    FILE_LOCAL::Show(mStatusPane, true);
    FILE_LOCAL::Show(mButtonPane, false);
    FILE_LOCAL::Show(mMiniDistanceText, true);
    FILE_LOCAL::Show(mMiniCloseButton, false);
    // A copy that ShowCarrier may change; comparing it with the member afterwards shows whether
    // the player gained or lost the rabbit.
    bool playerCarries = mPlayerIsCarrier;
    bool scored = false;
    for (uint32_t empire = 0; empire < 3; ++empire) {
        // An update may carry only some scores; an empire whose bit is clear keeps its old one.
        if (message.Has(static_cast<int>(empire))) {
            mScores[empire] = message.mValues[empire];
            scored = true;
        }
    }
    if (scored) {
        // Sorts the rows before ShowCarrier colours them, because the colouring goes by the empire
        // in each row.
        UpdateScores();
    }
    if (message.Has(FILE_LOCAL::kScoreLimitBit)) {
        // The fourth value is the score limit; the first three are the scores.
        FILE_LOCAL::SetText(mScoreLimitText, FILE_LOCAL::Decimal(message.mValues[3]));
    }
    ShowCarrier(message, playerCarries);
    const bool moved = message.Has(FILE_LOCAL::kPositionBit);
    if (moved) {
        for (int axis = 0; axis < 3; ++axis) {
            mRabbitPosition[axis] = message.mPosition[axis];
        }
        // Must be set before the refresh, which shows no distance while the position is unknown.
        mPositionKnown = true;
        UpdateCarrierInfo();
    }
    // The waypoint depends on both the carrier and the position, so a change in either places it
    // anew.
    if (playerCarries != mPlayerIsCarrier || moved) {
        mPlayerIsCarrier = playerCarries;
        PlaceWaypoint();
    }
    // The first update of a match opens the window, and SetVisible then starts the timer. A window
    // still open after GameOver has lost its timer, so that case starts it here.
    if (!IsWidgetVisible()) {
        (void)SetVisible(true);
    } else if (mUpdateEvent == nullptr) {
        Schedule(mUpdateEvent, kUpdateEventId, kUpdateMilliseconds);
    }
}

void HUDRabbit::ShowCarrier(const RabbitUpdateMessage& message, bool& playerCarries) {
    if (message.Has(FILE_LOCAL::kCarrierBit)) {
        // Any number above kNobody becomes kNobody, which is tested below before the value indexes
        // logos or colours.
        const uint32_t carrier = std::min<uint32_t>(message.mEmpire, kNobody);
        // The sound marks a change only; an update that repeats the same carrier is silent. A
        // direct change from one empire to another plays the pickup sample.
        if (carrier != mCarrierEmpire) {
            mCarrierEmpire = carrier;
            PlaySample(FILE_LOCAL::kDropOption,
                       carrier == kNobody ? FILE_LOCAL::kDropSample : FILE_LOCAL::kPickupSample);
        }
        if (mCarrierEmpire == kNobody) {
            if (mCarrierText != nullptr) {
                mCarrierText->SetLocalText(mHud.Context().strings.Lookup("@RabbitOnGround"));
                mCarrierText->SetEnabled(false);
                mCarrierText->SetLocalTooltip(u"");
                mCarrierText->SetTextColor(FILE_LOCAL::kNormalColour);
            }
            // Nobody holds the rabbit, so the player does not either, whatever was true before.
            playerCarries = false;
            for (UIText* text : mScoreTexts) {
                FILE_LOCAL::Colour(text, FILE_LOCAL::kNormalColour);
            }
            FILE_LOCAL::Show(mMiniCarrierIcon, false);
        } else {
            // Rows are sorted by score, so the carrier's row has to be looked up. With the order
            // 2, 0, 1 and carrier 0 the second row is highlighted.
            for (size_t row = 0; row < 3; ++row) {
                FILE_LOCAL::Colour(mScoreTexts[row], mRowEmpire[row] == mCarrierEmpire
                                                         ? FILE_LOCAL::kHighlightColour
                                                         : FILE_LOCAL::kNormalColour);
            }
            if (mMiniCarrierIcon != nullptr) {
                // The logo is taken by empire number and not by row.
                mMiniCarrierIcon->SetStyle(mEmpireLogos[mCarrierEmpire]);
                mMiniCarrierIcon->SetVisible(true);
            }
        }
    }
    // Relies on the carrier having been updated above, since a message may bring both. A name that
    // comes while nobody carries the rabbit is ignored.
    if (message.Has(FILE_LOCAL::kNameBit) && mCarrierEmpire != kNobody) {
        if (mCarrierText != nullptr) {
            mCarrierText->SetLocalText(message.mName);
            mCarrierText->SetLocalTooltip(message.mName);
            mCarrierText->SetEnabled(true);
            mCarrierText->SetTextColor(FILE_LOCAL::kEmpireColours[mCarrierEmpire]);
        }
        const GameObject* avatar = FILE_LOCAL::PlayerAvatar();
        // The player is recognised by empire and name together. The kind is tested before the cast
        // to Avatar, and the order of the conditions keeps that so. Without a name in the message
        // the earlier answer stands.
        playerCarries = avatar != nullptr && avatar->IsKindOf(ObjectClassId::Avatar) &&
                        static_cast<uint32_t>(avatar->GetEmpire()) == mCarrierEmpire &&
                        static_cast<const Avatar*>(avatar)->GetNameText() == message.mName;
    }
}

void HUDRabbit::PlaceWaypoint() {
    SessionFace* game = FILE_LOCAL::Session();
    GameSquadHost* squads = game != nullptr ? game->GetSquadHandler() : nullptr;
    if (squads == nullptr) {
        return;
    }
    // A player who has the rabbit, in hand or in the vehicle, needs no waypoint leading to it. If
    // the position is not known either, an existing waypoint is left alone.
    if (mPlayerIsCarrier || mRabbitInPlayerVehicle) {
        squads->ClearWaypoint(kWaypointSlot);
    } else if (mPositionKnown) {
        squads->SetWaypoint(kWaypointSlot,
                            Vector3d(mRabbitPosition[0], mRabbitPosition[1], mRabbitPosition[2]),
                            game->GetZone());
    }
}

void HUDRabbit::PlaySample(const char* option, const char* sample) const {
    if (!Settings::GetInstance().GetBool(option)) {
        return;
    }
    SessionFace* game = FILE_LOCAL::Session();
    // Each step may be missing, for instance without a session, and then the sample is simply not
    // played.
    GameWorldHost* world = game != nullptr ? game->GetWorldHost() : nullptr;
    DeferredCommandQueue* queue = world != nullptr ? world->GetFrameQueue() : nullptr;
    if (queue == nullptr) {
        return;
    }
    SoundRequest request;
    request.kind = SoundRequest::kTwoD;
    request.name = InternName(sample);
    request.loopCount = 1;
    // A full queue drops the request.
    (void)queue->QueueSound(request);
}

// ---------------------------------------------------------------- the board

void HUDRabbit::UpdateScores() {
    SessionFace* game = FILE_LOCAL::Session();
    const int32_t own = game != nullptr ? game->GetPlayerEmpire() : static_cast<int32_t>(kNobody);
    // A selection sort, highest score first, in which the player's own empire wins ties. With
    // scores 5, 9, 9, own empire 2 and order 0, 1, 2, the first pass finds empire 1, passes on to
    // 2 for the tie and swaps, giving 2, 1, 0. The second pass changes nothing. Two passes are
    // enough for three rows.
    for (size_t row = 0; row < 2; ++row) {
        // Starting from the row itself keeps the order when the remaining scores are all zero and
        // none belongs to the player's empire.
        size_t best = row;
        uint32_t bestScore = 0;
        for (size_t other = row; other < 3; ++other) {
            const uint32_t empire = mRowEmpire[other];
            const uint32_t score = mScores[empire];
            if (score > bestScore || (score == bestScore && static_cast<int32_t>(empire) == own)) {
                best = other;
                bestScore = score;
            }
        }
        // Swapping, unlike copying, keeps each empire on the board exactly once.
        std::swap(mRowEmpire[row], mRowEmpire[best]);
    }
    for (size_t row = 0; row < 3; ++row) {
        const uint32_t empire = mRowEmpire[row];
        if (mScoreIcons[row] != nullptr) {
            mScoreIcons[row]->SetStyle(mEmpireLogos[empire]);
        }
        if (UIText* text = mScoreTexts[row]) {
            text->SetLocalText(FILE_LOCAL::Decimal(mScores[empire]));
            // The highlight has to move along when the carrier's empire changes rows.
            text->SetTextColor(empire == mCarrierEmpire ? FILE_LOCAL::kHighlightColour
                                                        : FILE_LOCAL::kNormalColour);
        }
    }
}

void HUDRabbit::UpdateCarrierInfo() {
    std::u16string text;
    // Cleared first, so every case but the distance leaves the arrows hidden.
    mArrow = Arrow::kNone;
    mArrowOpacity = 0.0f;
    const GameObject* avatar = FILE_LOCAL::PlayerAvatar();
    // The cases are ordered: carrying the rabbit comes before having it in the vehicle, and both
    // before the distance. If none applies, the text is emptied.
    if (mPlayerIsCarrier) {
        text = mHud.Context().strings.Lookup("@RabbitCarrier");
    } else if (mRabbitInPlayerVehicle) {
        text = mHud.Context().strings.Lookup("@RabbitInVehicle");
    } else if (mPositionKnown && avatar != nullptr) {
        const Vector3d& at = avatar->GetPosition();
        const float dx = at.x - mRabbitPosition[0];
        const float dy = at.y - mRabbitPosition[1];
        // Taken the other way round than dx and dy, so a positive value means the rabbit is above
        // the player. The squares in the distance do not care about the sign.
        const float dz = mRabbitPosition[2] - at.z;
        const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        char key[96];
        // Offsets of 3, 4 and 0 give "@RabbitDistanceFormat^5.0~". Even the largest float, with 39
        // digits before the point, fits the buffer.
        std::snprintf(key, sizeof key, "@RabbitDistanceFormat^%.1f~",
                      static_cast<double>(distance));
        text = mHud.Context().strings.Lookup(key);
        const float span = kArrowFull - kArrowStart;
        // Within kArrowStart up or down no arrow shows. Beyond it the opacity grows evenly and
        // reaches 1 at kArrowFull; halfway between the two it is 0.5. kArrowFull must therefore be
        // the larger.
        if (dz > kArrowStart) {
            mArrow = Arrow::kUp;
            mArrowOpacity = dz >= kArrowFull ? 1.0f : (dz - kArrowStart) / span;
        } else if (dz < -kArrowStart) {
            mArrow = Arrow::kDown;
            mArrowOpacity = -dz >= kArrowFull ? 1.0f : (-dz - kArrowStart) / span;
        }
    }
    FILE_LOCAL::SetText(mDistanceText, text);
    FILE_LOCAL::SetText(mMiniDistanceText, text);
    UIImageStyle* style = mArrow == Arrow::kUp     ? mArrowUpStyle
                          : mArrow == Arrow::kDown ? mArrowDownStyle
                                                   : nullptr;
    // Both panes are kept up to date, so switching the size needs no refresh.
    for (UIImage* indicator : {mVerticalIndicator, mMiniVerticalIndicator}) {
        if (indicator == nullptr) {
            continue;
        }
        if (style != nullptr) {
            indicator->SetStyle(style);
            indicator->SetOpacity(mArrowOpacity);
        }
        indicator->SetVisible(mArrow != Arrow::kNone);
    }
}

// ---------------------------------------------------------------- the avatar

void HUDRabbit::NotifyObjectChanged(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    // The code decides which message class the casts below may assume.
    switch (message->mCode) {
        case Game_PlayerAvatarChanged: {
            GameObject* avatar = FILE_LOCAL::PlayerAvatar();
            Follow(avatar);
            break;
        }
        case Game_ObjectsReset:
            Hide();
            break;
        case GameObject_Deleting:
            // A going object takes its observers with it.
            if (message->mSubject == mAvatar) {
                // Only the pointer is cleared. Keeping it would make a later Follow call into a
                // deleted object.
                mAvatar = nullptr;
            }
            if (message->mSubject == mParent) {
                mParent = nullptr;
            }
            break;
        case GameObject_BallCarrierChanged: {
            const auto kind = static_cast<GameObjectBallCarrierStateMessage*>(message)->GetValue();
            const GameObject* avatar = FILE_LOCAL::PlayerAvatar();
            const GameObject* vehicle = avatar != nullptr ? avatar->GetParent() : nullptr;
            // The message gives only the kind of ball, so whether the vehicle has it now is asked
            // of the vehicle itself. Changes of other balls are ignored.
            if (kind == static_cast<uint32_t>(kRabbitBallType) && FILE_LOCAL::IsVehicle(vehicle)) {
                ApplyInVehicle(vehicle->HasCarriedBall());
            }
            break;
        }
        case GameObject_ParentChanged: {
            if (message->mSubject != mAvatar) {
                break;
            }
            GameObject* parent = static_cast<GameObjectParentChangedMessage*>(message)->mNewParent;
            if (FILE_LOCAL::IsVehicle(parent)) {
                FollowParent(parent);
                // The vehicle may hold the rabbit before the player boards, and then no carrier
                // change follows, so its present ball is checked at once.
                ApplyInVehicle(parent->GetCarriedBallType() == kRabbitBallType);
            } else {
                // On foot, or under a parent that is no vehicle, there is no carrier change to
                // watch and the rabbit cannot be riding along.
                FollowParent(nullptr);
                ApplyInVehicle(false);
            }
            break;
        }
        default:
            break;
    }
}

void HUDRabbit::ApplyInVehicle(bool inVehicle) {
    // Without a change the waypoint is not touched.
    if (inVehicle == mRabbitInPlayerVehicle) {
        return;
    }
    mRabbitInPlayerVehicle = inVehicle;
    // Only the waypoint is renewed at once; the distance text and arrows follow with the next call
    // of UpdateCarrierInfo.
    PlaceWaypoint();
}
