/*
 * Makes widgets pulse by running an endless opacity effector on each, and puts their earlier
 * opacity back afterwards. Start finds the widget by path, saves its opacity and hands the
 * effector to the UI manager; Stop cancels the effector and restores the saved value. The two
 * share mWidgets, whose entries are keyed by widget pointer and hold references to both widget and
 * effector.
 */
#include "knclient/missions/MissionFlashingWidgets.h"

#include <utility>

#include "knclient/missions/MissionLog.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/UIWidget.h"
#include "ui/effectors/InfiniteOpacityEffector.h"

MissionFlashingWidgets::~MissionFlashingWidgets() {
    StopAll();
}

UIWidget* MissionFlashingWidgets::FindWidget(const std::string& path) {
    UIManager* manager = UIManager::Find();
    UIPage* root = manager != nullptr ? manager->GetRootPage() : nullptr;
    UIBaseObject* found = root != nullptr ? root->GetObjectFromPath(path) : nullptr;
    return found != nullptr && found->IsA(UITypeId::Widget) ? static_cast<UIWidget*>(found)
                                                            : nullptr;
}

bool MissionFlashingWidgets::IsFlashing(const UIWidget* widget) const {
    return mWidgets.count(widget) != 0;
}

void MissionFlashingWidgets::Start(const std::string& path) {
    UIWidget* widget = FindWidget(path);
    if (widget == nullptr) {
        return;
    }
    // A restart keeps the opacity from before the first pulse, not the
    // pulse's own value of the moment.
    float saved = 0.0f;
    const bool background = widget->IsA(UITypeId::Page);
    auto running = mWidgets.find(widget);
    if (running != mWidgets.end()) {
        saved = running->second.savedOpacity;
    } else {
        // The colour's alpha runs to 255, while the saved value is a fraction: an alpha of 51 is
        // kept as 0.2.
        saved = background ? widget->GetBackgroundColor().a / 255.0f : widget->GetOpacity();
    }
    Stop(widget);
    UIRef<InfiniteOpacityEffector> effector = MakeUIRef<InfiniteOpacityEffector>(
        kLowOpacity, kHighOpacity, kFadeSeconds, kFadeSeconds, background);
    // Any earlier pulse has already been stopped, so a failure here leaves the widget still and
    // without an entry in the map.
    if (!effector) {
        LogMissionError("StartFlashingWidget", "Failed to create effector for widget \"%s\"!",
                        path.c_str());
        return;
    }
    Flash& flash = mWidgets[widget];
    flash.effector = effector;
    flash.widget = UIRef<UIWidget>(widget);
    flash.savedOpacity = saved;
    flash.background = background;
    if (UIManager* manager = UIManager::Find()) {
        manager->ExecuteEffector(effector.Get(), widget);
    }
    LogMissionDebug("StartFlashingWidget", "Started flashing widget \"%s\".", path.c_str());
}

void MissionFlashingWidgets::StopByPath(const std::string& path) {
    if (UIWidget* widget = FindWidget(path)) {
        Stop(widget);
    }
}

void MissionFlashingWidgets::Stop(UIWidget* widget) {
    auto it = mWidgets.find(widget);
    if (it == mWidgets.end()) {
        LogMissionError("StopFlashingWidget", "Widget is not currently flashing!");
        return;
    }
    // Moved out first, because erase destroys the entry whose references and saved values are
    // needed below.
    Flash flash = std::move(it->second);
    mWidgets.erase(it);
    if (UIManager* manager = UIManager::Find()) {
        manager->CancelEffector(flash.effector.Get(), flash.widget.Get());
    }
    // The opacity goes back after the cancel, so that the pulse cannot write over it.
    if (flash.background) {
        flash.widget->SetBackgroundOpacity(flash.savedOpacity);
    } else {
        flash.widget->SetOpacity(flash.savedOpacity);
    }
}

void MissionFlashingWidgets::StopAll() {
    // Stop erases the entry it is given, so begin() is taken afresh each round; an iterator kept
    // across the call would be invalid.
    while (!mWidgets.empty()) {
        Stop(const_cast<UIWidget*>(mWidgets.begin()->first));
    }
}
