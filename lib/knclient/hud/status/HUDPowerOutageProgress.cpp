/*
 * Keeps a small state for each empire and draws it into a compact and a full layout of the same
 * window. The setters only store a value and restart a timer; when it fires, OnTimedEvent calls
 * Refresh, which redraws everything from the stored states. AttachWidget must have run for
 * anything to be drawn, since it collects the widgets and the original sizes that Refresh scales
 * from. The number of pips found in the full layout also decides how many steps count as complete.
 */
#include "knclient/hud/status/HUDPowerOutageProgress.h"

#include <algorithm>
#include <cstdio>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "core/files/IniFile.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/HUDSizeLayouts.h"
#include "knclient/ui/StringTable.h"
#include "ui/UITypeIds.h"
#include "ui/UIWidgetListening.h"
#include "ui/styles/UIImageStyle.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

constexpr const char* kDoneKey = "@PowerOutageProgressDone";
constexpr const char* kIconFolder = "/ItemIcons1GridHigh.";
// The position is the empire's index, used both for widget paths and for icon names, so the order
// must match the numbers passed to the setters.
constexpr const char* kEmpireCodes[HUDPowerOutageProgress::kEmpireCount] = {"AU", "OL", "ZU"};
// The largest count of pips looked for: a page cannot hold more.
constexpr int32_t kMaxPips = 256;

std::u16string Widen(const char* text) {
    std::u16string out;
    for (const char* c = text; *c != '\0'; ++c) {
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
    }
    return out;
}

template <class T>
T* Find(UIWidget* page, const std::string& path, int32_t type) {
    // The cast is unchecked: the type id passed in has to belong to T or to a class derived from
    // it.
    return page != nullptr ? static_cast<T*>(page->GetObjectFromPathTyped(path, type)) : nullptr;
}

void Show(UIWidget* widget, bool shown) {
    if (widget != nullptr) {
        widget->SetVisible(shown);
    }
}

}  // namespace FILE_LOCAL
}  // namespace

HUDPowerOutageProgress::HUDPowerOutageProgress(const ClientContext& context) : mContext(context) {}

HUDPowerOutageProgress::~HUDPowerOutageProgress() {
    // The timed event holds this object as its callback, so it has to be gone before the object
    // is.
    CancelRefresh();
    if (GetWidget() != nullptr) {
        DetachWidget();
    }
}

// ---------------------------------------------------------------- widgets

bool HUDPowerOutageProgress::AttachWidget(UIWidget* widget) {
    if (!HUDWindow::AttachWidget(widget)) {
        return false;
    }
    using FILE_LOCAL::Find;
    mPage = widget;
    mToggleSize = Find<UICheckbox>(widget, "ToggleSize", UITypeId::Checkbox);
    SetWidgetListening(mToggleSize, this, true);
    mCompactPage = Find<UIWidget>(widget, "Mini", UITypeId::Page);
    for (int32_t empire = 0; empire < kEmpireCount; ++empire) {
        FindEmpire(widget, std::string("Mini.") + FILE_LOCAL::kEmpireCodes[empire],
                   mCompact[static_cast<size_t>(empire)]);
    }
    mFullPage = Find<UIWidget>(widget, "Full", UITypeId::Page);
    for (int32_t empire = 0; empire < kEmpireCount; ++empire) {
        const auto index = static_cast<size_t>(empire);
        const std::string prefix = std::string("Full.") + FILE_LOCAL::kEmpireCodes[empire];
        FindEmpire(widget, prefix, mFull[index]);
        mBars[index] = Find<UIWidget>(widget, prefix + ".Progress", UITypeId::Page);
        if (mBars[index] != nullptr) {
            // Height and top are taken before any refresh has resized the bar; Refresh computes
            // from these, never from the bar's current height, so repeated refreshes do not shrink
            // it further.
            mBarHeights[index] = mBars[index]->GetHeight();
            mBarTops[index] = mBars[index]->GetLocation().y;
        }
        mPips[index].clear();
        for (int32_t n = 0; n < FILE_LOCAL::kMaxPips; ++n) {
            char path[96];
            std::snprintf(path, sizeof path, "%s.Pips.Pip%d.Pip", prefix.c_str(), n);
            auto* pip = Find<UIWidget>(widget, path, UITypeId::Page);
            // The search ends at the first missing number: with Pip0, Pip1 and Pip3 in the markup,
            // two pips are found and two completed steps mean done.
            if (pip == nullptr) {
                break;
            }
            pip->SetVisible(false);
            mPips[index].push_back(pip);
        }
    }
    (void)LoadLayout();
    // Hidden whatever the layout loaded; Refresh shows the window once it finds an empire under
    // way.
    widget->SetVisible(false);
    return true;
}

