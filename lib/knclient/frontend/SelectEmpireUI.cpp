/*
 * Lets the player pick one of three empires, indexed 0 to 2 with kNone (3) for no choice, from
 * logos that turn on a ring of 177 positions. OnShow reads the incentives, works out the locked
 * empires, then orders the logos by both, so these steps must keep their order. A logo press goes
 * to ChooseLogo, which selects at once and sets a direction and target; Update then calls
 * RotateStep until the target is reached, with the logo and arrow buttons disabled meanwhile. GoOn
 * hands the selected empire to character creation.
 */
#include "knclient/frontend/SelectEmpireUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/text/TextConversion.h"
#include "knclient/frontend/FrontEndServices.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/registry/EmpireNames.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "ui/UIManager.h"
#include "ui/UIMessage.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIProgressbar.h"
#include "ui/widgets/UIScrollbar.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// The arrays here share the empire index with the member arrays, so entry i of each must belong to
// the same empire. The codes serve both as widget names under "Logos." and as string table keys.
constexpr const char* kCodes[] = {"AU", "OL", "ZU"};
constexpr const char* kIncentiveTexts[] = {"EmpireIncentives.XP_AU", "EmpireIncentives.XP_OL",
                                           "EmpireIncentives.XP_ZU"};
constexpr const char* kIncentiveButtons[] = {
    "EmpireIncentives.TRIncentive", "EmpireIncentives.NCINcentive", "EmpireIncentives.VSIncentive"};
constexpr const char* kIncentiveBars[] = {
    "EmpireIncentives.TRProgress", "EmpireIncentives.NCProgress", "EmpireIncentives.VSProgress"};

// The fixed entries the carousel passes through; 176 is 0 again.
struct Knot {
    int32_t position;
    float x, y, side;
};
// Positions must start at 0 and rise, because the table is filled from each knot up to the next.
constexpr Knot kKnots[] = {{0, 171, 175, 288}, {29, 19, 73, 246},   {59, 86, 37, 200},
                           {88, 225, 11, 181}, {118, 346, 37, 200}, {147, 363, 86, 252}};
constexpr int32_t kKnotCount = 6;
// Has to be kPositions - 1, so that the copy of entry 0 lands in the last slot of the table.
constexpr int32_t kPeriod = 176;

// Catmull-Rom between b and c with their outer neighbours a and d: passes
// through every knot with a smooth turn at each.
float Spline(float a, float b, float c, float d, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * (2.0f * b + (c - a) * t + (2.0f * a - 5.0f * b + 4.0f * c - d) * t2 +
                   (3.0f * b - a - 3.0f * c + d) * t3);
}

// The spline can swing out past its knots, so its rounded value is held in range. At position 132,
// t is 14/29 and x comes to about 374, beyond both knots (346 and 363); the limit makes it 365.
int32_t Clamped(float value, int32_t low, int32_t high) {
    return std::clamp(static_cast<int32_t>(std::lround(value)), low, high);
}

std::u16string Localized(StringTable& strings, const std::string& key) {
    std::u16string text;
    strings.CopyString(key.c_str(), text);
    return text;
}

}  // namespace FILE_LOCAL
}  // namespace

