#pragma once
#include <cstdint>

#include "core/TimedEvent.h"
#include "knclient/hud/mappanes/OverheadMapSideWindow.h"

class UIButton;
class UIImage;
class UIText;
class UIWidget;

// A deployable shield generator picked on the overhead map
// ("ShieldGeneratorInfo"): its health, shield, ammunition and radar, each a
// row that turns green when the generator reports it working.  The client
// keeps no object for the generator, so the window asks the world server
// for its state every 2 s while shown and reads the answers the game hands
// on; the player's own generator can be taken down from here.
class OverheadMapShieldGeneratorInfo final : public OverheadMapSideWindow,
                                             public TimedEventCallbackInterface {
public:
    enum Row : int32_t { kHealth, kShield, kAmmo, kRadar, kRowCount };
    static constexpr int kPollEvent = 0;
    static constexpr uint32_t kPollMilliseconds = 2000;
    // The attributes of a generator's answer.
    static constexpr uint32_t kAttributeHealth = 0;
    static constexpr uint32_t kAttributeWorking = 108;
    static constexpr uint32_t kAttributeShield = 109;
    static constexpr uint32_t kAttributeAmmo = 110;
    static constexpr uint32_t kAttributeRadar = 111;
    // Row colours, opaque (0xAARRGGBB).
    static constexpr uint32_t kRed = 0xFFFF0000u;
    static constexpr uint32_t kGreen = 0xFF00FF00u;
    static constexpr const char* kRecordName = "deployable_shield_generator";

    explicit OverheadMapShieldGeneratorInfo(OverheadMapUI* map);
    ~OverheadMapShieldGeneratorInfo() override;

    bool AttachWidget(UIWidget* page) override;
    void DetachWidget() override;
    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;
    bool OnTimedEvent(uint32_t now, TimedEvent* event) override;
    const char* GetName() const override { return "OverheadMapShieldGeneratorInfo"; }

    // The map's pick: the generator's object identifier and whether it is
    // the player's; shows the window (a window already shown starts over
    // with the new generator).
    void Open(uint16_t generatorId, bool own);
    uint16_t GetGeneratorId() const { return mGeneratorId; }
    bool CanDeconstruct() const { return mCanDeconstruct; }
    bool IsPolling() const { return mPoll != nullptr; }

    // Every row red, the status texts hidden.
    void ResetStatus();
    // One status request for the shown generator (needs a player avatar).
    void RequestStatus();
    // An attribute of an object the client does not know; only the shown
    // generator's count.
    void OnAttribute(uint16_t objectId, uint32_t attribute, uint32_t value);
    // The row's icon, label and status in green or red.
    void SetRowColor(Row row, bool green);
    UIText* GetStatusText(Row row) const { return mStatus[row]; }

private:
    void StartShowing();
    void StopPolling();
    void SetStatusPercent(UIText* text, int64_t percent);

    UIButton* mDeconstruct = nullptr;
    UIWidget* mIcons[kRowCount] = {};
    UIText* mLabels[kRowCount] = {};
    UIText* mStatus[kRowCount] = {};
    uint16_t mGeneratorId = 0;
    bool mCanDeconstruct = false;
    TimedEventManager* mEvents = nullptr;
    TimedEvent* mPoll = nullptr;
};
