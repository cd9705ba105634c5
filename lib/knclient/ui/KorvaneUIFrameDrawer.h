#pragma once
#include <cstdint>

// What the frame's draw step (KorvaneUI::DrawFrame) needs of the engine, the
// camera and the game session, which live above or beside this library: the
// HUD module implements it and the program installs it.  Without one the
// module draws the world through its sessions and the UI over it.
class KorvaneUIFrameDrawer {
public:
    virtual ~KorvaneUIFrameDrawer() = default;

    // The render core's time of this frame.
    virtual void SetFrameTime(float dt) = 0;
    // The world is not drawn (or the overhead map covers it): the render
    // core's time stands still.
    virtual void StopRenderTime() = 0;

    struct WorldPass {
        // In: the overhead map covers the screen; a screenshot is counted
        // down (no aim line then).
        bool overheadMap = false;
        bool screenshotCountdown = false;
        // Out: the world asks for the loading page this frame; the player
        // steers a live guided missile (no UI this frame); the view's field
        // of view divided by the player's zoom (radians), 0 while the player
        // is no avatar.
        bool loadingPage = false;
        bool guidedMissile = false;
        float fieldOfView = 0.0f;
    };
    // The view of this frame before the world is drawn: whether the player
    // steers a guided missile and the zoomed field of view, which the
    // module hands to its HUD before the crosshairs are laid out.
    virtual void PrepareView(WorldPass& pass) { (void)pass; }
    // The world drawn from the player's eye: the camera placed, the world,
    // the game's objects and the first-person view drawn, then the
    // guided-missile overlay or the crosshairs, aim line and gunner visor,
    // and the view committed.
    virtual void DrawWorld(float dt, WorldPass& pass) = 0;
    // The world is not drawn this frame (the shown pages hide it): the UI
    // clears the screen before it draws instead.
    virtual void UpdateWithoutWorld(float dt) { (void)dt; }

    // The screenshot being counted down is taken without the UI (the
    // options' flag 0x4).
    virtual bool IsScreenshotWithoutUI() const { return false; }
    // The player must act (dead and waiting, or choosing where to respawn):
    // the hidden root page is shown again.
    virtual bool MustPlayerAct() const { return false; }

    // The UI's drawing, in its order: the queues flushed before it (timer
    // 48), the render core's state flag saved, the render state for 2D
    // drawing pushed, the screen cleared when the world was not drawn, and
    // the render core prepared for 2D drawing; after it the queues flushed
    // again (timer 49), the state popped, 2D drawing finished and the state
    // flag restored.
    virtual void BeginUI(bool worldDrawn) { (void)worldDrawn; }
    virtual void EndUI() {}
    // Timer 29 around the UI's own render.
    virtual void StartUITimer() {}
    virtual void StopUITimer() {}
};