const std::array<SelectEmpireUI::CarouselEntry, SelectEmpireUI::kPositions>&
SelectEmpireUI::Carousel() {
    static const std::array<CarouselEntry, kPositions> table = [] {
        using FILE_LOCAL::kKnotCount;
        using FILE_LOCAL::kKnots;
        std::array<CarouselEntry, kPositions> out{};
        for (int32_t i = 0; i < kKnotCount; ++i) {
            // Neighbours wrap round the six knots: for i = 0 the one before is knot 5, and for i =
            // 5 the next two are knots 0 and 1.
            const FILE_LOCAL::Knot& a = kKnots[(i + kKnotCount - 1) % kKnotCount];
            const FILE_LOCAL::Knot& b = kKnots[i];
            const FILE_LOCAL::Knot& c = kKnots[(i + 1) % kKnotCount];
            const FILE_LOCAL::Knot& d = kKnots[(i + 2) % kKnotCount];
            // The last stretch leads back to knot 0, whose position 0 would leave the loop empty;
            // ending at 176 fills 147 to 175.
            const int32_t end = i + 1 < kKnotCount ? c.position : FILE_LOCAL::kPeriod;
            for (int32_t p = b.position; p < end; ++p) {
                const float t =
                    static_cast<float>(p - b.position) / static_cast<float>(end - b.position);
                // Within the screen's bounds of the carousel; the knots
                // themselves lie inside.
                out[static_cast<size_t>(p)] = {
                    FILE_LOCAL::Clamped(FILE_LOCAL::Spline(a.x, b.x, c.x, d.x, t), 15, 365),
                    FILE_LOCAL::Clamped(FILE_LOCAL::Spline(a.y, b.y, c.y, d.y, t), 10, 177),
                    FILE_LOCAL::Clamped(FILE_LOCAL::Spline(a.side, b.side, c.side, d.side, t), 180,
                                        288)};
            }
        }
        out[FILE_LOCAL::kPeriod] = out[0];
        return out;
    }();
    return table;
}

SelectEmpireUI::SelectEmpireUI(KorvaneUI& ui, FrontEndServices& services)
    : mUI(ui), mServices(services) {}

SelectEmpireUI::~SelectEmpireUI() {
    // Still observing when no OnHide has undone the last registration; the manager would be left
    // with a pointer to a destroyed object.
    if (mObserving) {
        if (GameObjectManager* objects = mServices.GetObjectManager()) {
            objects->RemoveCodeObserver(this, kIncentivesCode);
        }
    }
    Unhook();
}

void SelectEmpireUI::Unhook() {
    mHooks.Release();
    mBoundPage = nullptr;
    mNext = mBack = mHelp = mOptions = mClose = mHeading = nullptr;
    mRotateLeft = mRotateRight = nullptr;
    mDescription = nullptr;
    mScrollbar = nullptr;
    mLogoPages.fill(nullptr);
    mLogoButtons.fill(nullptr);
    mLogos.fill(nullptr);
    mGlows.fill(nullptr);
    mIncentiveTexts.fill(nullptr);
    mIncentiveButtons.fill(nullptr);
    mIncentiveBars.fill(nullptr);
}

void SelectEmpireUI::AttachPage(UIPage* page) {
    Unhook();
    KNUIModule::AttachPage(page);
    mBoundPage = page;
    if (page == nullptr) {
        return;
    }
    mHooks.Hook(page);
    mNext = mHooks.Take<UIButton>(page, "FrontendBasic.NextButton", UITypeId::Button);
    mBack = mHooks.Take<UIButton>(page, "FrontendBasic.BackButton", UITypeId::Button);
    mHelp = mHooks.Take<UIButton>(page, "FrontendBasic.HelpButton", UITypeId::Button);
    mOptions = mHooks.Take<UIButton>(page, "FrontendBasic.OptionsButton", UITypeId::Button);
    mClose = mHooks.Take<UIButton>(page, "FrontendBasic.CloseButton", UITypeId::Button);
    mDescription = ScreenHooks::Find<UIText>(page, "EmpireDescription.EmpireText", UITypeId::Text);
    mScrollbar =
        ScreenHooks::Find<UIScrollbar>(page, "EmpireDescription.Scrollbar", UITypeId::Scrollbar);
    mHeading = ScreenHooks::Find<UIButton>(page, "EmpireDescription.Heading", UITypeId::Button);
    for (size_t i = 0; i < 3; ++i) {
        const std::string logo = std::string("Logos.") + FILE_LOCAL::kCodes[i];
        mLogoPages[i] = ScreenHooks::Find<UIWidget>(page, logo.c_str(), UITypeId::Widget);
        mLogoButtons[i] = mHooks.Take<UIButton>(page, (logo + ".Button").c_str(), UITypeId::Button);
        mLogos[i] = ScreenHooks::Find<UIImage>(page, (logo + ".Logo").c_str(), UITypeId::Image);
        mGlows[i] = ScreenHooks::Find<UIImage>(page, (logo + ".Glow").c_str(), UITypeId::Image);
        mIncentiveTexts[i] =
            ScreenHooks::Find<UIText>(page, FILE_LOCAL::kIncentiveTexts[i], UITypeId::Text);
        mIncentiveButtons[i] =
            ScreenHooks::Find<UIButton>(page, FILE_LOCAL::kIncentiveButtons[i], UITypeId::Button);
        mIncentiveBars[i] = ScreenHooks::Find<UIProgressbar>(page, FILE_LOCAL::kIncentiveBars[i],
                                                             UITypeId::Progressbar);
    }
    mRotateLeft = mHooks.Take<UIButton>(page, "RotateLeft", UITypeId::Button);
    mRotateRight = mHooks.Take<UIButton>(page, "RotateRight", UITypeId::Button);
    if (mHeading != nullptr) {
        mHeading->SetEnabled(false);
    }
    UpdateIncentives();
    SelectEmpire(kNone);
    // Runs the show work straight away, so the logos are placed and the locks known without
    // waiting for a show event. A later event repeats it.
    OnShow(page);
}