void HUDPowerOutageProgress::FindEmpire(UIWidget* page, const std::string& prefix,
                                        EmpireWidgets& widgets) {
    using FILE_LOCAL::Find;
    widgets.icon = Find<UIImage>(page, prefix + ".Vehicle", UITypeId::Image);
    if (widgets.icon != nullptr) {
        widgets.icon->SetVisible(false);
        // The icon's size and place in the markup become the box that FitStyle fits every later
        // style into. Reading them back from the icon after a refresh would give the fitted size
        // instead.
        widgets.iconSize = widgets.icon->GetSize();
        widgets.iconLocation = widgets.icon->GetLocation();
    }
    widgets.done = Find<UIImage>(page, prefix + ".EmpireDone", UITypeId::Image);
    FILE_LOCAL::Show(widgets.done, false);
    widgets.text = Find<UIText>(page, prefix + ".Text", UITypeId::Text);
    if (widgets.text != nullptr) {
        widgets.text->SetLocalText(u"");
    }
}

void HUDPowerOutageProgress::DetachWidget() {
    HUDWindow::DetachWidget();
    // Listening ends while the pointer is still known, before it is cleared. The states in mStates
    // are left alone, so a refresh after the next attach draws the last values received.
    SetWidgetListening(mToggleSize, this, false);
    mToggleSize = nullptr;
    mPage = mCompactPage = mFullPage = nullptr;
    mCompact = {};
    mFull = {};
    mBars = {};
    for (auto& pips : mPips) {
        pips.clear();
    }
}

// ---------------------------------------------------------------- layout

void HUDPowerOutageProgress::ShowLayout(bool full) {
    HUDSizeLayouts::Show(mPage, mFullPage, mCompactPage, full);
}

bool HUDPowerOutageProgress::LoadWindowSettings(const char* section, const IniFile& file) {
    HUDSizeLayouts::Load(section, file, mToggleSize, mPage, mFullPage, mCompactPage);
    return true;
}

bool HUDPowerOutageProgress::SaveWindowSettings(const char* section, const IniFile& file) {
    HUDSizeLayouts::Save(section, file, mToggleSize);
    return true;
}

void HUDPowerOutageProgress::OnCheckboxPressed(UIWidget* checkbox) {
    // The null test matters when the markup has no toggle: mToggleSize is then null too, and a
    // null argument would pass as a match.
    if (checkbox == nullptr || checkbox != mToggleSize) {
        return;
    }
    const bool full = HUDSizeLayouts::IsFull(mToggleSize);
    ShowLayout(full);
    if (full) {
        ApplyPlacement();
    }
    if (!IsPersistent()) {
        SetPersistent(true);
    }
}

// ---------------------------------------------------------------- the states

bool HUDPowerOutageProgress::Accepts(int32_t empire) {
    if (empire >= 0 && empire < kEmpireCount) {
        return true;
    }
    // One flag serves the whole window, so after a warning for empire 3 a later update for empire
    // 7 is refused silently.
    if (!mLoggedBadEmpire) {
        klog::Warning("HUDPowerOutageProgress", "Accepts",
                      "an update for empire %d is ignored: only empires 0 to 2 have a state",
                      empire);
        mLoggedBadEmpire = true;
    }
    return false;
}

bool HUDPowerOutageProgress::SetCompletedSteps(int32_t empire, int32_t value) {
    if (!Accepts(empire)) {
        return false;
    }
    // Stored as given, without a range check; Refresh copes with a count above the number of pips
    // by treating it as done.
    mStates[static_cast<size_t>(empire)].completedSteps = value;
    ScheduleRefresh();
    return true;
}

