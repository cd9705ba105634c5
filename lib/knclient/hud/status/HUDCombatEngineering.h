#pragma once
#include <array>
#include <cstdint>

#include "knclient/ui/ClientContext.h"
#include "knclient/ui/HUDWindow.h"

class UIImage;
class UIText;

// How many of each deployable the player has placed against how many he may
// place: eleven "count/limit" texts, green, yellow as the limit nears, red
// at it.  The player cycles it between a compact view (the first four), a
// full view and hidden; the next view is kept in the layout ("visible").
class HUDCombatEngineering : public HUDWindow {
public:
    static constexpr size_t kCounterCount = 11;
    // The first counters show in both views; the icons, shadows and texts
    // of the rest only in the full one.
    static constexpr size_t kCompactCount = 4;
    static constexpr size_t kExtraCount = kCounterCount - kCompactCount;
    static constexpr const char* kCounterNames[kCounterCount] = {
        "Boomers",           "Mines",         "Spitfires",        "MotionSensors", "JammerMines",
        "CloakingSpitfires", "FlakSpitfires", "ShieldGenerators", "TankTraps",     "FieldTurrets",
        "SensorShields"};
    // The HUD colour table's entries.
    static constexpr int32_t kGreenColour = 59;
    static constexpr int32_t kYellowColour = 60;
    static constexpr int32_t kRedColour = 61;
    enum View : int32_t { kCompact = 0, kFull = 1, kHidden = 2 };

    explicit HUDCombatEngineering(const ClientContext& context);
    ~HUDCombatEngineering() override;

    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;
    bool LoadWindowSettings(const char* section, const IniFile& file) override;
    bool SaveWindowSettings(const char* section, const IniFile& file) override;

    // A limit waits for the next count to be written.
    void SetLimit(size_t counter, uint32_t value);
    void SetCount(size_t counter, uint32_t value);
    // The hub's counter n (0..21): the attribute order of the limits, then
    // of the counts.
    void SetAttributeCounter(int32_t index, int32_t value);
    // Applies the view mode and moves on to the next.
    void CycleView();
    int32_t GetViewMode() const { return mViewMode; }

    UIText* GetText(size_t counter) const { return mTexts[counter]; }
    // The colour-table entry of the count against the limit.
    static int32_t ColourOf(uint32_t count, uint32_t limit);

private:
    const ClientContext& mContext;
    struct Counter {
        uint32_t limit = 0;
        uint32_t count = 0;
    };
    void WriteCounter(size_t counter);
    void ApplyView();

    std::array<UIText*, kCounterCount> mTexts{};
    std::array<UIImage*, kExtraCount> mIcons{};
    std::array<UIImage*, kExtraCount> mShadows{};
    std::array<Counter, kCounterCount> mCounters{};
    int32_t mViewMode = kCompact;
};
