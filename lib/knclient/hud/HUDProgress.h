#pragma once
#include <cstdint>
#include <string>
#include <string_view>

class HUD;
class UIColor;
class UIPage;
class UIProgressbar;
class UIText;
class UIWidget;

// The action progress bar, the page's info widgets, the feedback flashes and
// the status icons: a face of the HUD, which inherits it, so each is still
// named on the HUD.  It keeps the flashes' parameters and the time of the
// last hit sound.
class HUDProgress {
public:
    // How a feedback widget's opacity rises with damage.
    struct FeedbackParameters {
        float base = 0.2f;
        float maximum = 0.5f;
        float gain = 0.02f;
        float fadeSpeed = 0.7f;
    };

    HUDProgress(const HUDProgress&) = delete;
    HUDProgress& operator=(const HUDProgress&) = delete;

    void BindWidgets();
    void ShowActionProgressBar(bool show, int32_t type);
    void SetActionProgressValue(float percent);
    // Types 6 to 9 run an implant timer; the others show the bar.
    void SetActionProgress(int32_t type, float percent);
    void SetActionProgressLabel(const std::u16string& label);
    // The same with the localized text of a string key.
    void SetActionProgressLabel(std::string_view key);
    void SetRepairProgressLabel();
    void RefreshStatusBars();

    void FlashFeedback(UIWidget* widget, float amount, const FeedbackParameters& parameters);
    void FlashDamageFeedback(float amount);
    void FlashGriefFeedback(float amount);
    void OnPlayerDamaged(float damage);
    static void ColorizeWidgets(UIWidget* widget, const UIColor& colour);
    void SetStealthIndicator(bool on);
    void SetMosquitoIconState(int32_t state);
    void SetBombIcons(bool available, bool armed);

    UIText* GetCentreMessageText() const;
    UIPage* GetProgressView() const;
    UIText* GetProgressLabel() const;
    UIProgressbar* GetProgressBar() const;
    UIPage* GetBaseCrosshair() const;
    UIPage* GetUnarmedCrosshair() const;
    UIText* GetZoomText() const;
    UIText* GetTargetNameText() const;
    UIWidget* GetDamageFeedback() const;
    UIWidget* GetGriefFeedback() const;

protected:
    explicit HUDProgress(HUD& hud) : mHud(hud) {}
    ~HUDProgress() = default;

private:
    friend class HUD;
    void MoveProgressView(bool down);
    HUD& mHud;
    FeedbackParameters mDamageParameters;
    FeedbackParameters mGriefParameters;
    // Game-clock milliseconds of the last hit sound.
    uint32_t mLastHitSound = 0;
};
