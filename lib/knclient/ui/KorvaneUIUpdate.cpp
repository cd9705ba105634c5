// The client UI module's frame and draw: the frame runs its steps through
// the frame part; the draw decides the world and the cursor from the shown
// pages and puts the UI over the world.  The control mode and the overhead
// map's toggle are here too.
#include "knclient/engine/ClientSettings.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/KorvaneUIFrameDrawer.h"
#include "knclient/ui/LinkDeadPage.h"
#include "ui/UICanvas.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"

// The frame's steps are the frame part's (KorvaneUIFrame.cpp).
void KorvaneUI::Update() {
    mFrame.Run();
}

bool KorvaneUI::ToggleOverheadMap(bool force) {
    (void)force;
    if (mHud == nullptr) {
        return mOverheadMapMode;
    }
    const bool open = mHud->IsOverheadMapOpen();
    if (!mUserInterfaceVisible) {
        if (open) {
            mHud->HideOverheadMap();
            if (mSessions != nullptr) {
                mSessions->OnOverheadMapToggled(false);
            }
        }
        mOverheadMapMode = false;
        return false;
    }
    if (open) {
        mHud->HideOverheadMap();
    } else {
        mHud->ShowOverheadMap();
    }
    mOverheadMapMode = mHud->IsOverheadMapOpen();
    // The radar stands in for the map while the map is shut.
    mHud->ShowRadar(!mOverheadMapMode, false);
    // The player's keys follow: the map's set while it is open.
    if (mSessions != nullptr) {
        mSessions->OnOverheadMapToggled(mOverheadMapMode);
    }
    return mOverheadMapMode;
}

void KorvaneUI::DecideWorldAndCursor(bool& world, bool& cursor) {
    world = true;
    if (mSessions != nullptr && mSessions->IsLinkDead()) {
        // The world keeps drawing under the link-dead page, which takes the
        // mouse.
        if (mLinkDeadPage != nullptr) {
            mLinkDeadPage->SetVisible(true);
        }
        cursor = true;
        ShowBackdrop(false);
        return;
    }
    if (mLinkDeadPage != nullptr) {
        mLinkDeadPage->SetVisible(false);
    }
    cursor = mOpenDialogs > 0;
    for (UIPage* page : mShownPages) {
        page->SetVisible(true);
        // Only pages that say so let the world be drawn behind them, and
        // only pages that say otherwise hide the cursor.
        bool runEngine = false;
        if (!page->GetPropertyBoolean("RunEngine", runEngine) || !runEngine) {
            world = false;
        }
        bool showCursor = true;
        if (!page->GetPropertyBoolean("ShowCursor", showCursor) || showCursor) {
            cursor = true;
        }
    }
    ShowBackdrop(!world);
}

void KorvaneUI::ShowBackdrop(bool shown) {
    UIPage* root = GetPage();
    UIPage* backdrop = FindPage("Backdrop");
    if (root == nullptr || backdrop == nullptr || backdrop->GetParent() != root) {
        return;
    }
    if (shown) {
        (void)root->MoveChild(backdrop, UIBaseObject::kMoveToBack);
    }
    backdrop->SetVisible(shown);
}