void SelectEmpireUI::DetachPage() {
    Unhook();
    mSelected = kNone;
    KNUIModule::DetachPage();
}

void SelectEmpireUI::SelectEmpire(int32_t empire) {
    mSelected = empire;
    if (mNext != nullptr) {
        // Reads mLocked, so the locks must be set before an empire is selected. A locked empire
        // can still be selected and read about, only not taken further.
        mNext->SetEnabled(empire != kNone && !IsLocked(empire));
    }
    for (int32_t i = 0; i < 3; ++i) {
        if (UIImage* logo = mLogos[static_cast<size_t>(i)]) {
            logo->SetVisible(i != empire);
        }
        if (UIImage* glow = mGlows[static_cast<size_t>(i)]) {
            glow->SetVisible(i == empire);
        }
    }
    // With none chosen the texts of "empire 4" say so.
    const int number = (empire >= 0 && empire < kNone ? empire : kNone) + 1;
    char key[40];
    if (mDescription != nullptr) {
        std::snprintf(key, sizeof key, "@Empire%dDescription", number);
        mDescription->SetText(FILE_LOCAL::Localized(mUI.Context().strings, key));
        mDescription->SetScrollLocation(UIPoint(0, 0));
        if (mScrollbar != nullptr) {
            mScrollbar->SetVisible(mDescription->GetScrollExtent().y > mDescription->GetHeight());
        }
    }
    if (mHeading != nullptr) {
        std::snprintf(key, sizeof key, "@Empire%d", number);
        mHeading->SetLocalText(FILE_LOCAL::Localized(mUI.Context().strings, key));
    }
}

