/*
 * Shows how long a carried flag or module has left. Messages from the object manager and from the
 * followed avatar lead either to ShowHeldObject, which picks icon, tints and expiry by the ball's
 * class, or to Hide. A one-shot timed event then drives the countdown: each firing runs Tick,
 * which draws what Compute derives from the expiry and the clock, and schedules the next. The last
 * minutes and seconds drawn are kept between ticks, because the warning sound depends on seeing
 * them drop.
 */
#include "knclient/hud/status/HUDHeldTimedObject.h"

#include <cstdio>

#include "core/text/StringRef.h"
#include "core/text/Utf8.h"
#include "knclient/game/links/GameWorldHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/hud/views/HUDView.h"
#include "knclient/sound/SoundSystem.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Ball.h"
#include "knobjects/shared/buildings/CaptureFlag.h"
#include "knobjects/shared/buildings/zure/ZureModule.h"
#include "knobjects/shared/buildings/zure/ZureModuleTypes.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// Heard through the object manager, not on one object, so a module code may concern a module the
// avatar does not carry. The handler therefore looks at the avatar's own ball again each time.
constexpr uint32_t kCodeWide[] = {Game_PlayerAvatarChanged, ZureModule_RespawnTimerStarted,
                                  ZureModule_StateChanged};
constexpr int32_t kTickEventId = 0;
// From ten hours up, Compute leaves the countdown text empty; the icon is still tinted.
constexpr int32_t kNoTextMinutes = 600;
const UIColor kWhite(255, 255, 255, 255);
const UIColor kRed(255, 0, 0, 255);

std::u16string Widen(const char* text) {
    std::u16string out;
    for (; *text != '\0'; ++text) {
        // Going through unsigned char keeps a byte above 0x7F from being sign-extended into a
        // 0xFFxx unit.
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*text)));
    }
    return out;
}

// A ball type the window counts down: flags, monolith units and modules.
bool IsTimedBall(const GameObject* avatar) {
    // The class check has to come before the cast to Avatar below.
    if (avatar == nullptr || !avatar->IsKindOf(ObjectClassId::Avatar)) {
        return false;
    }
    const int32_t type = avatar->GetCarriedBallType();
    return static_cast<const Avatar*>(avatar)->GetCarriedBall() != nullptr && type >= 1 &&
           type <= 3;
}

// The 0xRRGGBB colour with an alpha of 0: the toolkit tints by red, green
// and blue alone.
UIColor FromRgb(uint32_t rgb) {
    // Each cast keeps the low byte of the shifted value: 0xF5CA00 gives red 245, green 202 and
    // blue 0.
    return UIColor(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                   static_cast<uint8_t>(rgb), 0);
}

}  // namespace FILE_LOCAL
}  // namespace

HUDHeldTimedObject::~HUDHeldTimedObject() {
    // The qualified call makes plain that no override runs from a destructor. DetachWidget returns
    // early when no page is attached, so the tick and the avatar are released here as well; both
    // calls do nothing the second time.
    HUDHeldTimedObject::DetachWidget();
    CancelTick();
    Unfollow();
}

HUDHeldTimedObject::HUDHeldTimedObject(const ClientContext& context) : mContext(context) {}

bool HUDHeldTimedObject::AttachWidget(UIWidget* widget) {
    if (widget == nullptr) {
        return true;
    }
    if (!HUDWindow::AttachWidget(widget)) {
        return false;
    }
    mPage = widget;
    // The type id given to each lookup is what the cast relies on. A child that is not found stays
    // null, and the users of these pointers test for that.
    mCountdownText =
        static_cast<UIText*>(widget->GetObjectFromPathTyped("CountdownText", UITypeId::Text));
    mDestinationText =
        static_cast<UIText*>(widget->GetObjectFromPathTyped("DestinationText", UITypeId::Text));
    mFlagIcon = static_cast<UIImage*>(widget->GetObjectFromPathTyped("Flag", UITypeId::Image));
    for (UIText* text : {mCountdownText, mDestinationText}) {
        if (text != nullptr) {
            text->SetLocalText(std::u16string());
        }
    }
    if (mFlagIcon != nullptr) {
        mFlagIcon->SetColor(FILE_LOCAL::kWhite);
    }
    // Subscribed only after the children are bound, so a message that shows the window finds its
    // texts and icon.
    Subscribe(true);
    (void)LoadLayout();
    return true;
}