void KorvaneUI::DrawFrame(float dt) {
    ClientSettings& settings = mContext->settings;
    if (mFrameDrawer == nullptr) {
        // Without the engine's side of the frame (tools and tests of the
        // module alone): the sessions draw the world and the UI goes over it.
        if (mSessions) {
            mSessions->UpdateWeather(dt);
            mLoadingPageAsked = mSessions->DrawWorld(dt);
        }
        mWorldDrawn = true;
        mUIDrawn = true;
        RenderUI(true, false);
        return;
    }
    mFrameDrawer->SetFrameTime(dt);
    const bool wasGuided = mGuidedMissileView;
    mGuidedMissileView = false;
    bool world = true;
    bool cursor = false;
    DecideWorldAndCursor(world, cursor);
    mCursorShown = cursor;
    UIManager* manager = UIManager::Find();
    if (manager != nullptr) {
        manager->SetCursorVisible(cursor);
        if (mScreenWidth > 0 && mScreenHeight > 0) {
            manager->SetScreenSize(mScreenWidth, mScreenHeight);
        }
    }
    if (!world || mOverheadMapMode) {
        mFrameDrawer->StopRenderTime();
    }
    const bool countdown =
        mScreenshotCountdown > 0 || (settings.stateFlags & ClientSettings::kStateScreenshot) != 0;
    bool loadingPage = false;
    if (world) {
        KorvaneUIFrameDrawer::WorldPass pass;
        pass.overheadMap = mOverheadMapMode;
        pass.screenshotCountdown = countdown;
        // The camera step: the HUD takes the zoomed field of view before
        // the crosshairs are laid out at their aim points.
        mFrameDrawer->PrepareView(pass);
        if (mHud != nullptr && pass.fieldOfView > 0.0f) {
            mHud->SetFieldOfView(pass.fieldOfView);
        }
        // The weather moves with the player as the game left him this frame.
        if (mSessions) {
            mSessions->UpdateWeather(dt);
        }
        mFrameDrawer->DrawWorld(dt, pass);
        loadingPage = pass.loadingPage;
        mGuidedMissileView = pass.guidedMissile;
    } else {
        // Behind pages that hide the world the weather still moves.
        if (mSessions) {
            mSessions->UpdateWeather(dt);
        }
        mFrameDrawer->UpdateWithoutWorld(dt);
    }
    mLoadingPageAsked = loadingPage;
    mWorldDrawn = world;
    if (mGuidedMissileView != wasGuided) {
        UpdateControlMode();
    }
    // The UI only when allowed: never over a guided missile's view, during a
    // screenshot's countdown unless the shot is to be taken without it, and
    // otherwise while its render layer is on.
    bool drawUI = !mGuidedMissileView;
    if (drawUI && countdown) {
        drawUI = !mFrameDrawer->IsScreenshotWithoutUI();
    } else if (drawUI) {
        drawUI = (settings.displayFlags & ClientSettings::kDisplayUILayer) != 0;
    }
    mUIDrawn = drawUI;
    if (drawUI) {
        RenderUI(mWorldDrawn, loadingPage);
    }
}

void KorvaneUI::RenderUI(bool worldDrawn, bool loadingPage) {
    // The world's queues are flushed (timer 48) before the UI's own timer
    // starts, and the render core is set for 2D drawing.
    if (mFrameDrawer != nullptr) {
        mFrameDrawer->BeginUI(worldDrawn);
        mFrameDrawer->StartUITimer();
    }
    UIPage* root = GetRootPage();
    if (root != nullptr && !root->IsVisible() && mFrameDrawer != nullptr &&
        mFrameDrawer->MustPlayerAct()) {
        root->SetVisible(true);
    }
    if (loadingPage) {
        PushPageState();
        ShowPage("loading");
    }
    UIManager* manager = UIManager::Find();
    if (mCanvas != nullptr && manager != nullptr && manager->GetRootPage() != nullptr) {
        (void)mCanvas->BeginFrame();
        const UIPoint size = mCanvas->GetSizeRef();
        mCanvas->SetClipRect(UIRect(0, 0, size.x, size.y));
        manager->Render(*mCanvas);
        // What the UI queued lands over the world before the scene ends.
        mCanvas->Flush();
    }
    if (loadingPage) {
        PopPageState();
    }
    if (mFrameDrawer != nullptr) {
        mFrameDrawer->StopUITimer();
        mFrameDrawer->EndUI();
    }
}

bool KorvaneUI::SetKeyboardCapture(bool on) {
    UIPage* dialogs = FindDialogsPage();
    if (dialogs != nullptr && dialogs->IsVisible()) {
        mCaptureRequest = true;
        return true;
    }
    mCaptureRequest = on;
    return false;
}

void KorvaneUI::UpdateControlMode() {
    const KorvaneUISessions::ControlState state =
        mSessions != nullptr ? mSessions->GetControlState() : KorvaneUISessions::ControlState{};
    const int32_t mode = ControlModeOf(state);
    if (mode != mControlMode) {
        mControlMode = mode;
        if (mSessions) {
            mSessions->ApplyJoystickMode(mode);
        }
    }
}

int32_t KorvaneUI::ControlModeOf(const KorvaneUISessions::ControlState& state) {
    using S = KorvaneUISessions::ControlState;
    if (!state.hasPlayer) {
        return kControlSoldier;
    }
    if (state.guidedMissile) {
        return kControlGuidedMissile;
    }
    if (!state.inVehicle) {
        return kControlSoldier;
    }
    if (!state.driving) {
        return state.seatHasWeapon ? kControlGunner : kControlSoldier;
    }
    switch (state.vehicleType) {
        case S::kFlightVehicleType:
            return kControlFlight;
        case S::kHoverVehicleType:
            return kControlHover;
        case S::kBattleFrameType:
            return kControlBattleFrame;
        default:
            return state.vehicleKind == S::kLightningKind ? kControlLightning : kControlGround;
    }
}
