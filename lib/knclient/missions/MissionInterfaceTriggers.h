#pragma once
#include <cstdint>
#include <string>

#include "knclient/missions/MissionWatchers.h"
#include "ui/UIEventCallback.h"
#include "ui/UIManager.h"
#include "ui/UIRef.h"
#include "ui/UIWidget.h"

// "show_help_window": at activation and whenever the help page is shown
// or hidden, fires when it exists and is visible.
class MissionTriggerShowHelpWindow : public MissionTriggerGlobalObserver {
public:
    static constexpr uint32_t kHelpCode = 10;
    explicit MissionTriggerShowHelpWindow(Mission* mission, bool visible = true)
        : MissionTriggerGlobalObserver(mission, kHelpCode), mVisible(visible) {}
    void Activate() override;
    bool Matches(GameObjectMessage& message) override;

    const bool mVisible;

private:
    bool Holds() const;
};

// "third_person" and "first_person": at activation and on every camera
// mode change, fires when the camera is in the wanted mode.
class MissionTriggerThirdPerson : public MissionTriggerGlobalObserver {
public:
    static constexpr uint32_t kCameraCode = 2;
    MissionTriggerThirdPerson(Mission* mission, bool thirdPerson)
        : MissionTriggerGlobalObserver(mission, kCameraCode), mThirdPerson(thirdPerson) {}
    void Activate() override;
    bool Matches(GameObjectMessage& message) override;

    const bool mThirdPerson;

private:
    bool Holds() const;
};

// "ui_show", "ui_hide", "ui_button_click", "ui_checkbox_checked" and
// "ui_checkbox_unchecked": an event of the widget the path names at
// activation.  A path that names no widget leaves it silent.
class MissionTriggerWidget : public MissionTrigger, public UIEventCallback {
public:
    enum Kind : uint32_t { kShow = 0, kHide = 1, kButton = 2, kChecked = 3, kUnchecked = 4 };

    MissionTriggerWidget(Mission* mission, std::string path, Kind kind)
        : MissionTrigger(mission), mPath(std::move(path)), mKind(kind) {}
    ~MissionTriggerWidget() override;

    void Activate() override;
    void Deactivate() override;
    bool DescribeArgs(std::string& text) const override;
    UIWidget* GetWidget() const { return mWidget.Get(); }

    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;
    void OnCheckboxSet(UIWidget* checkbox) override;
    void OnCheckboxUnset(UIWidget* checkbox) override;

    const std::string mPath;
    const Kind mKind;

private:
    void On(Kind kind);
    // Held while attached, so the widget outlives the callback's removal.
    UIRef<UIWidget> mWidget;
};

// "ui_show_cursor" and "ui_hide_cursor": each time the mouse cursor turns
// to the wanted state after activation (never at activation itself).
class MissionTriggerMouseCursor : public MissionTrigger, public UIMouseCursorObserver {
public:
    MissionTriggerMouseCursor(Mission* mission, bool shown)
        : MissionTrigger(mission), mShown(shown) {}
    ~MissionTriggerMouseCursor() override;

    void Activate() override;
    void Deactivate() override;
    void OnMouseCursorShown(bool shown) override;

    const bool mShown;

private:
    UIManager* mManager = nullptr;
};