void HUDHeldTimedObject::DetachWidget() {
    // Makes a second detach harmless. The base detaches last, so the layout is saved while the
    // page is still attached.
    if (GetWidget() == nullptr) {
        return;
    }
    (void)SaveLayout();
    Subscribe(false);
    mPage = nullptr;
    mCountdownText = mDestinationText = nullptr;
    mFlagIcon = nullptr;
    CancelTick();
    Unfollow();
    HUDWindow::DetachWidget();
}

void HUDHeldTimedObject::Subscribe(bool on) {
    GameObjectManager* objects = HUDView::SessionObjects();
    // Comparing with mSubscribed keeps a repeated call from registering the codes twice. With no
    // object manager the flag stays as it was, so a later attach can still subscribe.
    if (objects == nullptr || on == mSubscribed) {
        return;
    }
    for (const uint32_t code : FILE_LOCAL::kCodeWide) {
        if (on) {
            (void)objects->AddCodeObserver(this, code);
        } else {
            objects->RemoveCodeObserver(this, code);
        }
    }
    mSubscribed = on;
}

void HUDHeldTimedObject::Follow(GameObject* avatar) {
    // Letting go first means that following the same avatar again does not leave two
    // registrations. A null or non-avatar subject ends with nobody followed.
    Unfollow();
    if (avatar == nullptr || !avatar->IsKindOf(ObjectClassId::Avatar)) {
        return;
    }
    mAvatar = avatar;
    (void)mAvatar->AddObserver(this, GameObject_BallCarrierChanged);
    (void)mAvatar->AddObserver(this, GameObject_Deleting);
}

void HUDHeldTimedObject::Unfollow() {
    if (mAvatar != nullptr) {
        mAvatar->RemoveObserver(this, GameObject_BallCarrierChanged);
        mAvatar->RemoveObserver(this, GameObject_Deleting);
    }
    mAvatar = nullptr;
}

void HUDHeldTimedObject::Hide() {
    CancelTick();
    // With both at zero the first tick of the next object cannot sound a warning, since Compute
    // asks for a previous value greater than the current one.
    mLastMinutes = 0;
    mLastSeconds = 0;
    (void)SetVisible(false);
}

void HUDHeldTimedObject::NotifyObjectChanged(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    switch (message->mCode) {
        case Game_PlayerAvatarChanged:
            // The avatar is switched first and the case then falls through, so what the new avatar
            // already carries is shown at once.
            Follow(message->mSubject);
            [[fallthrough]];
        case GameObject_BallCarrierChanged:
        case ZureModule_RespawnTimerStarted:
        case ZureModule_StateChanged:
            if (FILE_LOCAL::IsTimedBall(mAvatar)) {
                ShowHeldObject();
            } else {
                Hide();
            }
            break;
        case GameObject_Deleting:
            if (message->mSubject == mAvatar) {
                // Going away: its observer lists go with it.
                mAvatar = nullptr;
                Hide();
            }
            break;
        default:
            break;
    }
}