void SelectEmpireUI::UpdateIncentives() {
    for (int32_t i = 0; i < 3; ++i) {
        const size_t at = static_cast<size_t>(i);
        const FrontEndServices::Incentive incentive = mServices.GetEmpireIncentive(i);
        if (UIButton* button = mIncentiveButtons[at]) {
            // Truncated, as the screen always showed them.
            const int experience = static_cast<int>(incentive.experience * 100.0f);
            // Both casts drop the fraction: 0.125 experience shows as +12%, and a health of 0.5
            // counts as none.
            const int health = static_cast<int>(incentive.health);
            char text[64];
            if (health != 0) {
                std::snprintf(text, sizeof text, "EXP %+d%%, HP %+d%%", experience, health);
                button->SetLocalText(ToWideString(text));
            } else if (experience != 0) {
                std::snprintf(text, sizeof text, "EXP %+d%%", experience);
                button->SetLocalText(ToWideString(text));
            } else {
                button->SetLocalText(
                    FILE_LOCAL::Localized(mUI.Context().strings, "@EmpireIncentives_None"));
            }
        }
        // The value used for ordering is taken only when both text and bar exist; otherwise the
        // former one stays, 0 at first. A progress of 0.25 gives the value 25, the text 25% and a
        // bar at 0.5.
        if (mIncentiveTexts[at] != nullptr && mIncentiveBars[at] != nullptr) {
            const int percent = static_cast<int>(incentive.progress * 100.0f);
            mIncentiveValues[at] = percent;
            // Half the progress fills the bar.
            mIncentiveBars[at]->SetProgress(static_cast<float>(percent) * 0.01f * 2.0f);
            mIncentiveTexts[at]->SetLocalText(ToWideString(std::to_string(percent) + "%"));
        }
    }
}

void SelectEmpireUI::OnShow(UIWidget* widget) {
    if (widget != mBoundPage || mBoundPage == nullptr) {
        return;
    }
    // Makes the next Update only note the time, so the step timer does not start from a stale
    // value.
    mFirstUpdate = true;
    UpdateIncentives();
    // OnShow can run again without an OnHide between, from AttachPage and then from the page's
    // event, so the flag keeps this from registering twice.
    if (!mObserving) {
        if (GameObjectManager* objects = mServices.GetObjectManager()) {
            mObserving = objects->AddCodeObserver(this, kIncentivesCode);
        }
    }
    mLocked.clear();
    std::array<std::u16string, 3> codes;
    for (int32_t i = 0; i < 3; ++i) {
        const size_t at = static_cast<size_t>(i);
        codes[at] = FILE_LOCAL::Localized(mUI.Context().strings, FILE_LOCAL::kCodes[at]);
        if (mLogoButtons[at] != nullptr) {
            mLogoButtons[at]->SetTooltip(u"@SelectEmpire" + codes[at] + u"Tooltip");
        }
    }
    const int32_t forced = mServices.GetForcedEmpire();
    const KorvaneUICharacterList* characters = mUI.GetCharacterList();
    for (int32_t i = 0; i < 3; ++i) {
        const size_t at = static_cast<size_t>(i);
        const char16_t* reason = nullptr;
        // A forced empire outranks the character list: with forced = 1, empires 0 and 2 are locked
        // and 1 stays open whatever the list says. Without a forced one and without a list,
        // nothing is locked.
        if (forced == kNone) {
            if (characters != nullptr && !characters->IsEmpireAllowed(i)) {
                reason = u"TooltipEmpireChangedRecently";
            }
        } else if (i != forced) {
            reason = u"TooltipTournamentForceEmpire";
        }
        if (reason != nullptr) {
            mLocked.insert(i);
            if (mLogoButtons[at] != nullptr) {
                mLogoButtons[at]->SetTooltip(u"@SelectEmpire" + codes[at] + reason);
            }
        }
    }
    SelectEmpire(kNone);
    OrderCarousel();
}

// Puts the lowest value in front at 0, the middle one at 59 and the highest at 118, and selects
// the front one. Values 40, 25 and 70 give positions 59, 0 and 118 with empire 1 selected. Called
// only from OnShow, so incentive changes that arrive later update the texts and bars but not the
// order.
void SelectEmpireUI::OrderCarousel() {
    std::array<int32_t, 3> value = mIncentiveValues;
    for (int32_t locked : mLocked) {
        // 100 sorts a locked empire behind those with lower progress. With all three locked the
        // values tie, empire 0 comes to the front and Next stays disabled.
        value[static_cast<size_t>(locked)] = kLockedValue;
    }
    const int32_t au = value[0];
    const int32_t ol = value[1];
    const int32_t zu = value[2];
    mDirection = 0;
    int32_t chosen = 0;
    if (au > ol && au > zu) {
        mPositions =
            ol < zu ? std::array<int32_t, 3>{118, 0, 59} : std::array<int32_t, 3>{118, 59, 0};
        chosen = ol < zu ? 1 : 2;
    } else if (au > ol) {
        mPositions = {59, 0, 118};
        chosen = 1;
    } else if (au > zu) {
        mPositions = {59, 118, 0};
        chosen = 2;
    } else {
        mPositions =
            ol < zu ? std::array<int32_t, 3>{0, 59, 118} : std::array<int32_t, 3>{0, 118, 59};
        chosen = 0;
    }
    SelectEmpire(chosen);
    // With mDirection at 0 this moves no position and only places the logo pages. The buttons are
    // enabled after it in case an earlier turn was cut short.
    RotateStep();
    SetButtonsEnabled(true);
}

