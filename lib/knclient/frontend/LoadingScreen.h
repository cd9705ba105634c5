#pragma once
#include <cstdint>

#include "knclient/frontend/FrontEndTicks.h"
#include "knclient/ui/KorvaneUIScreens.h"
#include "ui/UIEventCallback.h"

class FrontEndServices;
class KorvaneUI;
class UIImage;
class UIPage;
class UIProgressbar;
class UIText;
class UIWidget;

// The page shown while a continent or zone loads ("Loading"): the zone's
// name, a picture of the map, four icons lit as the texture, object, avatar
// and map stages finish, a status line and a progress bar.
class LoadingScreen final : public KorvaneUILoading, public UIEventCallback {
public:
    static constexpr float kStageDone = 1.0f;
    static constexpr float kStagePending = 0.25f;
    static constexpr const char* kFontTexture = "kn_interface_font_med";

    LoadingScreen(KorvaneUI& ui, FrontEndServices& services);
    ~LoadingScreen() override;

    void AttachPage(UIPage* page) override;
    void DetachPage() override;
    void Update(uint32_t milliseconds) override;
    void Prepare() override;
    void Finish() override;

    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;

    bool IsDone() const { return mDone; }
    bool HasLoadingStarted() const { return mLoadingStarted; }

private:
    void Tick();
    void SetStageIcons(bool textures, bool objects, bool avatars);
    static void SetOpacity(UIWidget* widget, float opacity);

    KorvaneUI& mUI;
    FrontEndServices& mServices;
    UIPage* mBoundPage = nullptr;
    UIText* mZoneName = nullptr;
    UIPage* mIcons = nullptr;
    UIWidget* mTexturesIcon = nullptr;
    UIWidget* mObjectsIcon = nullptr;
    UIWidget* mAvatarsIcon = nullptr;
    UIWidget* mMapIcon = nullptr;
    UIPage* mPreview = nullptr;
    UIImage* mMapImage = nullptr;
    UIPage* mStatus = nullptr;
    UIText* mStatusText = nullptr;
    UIProgressbar* mProgress = nullptr;
    UIImage* mIntel = nullptr;
    FrontEndTicks mTicks;
    bool mDone = false;
    bool mLoadingStarted = false;
};