void HUDHeldTimedObject::ShowHeldObject() {
    GameObject* ball =
        mAvatar != nullptr ? static_cast<Avatar*>(mAvatar)->GetCarriedBall() : nullptr;
    HUD* hud = GameHudOf(GetHUD());
    OverheadMapUI* map = hud != nullptr ? hud->GetOverheadMap() : nullptr;
    Tints tints;
    std::u16string destination;
    const UIImageStyle* icon = nullptr;
    if (ball != nullptr && ball->IsKindOf(ObjectClassId::CaptureFlag)) {
        const auto* flag = static_cast<const Ball*>(ball);
        if (map != nullptr) {
            icon = map->GetImage(MapImagePage::kMisc, "CaptureFlag");
        }
        SessionFace* game = HUDSession();
        GameWorldHost* world = game != nullptr ? game->GetWorldHost() : nullptr;
        // Without a world host or a target building the destination stays empty and the countdown
        // still runs.
        if (world != nullptr && flag->GetBallTarget() != nullptr) {
            const std::string name =
                world->GetBuildingName(game->GetZone(), *flag->GetBallTarget());
            destination = Utf8ToWide(name);
        }
        // A flag keeps the default tints: white, red when urgent and yellow as a warning.
        ShowCountdownOf(true, flag->GetExpiryTime(), tints, icon, destination);
        return;
    }
    if (ball != nullptr && ball->IsKindOf(ObjectClassId::ZureModule)) {
        const auto* module = static_cast<const ZureModule*>(ball);
        const auto type = static_cast<uint32_t>(module->GetModuleType());
        if (map != nullptr) {
            icon = map->GetImage(MapImagePage::kMisc, "ZureModule");
        }
        // A module's normal tint is the colour of its type. All three tints carry alpha 0, as
        // FromRgb does.
        tints.normal = FILE_LOCAL::FromRgb(ZureModuleTypeColor(type));
        tints.urgent = UIColor(255, 0, 0, 0);
        tints.warning = UIColor(245, 202, 0, 0);
        destination = mContext.strings.GetString(ZureModuleTypeTextKey(type, module->GetFlag4()));
        ShowCountdownOf(false, module->GetTimerEnd(), tints, icon, destination);
        return;
    }
    // Another ball: shown without a countdown.
    mIsCaptureFlag = false;
    mTints = tints;
    if (mCountdownText != nullptr) {
        mCountdownText->SetLocalText(std::u16string());
    }
    if (mDestinationText != nullptr) {
        mDestinationText->SetLocalText(std::u16string());
    }
    if (mFlagIcon != nullptr) {
        mFlagIcon->SetStyle(nullptr);
        mFlagIcon->SetColor(mTints.normal);
    }
    (void)SetVisible(true);
}

void HUDHeldTimedObject::ShowCountdownOf(bool captureFlag, uint32_t expiry, const Tints& tints,
                                         const UIImageStyle* icon,
                                         const std::u16string& destination) {
    mIsCaptureFlag = captureFlag;
    mExpiryTime = expiry;
    mTints = tints;
    // A running tick is kept, as a second one would start a parallel chain. It picks up the new
    // object by itself, because Tick reads the members set just above.
    if (mTickEvent == nullptr) {
        ScheduleTick();
    }
    if (mCountdownText != nullptr) {
        // Blank until the next tick, so the previous object's time is not shown beside the new
        // destination.
        mCountdownText->SetLocalText(std::u16string());
    }
    if (mDestinationText != nullptr) {
        mDestinationText->SetLocalText(destination);
    }
    if (mFlagIcon != nullptr) {
        // The markup's own picture stays when the map has none to give.
        if (icon != nullptr) {
            mFlagIcon->SetStyle(const_cast<UIImageStyle*>(icon));
        }
        mFlagIcon->SetColor(mTints.normal);
    }
    (void)SetVisible(true);
}