void SelectEmpireUI::OnHide(UIWidget* widget) {
    if (widget != mBoundPage || mBoundPage == nullptr || !mObserving) {
        return;
    }
    if (GameObjectManager* objects = mServices.GetObjectManager()) {
        objects->RemoveCodeObserver(this, kIncentivesCode);
    }
    mObserving = false;
}

void SelectEmpireUI::NotifyObjectChanged(GameObjectMessage* message) {
    if (message != nullptr && message->mCode == kIncentivesCode) {
        UpdateIncentives();
    }
}

int32_t SelectEmpireUI::EmpireOfLogo(const UIWidget* widget) const {
    for (int32_t i = 0; i < 3; ++i) {
        if (widget != nullptr && widget == mLogoButtons[static_cast<size_t>(i)]) {
            return i;
        }
    }
    return kNone;
}

void SelectEmpireUI::OnHoverIn(UIWidget* widget) {
    const int32_t empire = EmpireOfLogo(widget);
    if (empire != kNone && mGlows[static_cast<size_t>(empire)] != nullptr) {
        mGlows[static_cast<size_t>(empire)]->SetVisible(true);
    }
}

void SelectEmpireUI::OnHoverOut(UIWidget* widget) {
    const int32_t empire = EmpireOfLogo(widget);
    if (empire != kNone && mGlows[static_cast<size_t>(empire)] != nullptr) {
        mGlows[static_cast<size_t>(empire)]->SetVisible(empire == mSelected);
    }
}

bool SelectEmpireUI::OnMessage(UIWidget* widget, const UIMessage& message) {
    const int32_t empire = EmpireOfLogo(widget);
    if (empire != kNone && message.kind == UIMessage::LeftDoubleClick) {
        SelectEmpire(empire);
        // SelectEmpire has just set Next for this empire, so its state tells whether going on is
        // allowed. Without a Next button GoOn makes the check itself.
        if (mNext == nullptr || mNext->IsEnabled()) {
            GoOn();
        }
    }
    return true;
}

void SelectEmpireUI::GoOn() {
    if (IsLocked(mSelected) || mSelected == kNone) {
        return;
    }
    mUI.ShowPage("CreateCharacter");
    if (KorvaneUICreateCharacter* creation = mUI.GetCreateCharacter()) {
        creation->SetEmpire(mSelected);
    }
}

// Presses the logo's button instead of turning the ring itself, so ChooseLogo stays the only place
// that starts a turn.
void SelectEmpireUI::PressLogoAt(int32_t position) {
    for (size_t i = 0; i < 3; ++i) {
        if (mPositions[i] == position && mLogoButtons[i] != nullptr) {
            mLogoButtons[i]->Press();
            return;
        }
    }
}