bool HUDPowerOutageProgress::SetStepProgress(int32_t empire, int32_t value) {
    if (!Accepts(empire)) {
        return false;
    }
    mStates[static_cast<size_t>(empire)].stepProgress = value;
    ScheduleRefresh();
    return true;
}

bool HUDPowerOutageProgress::SetStepGoal(int32_t empire, int32_t value) {
    if (!Accepts(empire)) {
        return false;
    }
    mStates[static_cast<size_t>(empire)].stepGoal = value;
    ScheduleRefresh();
    return true;
}

bool HUDPowerOutageProgress::SetStepTypeName(int32_t empire, const std::string& name) {
    if (!Accepts(empire)) {
        return false;
    }
    mStates[static_cast<size_t>(empire)].typeName = name;
    ScheduleRefresh();
    return true;
}

void HUDPowerOutageProgress::ScheduleRefresh() {
    SessionFace* game = HUDSession();
    TimedEventManager* events = game != nullptr ? game->GetTimedEvents() : nullptr;
    // Without a session or its event manager the new value stays stored but no redraw is planned;
    // the next setter call that finds a manager draws it as well.
    if (events == nullptr) {
        return;
    }
    // Dropping the waiting event restarts the delay: updates at 0, 400 and 900 ms lead to a single
    // refresh at about 1900 ms.
    CancelRefresh();
    mEvents = events;
    mRefreshEvent = events->AddTimedEvent(kRefreshEventId, kRefreshDelay, 0, 0, 0, this);
}

void HUDPowerOutageProgress::CancelRefresh() {
    // A manager that went away detached its events from our list: the list
    // says whether the event still waits.
    if (mRefreshEvent != nullptr && mEvents != nullptr &&
        std::find(events.begin(), events.end(), mRefreshEvent) != events.end()) {
        mEvents->RemoveTimedEvent(mRefreshEvent, this);
    }
    mRefreshEvent = nullptr;
}

bool HUDPowerOutageProgress::OnTimedEvent(uint32_t now, TimedEvent* event) {
    (void)now;
    if (event != nullptr && event->type == kRefreshEventId) {
        // The event has fired, so it is forgotten before drawing; HasPendingRefresh then answers
        // false and a later CancelRefresh has nothing to remove.
        mRefreshEvent = nullptr;
        Refresh();
    }
    return true;
}

// ---------------------------------------------------------------- drawing

UIImageStyle* HUDPowerOutageProgress::FindIcon(const std::string& typeName, int32_t empire) const {
    if (mPage == nullptr) {
        return nullptr;
    }
    // The empire's own icon is tried first, then the shared one: type "Tank" for empire 1 looks up
    // "/ItemIcons1GridHigh.Tank_OL" and falls back to "/ItemIcons1GridHigh.Tank". Null when
    // neither exists or no page is attached.
    const std::string base = FILE_LOCAL::kIconFolder + typeName;
    auto* style = static_cast<UIImageStyle*>(mPage->GetObjectFromPathTyped(
        base + "_" + FILE_LOCAL::kEmpireCodes[empire], UITypeId::ImageStyle));
    if (style == nullptr) {
        style =
            static_cast<UIImageStyle*>(mPage->GetObjectFromPathTyped(base, UITypeId::ImageStyle));
    }
    return style;
}