HUDHeldTimedObject::Countdown HUDHeldTimedObject::Compute(bool captureFlag, uint32_t expiry,
                                                          uint32_t now, const Tints& tints,
                                                          int32_t lastMinutes,
                                                          int32_t lastSeconds) {
    Countdown out;
    // The unsigned difference read as signed survives a wrap of the clock: expiry 1000 and now
    // 4294967196 give 1100 ms left. The 64-bit type lets even the lowest 32-bit value be negated
    // below.
    int64_t remaining = static_cast<int32_t>(expiry - now);
    const bool overdue = remaining < 0;
    if (overdue) {
        remaining = -remaining;
    }
    // For 125430 ms left this gives 2 minutes, 5 seconds and 4 tenths, drawn as "2:05.4".
    const auto minutes = static_cast<int32_t>(remaining / 60000);
    const auto seconds = static_cast<int32_t>(remaining % 60000 / 1000);
    const auto tenths = static_cast<int32_t>(remaining % 1000 / 100);
    out.minutes = minutes;
    out.seconds = seconds;
    if (overdue) {
        // Past the expiry the icon blinks, urgent in the first half of each second and normal in
        // the other.
        out.iconTint = tenths < 5 ? tints.urgent : tints.normal;
    } else if (minutes >= 2) {
        out.iconTint = tints.normal;
    } else if (minutes == 1 || seconds >= 30) {
        // From 30 seconds up to two minutes it flashes briefly: 45.1 seconds left takes the
        // warning tint, 45.6 the normal one.
        out.iconTint = tenths < 2 ? tints.warning : tints.normal;
    } else {
        out.iconTint = tenths < 5 ? tints.urgent : tints.normal;
    }
    if (captureFlag) {
        // Sounds once as the time drops below ten, five or two minutes: a tick at 5:00.0 followed
        // by one at 4:59.9 warns, and the next at 4:59.8 does not, since the minutes are then
        // equal.
        if (minutes == 9 || minutes == 4 || minutes == 1) {
            out.warning = lastMinutes > minutes;
        } else if (minutes == 0) {
            // Sounds on dropping below one minute, then at every new second seen under 30.
            out.warning = lastMinutes > 0 || (seconds < 30 && lastSeconds > seconds);
        }
    }
    if (minutes < FILE_LOCAL::kNoTextMinutes) {
        if (!overdue) {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%d:%02d.%d", minutes, seconds, tenths);
            out.text = FILE_LOCAL::Widen(buffer);
        } else {
            out.textTinted = true;
            out.textTint = FILE_LOCAL::kRed;
            // The red zeros are blank for the first two tenths of each second and drawn for the
            // other eight.
            out.textShown = tenths >= 2;
            out.text = out.textShown ? u"00:00.0" : u"";
        }
    }
    return out;
}

bool HUDHeldTimedObject::Tick(uint32_t now) {
    if (mCountdownText == nullptr) {
        return false;
    }
    // A flag past its expiry has nothing left to count.
    if (mIsCaptureFlag && now >= mExpiryTime) {
        mCountdownText->SetLocalText(std::u16string());
        if (mFlagIcon != nullptr) {
            mFlagIcon->SetColor(mTints.normal);
        }
        return true;
    }
    // The previous tick's values go in before the lines below overwrite them; the other order
    // would silence every warning.
    const Countdown step =
        Compute(mIsCaptureFlag, mExpiryTime, now, mTints, mLastMinutes, mLastSeconds);
    mLastMinutes = step.minutes;
    mLastSeconds = step.seconds;
    // A timer restarted after running out is drawn white again.
    mCountdownText->SetTextColor(step.textTinted ? step.textTint : FILE_LOCAL::kWhite);
    mCountdownText->SetLocalText(step.text);
    if (mFlagIcon != nullptr) {
        mFlagIcon->SetColor(step.iconTint);
    }
    if (step.warning) {
        (void)SoundSystem::GetInstance().PlaySound(InternName(kWarningSound), 1);
    }
    return true;
}

bool HUDHeldTimedObject::OnTimedEvent(uint32_t now, TimedEvent* event) {
    (void)event;
    // This event has fired. If ScheduleTick finds no event manager, the pointer stays null and
    // IsTicking reports false.
    mTickEvent = nullptr;
    (void)Tick(now);
    // Rearmed whatever Tick returned, so an expired flag keeps ticking until CancelTick, and a new
    // expiry is picked up without a restart.
    ScheduleTick();
    return true;
}

void HUDHeldTimedObject::ScheduleTick() {
    SessionFace* game = HUDSession();
    TimedEventManager* events = game != nullptr ? game->GetTimedEvents() : nullptr;
    // Nothing is scheduled without a session, but mTickEvent stays null, so the next
    // ShowCountdownOf tries again.
    if (events == nullptr) {
        return;
    }
    // Remembered so that CancelTick removes the event from the manager that issued it, even if the
    // session has changed since.
    mEvents = events;
    mTickEvent = events->AddTimedEvent(FILE_LOCAL::kTickEventId, kTickMilliseconds, 0, 0, 0, this);
}

void HUDHeldTimedObject::CancelTick() {
    if (mTickEvent != nullptr && mEvents != nullptr) {
        mEvents->RemoveTimedEvent(mTickEvent, this);
    }
    mTickEvent = nullptr;
}
