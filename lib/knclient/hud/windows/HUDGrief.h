#pragma once
#include <cstdint>
#include <string>

class UIImage;
class UIPage;
class UIText;

// The grief indicator of the HUD page: the points of harm done to the own
// side beside the empire's logo, or the weapons lock's minutes and seconds
// beside a lock icon.  It shows or fades in with each change, stays three
// seconds after the last one and fades out.  No window: the HUD owns it,
// feeds it and ticks it once a frame.
class HUDGrief {
public:
    // Seconds the indicator stays after a change.
    static constexpr float kDisplayTime = 3.0f;

    explicit HUDGrief(const ClientContext& context);
    virtual ~HUDGrief();
    HUDGrief(const HUDGrief&) = delete;
    HUDGrief& operator=(const HUDGrief&) = delete;

    // Finds "GriefIndicator" with its "GriefIcon" and "Text" under the page
    // and shows it fully transparent; false without the indicator.
    bool Attach(UIPage* page);
    void Tick(float seconds);
    void AddGriefPoints(float points);
    void SetWeaponsLock(int32_t seconds);
    void SetEmpire(int32_t empire);
    void Refresh();
    void FadeIn();
    void FadeOut();

    UIPage* GetIndicator() const { return mIndicator; }
    UIImage* GetIcon() const { return mIcon; }
    UIText* GetText() const { return mText; }
    float GetGriefPoints() const { return mGriefPoints; }
    float GetDisplayTime() const { return mDisplayTime; }
    int32_t GetWeaponsLock() const { return mWeaponsLock; }
    int32_t GetEmpire() const { return mEmpire; }
    const std::string& GetCurrentIcon() const { return mCurrentIcon; }

private:
    const ClientContext& mContext;
    UIPage* mIndicator = nullptr;
    UIImage* mIcon = nullptr;
    UIText* mText = nullptr;
    float mGriefPoints = 0.0f;
    float mDisplayTime = 0.0f;
    int32_t mWeaponsLock = 0;
    std::string mCurrentIcon;
    int32_t mEmpire = 3;
};