void HUDPowerOutageProgress::FitStyle(UIImage& image, UIImageStyle* style, UIPoint location,
                                      UIPoint size) {
    int32_t width = size.x;
    int32_t height = size.y;
    // A style with a zero side would divide by zero or collapse the image, so it simply takes the
    // whole box.
    if (style != nullptr && style->GetWidth() != 0 && style->GetHeight() != 0) {
        const float aspect =
            static_cast<float>(style->GetWidth()) / static_cast<float>(style->GetHeight());
        if (style->GetWidth() > style->GetHeight()) {
            // Wide styles fill the width first: 200x100 in a 64x64 box gives 64x32. If that is too
            // tall, the height rules instead: in a 100x30 box the height would be 50, so it
            // becomes 30 and the width 60.
            height = static_cast<int32_t>(static_cast<float>(size.x) / aspect);
            if (height > size.y) {
                height = size.y;
                width = static_cast<int32_t>(static_cast<float>(size.y) * aspect);
            }
        } else {
            // Tall and square styles fill the height first, then fall back to the width in the
            // same way.
            width = static_cast<int32_t>(static_cast<float>(size.y) * aspect);
            if (width > size.x) {
                width = size.x;
                height = static_cast<int32_t>(static_cast<float>(size.x) / aspect);
            }
        }
    }
    image.SetVisible(style != nullptr);
    image.SetStyle(style);
    image.SetSize(UIPoint(width, height));
    // Half of the unused space goes on each side: 64x32 in a 64x64 box at (10, 10) lands at (10,
    // 26).
    image.SetLocation(
        UIPoint(location.x + (size.x - width) / 2, location.y + (size.y - height) / 2));
}

void HUDPowerOutageProgress::Refresh() {
    bool anyUnderWay = false;
    for (int32_t empire = 0; empire < kEmpireCount; ++empire) {
        const auto index = static_cast<size_t>(empire);
        const PowerOutageEmpireState& state = mStates[index];
        // The pips found at attach are the measure, so an empire with no pips counts as done even
        // at zero steps.
        const bool done = state.completedSteps >= static_cast<int32_t>(mPips[index].size());
        anyUnderWay = anyUnderWay || !done;
        float progress = 1.0f;
        // A goal of 0 skips the division and leaves the share at 1.0, which reads as 100%.
        // Otherwise 3 of 8 gives 0.375, shown as 37% because the cast truncates.
        if (!done && state.stepGoal != 0) {
            progress = static_cast<float>(state.stepProgress) / static_cast<float>(state.stepGoal);
            progress = std::min(progress, 1.0f);
        }
        std::u16string text;
        if (done) {
            text = mContext.strings.Lookup(FILE_LOCAL::kDoneKey);
        } else {
            char percent[32];
            std::snprintf(percent, sizeof percent, "%d%%", static_cast<int32_t>(progress * 100.0f));
            text = FILE_LOCAL::Widen(percent);
        }
        UIImageStyle* style = done ? nullptr : FindIcon(state.typeName, empire);
        // Both layouts get the same values whichever is visible, so switching size needs no
        // refresh.
        for (EmpireWidgets* widgets : {&mCompact[index], &mFull[index]}) {
            if (widgets->text != nullptr) {
                widgets->text->SetLocalText(text);
            }
            if (widgets->icon != nullptr) {
                widgets->icon->SetVisible(!done);
                // FitStyle sets the visibility again from the style, so an icon that could not be
                // found stays hidden even while the step is under way.
                FitStyle(*widgets->icon, style, widgets->iconLocation, widgets->iconSize);
            }
            FILE_LOCAL::Show(widgets->done, done);
        }
        if (UIWidget* bar = mBars[index]) {
            const int32_t height =
                done ? mBarHeights[index]
                     : static_cast<int32_t>(static_cast<float>(mBarHeights[index]) * progress);
            bar->SetHeight(height);
            // Moving the top down by the missing height keeps the bottom edge fixed: a bar 80 high
            // at y 20 with progress 0.375 becomes 30 high at y 70, still ending at 100.
            bar->SetLocation(UIPoint(bar->GetLocation().x,
                                     mBarTops[index] + mBarHeights[index] - bar->GetHeight()));
        }
        for (size_t pip = 0; pip < mPips[index].size(); ++pip) {
            // Pips count from 0, so two completed steps show Pip0 and Pip1.
            mPips[index][pip]->SetVisible(static_cast<int32_t>(pip) < state.completedSteps);
        }
    }
    // Visibility is touched only when it has to change; the window goes away once all three
    // empires are done.
    if (GetWidget() != nullptr && IsWidgetVisible() != anyUnderWay) {
        (void)SetVisible(anyUnderWay);
    }
}
