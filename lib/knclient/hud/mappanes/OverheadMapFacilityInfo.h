#pragma once
#include <cstdint>
#include <string>

#include "core/TimedEvent.h"
#include "knclient/hud/mappanes/OverheadMapSideWindow.h"

class UIDataSource;
class UIText;
class UIWidget;
class ZoneBuildingInfo;

// One facility beside the overhead map ("FacilityInfo"), opened by a double
// click on it: name and type, the state of its control room, generator,
// spawn tubes, NTU silo and main terminal, and the outfit that claims it
// with the claim's age.  Part states and the hack countdown refresh every
// 90 ms, the claim every minute, from the game's timed events.
class OverheadMapFacilityInfo final : public OverheadMapSideWindow,
                                      public TimedEventCallbackInterface {
public:
    static constexpr int kSlowEvent = 0;
    static constexpr int kFastEvent = 1;
    static constexpr uint32_t kSlowMilliseconds = 60000;
    static constexpr uint32_t kFastMilliseconds = 90;

    explicit OverheadMapFacilityInfo(OverheadMapUI* map);
    ~OverheadMapFacilityInfo() override;

    bool AttachWidget(UIWidget* page) override;
    void DetachWidget() override;
    bool SetVisible(bool show) override;
    bool OnTimedEvent(uint32_t now, TimedEvent* event) override;
    const char* GetName() const override { return "OverheadMapFacilityInfo"; }

    // Binds and fills the window; nothing for a null facility.
    void Show(const ZoneBuildingInfo* facility);
    const ZoneBuildingInfo* GetFacility() const { return mFacility; }
    int32_t GetOwningEmpire() const { return mEmpire; }

    void RefreshStates();
    // The benefit rows: each shows while the facility gives its benefit, or
    // (amp, bio, drop) while the owning empire holds it as an empire
    // benefit, which the locked text says.
    void RefreshBenefits();
    void RefreshControlRoom();
    void RefreshClaim();
    void RefreshClaimDuration();
    // One row per module type 2 to 7: held (with its time left), else
    // given by the lattice, else by a cavern lock; held rows first.
    void RefreshModules();
    UIDataSource* GetModuleSource() const { return mModuleSource; }
    // "%02d:%02d" of the hours and minutes left; nothing left reads 00:00.
    static std::u16string FormatModuleLifespan(int32_t milliseconds);

    // "%02d:%02d:%02d" of days, hours and minutes.
    static std::u16string FormatClaimDuration(uint32_t milliseconds);
    // Whole seconds, a started second counting as one.
    static uint32_t CeilSeconds(uint32_t milliseconds) { return (milliseconds + 999) / 1000; }
    // The NTU silo's colour code: red below 2, yellow below 6, none above.
    static const char* ResourceColor(int32_t level);

private:
    void CancelEvents();
    void Schedule(int type, uint32_t delay);
    void SetText(UIText* text, const std::u16string& value);

    UIText* mTitle = nullptr;
    UIText* mType = nullptr;
    UIText* mControlRoom = nullptr;
    UIText* mGenerator = nullptr;
    UIText* mSpawnTubes = nullptr;
    UIText* mSilo = nullptr;
    UIText* mMainTerminal = nullptr;
    UIText* mClaimedBy = nullptr;
    UIText* mClaimHeader = nullptr;
    UIText* mClaimDuration = nullptr;
    UIText* mUnclaimed = nullptr;
    UIText* mNoModules = nullptr;
    UIDataSource* mModuleSource = nullptr;
    static constexpr int kBenefitRows = 5;
    struct BenefitRow {
        UIText* text = nullptr;
        UIWidget* icon = nullptr;
    };
    BenefitRow mBenefits[kBenefitRows];
    const ZoneBuildingInfo* mFacility = nullptr;
    int32_t mEmpire = 3;
    TimedEventManager* mEvents = nullptr;
    TimedEvent* mScheduled[2] = {nullptr, nullptr};
};
