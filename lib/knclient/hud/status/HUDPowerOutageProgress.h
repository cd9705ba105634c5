#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/TimedEvent.h"
#include "knclient/ui/ClientContext.h"
#include "knclient/ui/HUDWindow.h"

class UICheckbox;
class UIImage;
class UIImageStyle;
class UIText;

// How far each empire has come towards a power outage: pips for the steps
// done, the share of the step under way as a percentage and a bar filling
// upward, the icon of the object type the step concerns, or a done mark once
// every step is complete.  The server's game variables set the empires'
// states; a burst of them leads to one refresh a second after the last.  The
// window shows while an empire is still under way.  A compact and a full
// layout, the choice kept in the layout file ("full_size").
class HUDPowerOutageProgress : public HUDWindow, public TimedEventCallbackInterface {
public:
    static constexpr int kRefreshEventId = 0;
    static constexpr uint32_t kRefreshDelay = 1000;
    static constexpr int32_t kEmpireCount = 3;

    struct PowerOutageEmpireState {
        int32_t completedSteps = 0;
        int32_t stepProgress = 0;
        int32_t stepGoal = 0;
        std::string typeName;
    };
    // One layout's widgets of an empire.
    struct EmpireWidgets {
        UIImage* icon = nullptr;
        UIImage* done = nullptr;
        UIText* text = nullptr;
        UIPoint iconSize;
        UIPoint iconLocation;
    };

    explicit HUDPowerOutageProgress(const ClientContext& context);
    ~HUDPowerOutageProgress() override;

    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;
    bool LoadWindowSettings(const char* section, const IniFile& file) override;
    bool SaveWindowSettings(const char* section, const IniFile& file) override;
    void OnCheckboxPressed(UIWidget* checkbox) override;
    bool OnTimedEvent(uint32_t now, TimedEvent* event) override;

    // An empire's state (0..2); each schedules a refresh.  Any other empire
    // is refused (false) and logged once.
    bool SetCompletedSteps(int32_t empire, int32_t value);
    bool SetStepProgress(int32_t empire, int32_t value);
    bool SetStepGoal(int32_t empire, int32_t value);
    bool SetStepTypeName(int32_t empire, const std::string& name);
    void Refresh();

    // Fits the style into the box keeping its aspect, centred; no style
    // hides the image.
    static void FitStyle(UIImage& image, UIImageStyle* style, UIPoint location, UIPoint size);

    const PowerOutageEmpireState& GetState(int32_t empire) const {
        return mStates[static_cast<size_t>(empire)];
    }
    bool HasPendingRefresh() const { return mRefreshEvent != nullptr; }
    const EmpireWidgets& GetCompact(int32_t empire) const {
        return mCompact[static_cast<size_t>(empire)];
    }
    const EmpireWidgets& GetFull(int32_t empire) const {
        return mFull[static_cast<size_t>(empire)];
    }
    UIWidget* GetBar(int32_t empire) const { return mBars[static_cast<size_t>(empire)]; }
    int32_t GetBarHeight(int32_t empire) const { return mBarHeights[static_cast<size_t>(empire)]; }
    int32_t GetBarTop(int32_t empire) const { return mBarTops[static_cast<size_t>(empire)]; }
    const std::vector<UIWidget*>& GetPips(int32_t empire) const {
        return mPips[static_cast<size_t>(empire)];
    }
    UICheckbox* GetToggleSize() const { return mToggleSize; }
    UIWidget* GetCompactPage() const { return mCompactPage; }
    UIWidget* GetFullPage() const { return mFullPage; }

private:
    const ClientContext& mContext;
    bool Accepts(int32_t empire);
    void ScheduleRefresh();
    void CancelRefresh();
    void FindEmpire(UIWidget* page, const std::string& prefix, EmpireWidgets& widgets);
    void ShowLayout(bool full);
    UIImageStyle* FindIcon(const std::string& typeName, int32_t empire) const;

    TimedEvent* mRefreshEvent = nullptr;
    TimedEventManager* mEvents = nullptr;
    UIWidget* mPage = nullptr;
    UICheckbox* mToggleSize = nullptr;
    UIWidget* mCompactPage = nullptr;
    std::array<EmpireWidgets, kEmpireCount> mCompact{};
    UIWidget* mFullPage = nullptr;
    std::array<EmpireWidgets, kEmpireCount> mFull{};
    std::array<UIWidget*, kEmpireCount> mBars{};
    std::array<int32_t, kEmpireCount> mBarHeights{};
    std::array<int32_t, kEmpireCount> mBarTops{};
    std::array<std::vector<UIWidget*>, kEmpireCount> mPips;
    std::array<PowerOutageEmpireState, kEmpireCount> mStates;
    bool mLoggedBadEmpire = false;
};