void SelectEmpireUI::ChooseLogo(int32_t empire) {
    if (empire == mSelected) {
        return;
    }
    SelectEmpire(empire);
    const int32_t position = mPositions[static_cast<size_t>(empire)];
    // A rear logo is 59 steps from the front, backwards from 59 or forwards from 118. The target
    // is where empire 0 will stand after those steps, as all three move together. With empire 0 at
    // 0 and the chosen logo at 59, 0 - 59 is below zero and the target is 118: one step wraps 0 to
    // 176 and 58 more reach it.
    if (position == kRearLeft) {
        mDirection = -1;
        mTarget = mPositions[0] - kRearLeft;
        if (mTarget < 0) {
            mTarget = kRearRight;
        }
    } else if (position == kRearRight) {
        mDirection = 1;
        mTarget = (mPositions[0] + kRearLeft) % kPositions;
    }
    if (mDirection != 0) {
        mFirstUpdate = false;
        SetButtonsEnabled(false);
    }
}

void SelectEmpireUI::OnButtonPressed(UIWidget* button) {
    if (button == nullptr) {
        return;
    }
    if (button == mNext) {
        GoOn();
    } else if (button == mBack) {
        const KorvaneUICharacterList* characters = mUI.GetCharacterList();
        if (characters != nullptr && characters->GetCharacterCount() != 0) {
            mUI.ShowPage("WorldCharacterManagement");
        } else if (UIManager* manager = UIManager::Find()) {
            manager->ExecuteScript(u"kncomm_disconnect", button);
        }
    } else if (button == mHelp) {
        mServices.ShowHelpTopic("FrontendEmpire");
    } else if (button == mOptions) {
        mUI.ShowOptions(KorvaneUI::kOptionsCurrentPage, true);
    } else if (button == mClose) {
        mUI.CheckQuit();
    } else if (button == mRotateLeft) {
        // Left brings the rear right logo to the front: it moves with direction 1, from 118 up
        // through 176 to 0.
        PressLogoAt(kRearRight);
    } else if (button == mRotateRight) {
        PressLogoAt(kRearLeft);
    } else if (const int32_t empire = EmpireOfLogo(button); empire != kNone) {
        ChooseLogo(empire);
    }
}

void SelectEmpireUI::Update(uint32_t milliseconds) {
    if (mBoundPage == nullptr || !mBoundPage->IsVisible()) {
        return;
    }
    if (mFirstUpdate) {
        mFirstUpdate = false;
        mLastStep = milliseconds;
        return;
    }
    // The argument is compared as a running time, not a frame length. At most one step is made per
    // call, so a late frame slows the turn rather than making it jump; 59 steps of at least 17 ms
    // take about a second or more.
    if (mDirection != 0 && milliseconds > mLastStep + kStep) {
        RotateStep();
        mLastStep = milliseconds;
    }
}

void SelectEmpireUI::RotateStep() {
    const std::array<CarouselEntry, kPositions>& table = Carousel();
    for (size_t i = 0; i < 3; ++i) {
        int32_t& position = mPositions[i];
        position += mDirection;
        // All 177 positions are counted, though 176 and 0 are the same place, which keeps the
        // logos 59 apart: one step back from 0, 59 and 118 gives 176, 58 and 117.
        if (position < 0) {
            position = kPositions - 1;
        } else if (position >= kPositions) {
            position = 0;
        }
        if (UIWidget* page = mLogoPages[i]) {
            const CarouselEntry& entry = table[static_cast<size_t>(position)];
            page->SetSize(UIPoint(entry.side, entry.side));
            page->SetLocation(UIPoint(entry.x, entry.y));
        }
    }
    if (mDirection != 0 && mPositions[0] == mTarget) {
        mDirection = 0;
        SetButtonsEnabled(true);
    }
}

// Logos and arrows are switched together, as a logo press during a turn would select another
// empire while its logo is at neither 59 nor 118, leaving the ring on its old course.
void SelectEmpireUI::SetButtonsEnabled(bool on) {
    for (UIButton* button : mLogoButtons) {
        if (button != nullptr) {
            button->SetEnabled(on);
        }
    }
    for (UIButton* button : {mRotateLeft, mRotateRight}) {
        if (button != nullptr) {
            button->SetEnabled(on);
        }
    }
}
