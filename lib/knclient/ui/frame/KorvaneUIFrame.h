#pragma once
#include <cstdint>
#include <vector>

#include "knclient/ui/FrameObserver.h"

class KeyMapManager;
class KorvaneUI;
class UIPage;

// The frame of the client UI module, step by step, in the order Run lists:
// the clock and the frame time, the capture modes the shown pages ask for,
// the input and the sessions, the key maps and the free camera's keys, the
// game, the modules and windows, the draw and the idle reports.  The module
// owns it and runs it once a frame.
class KorvaneUIFrame {
public:
    explicit KorvaneUIFrame(KorvaneUI& ui) : mUI(ui) {}
    KorvaneUIFrame(const KorvaneUIFrame&) = delete;
    KorvaneUIFrame& operator=(const KorvaneUIFrame&) = delete;

    void Run();
    // The movement action (Forward 0, Backward 1, ...) was held at this
    // frame's key-map step, whether the free camera then took its key or
    // the game read it.
    bool WasMovementActionHeld(int32_t action) const;

private:
    void RunStep(FrameStep step, void (KorvaneUIFrame::*operation)());
    void ProcessUnloadQueue();
    void CountDownScreenshot();
    void StepClock();
    void ClearCameraInput();
    void TakeFrameTime();
    void TakeKeyboardCapture();
    void ComputeInputModes();
    void BeginKeyboardFrame();
    void SetKeyMapModifiers();
    void DrainVoiceEvents();
    void DispatchInput();
    void UpdateWorldSession();
    void BeginKeyMapsFrame();
    void ApplyKeyMaps();
    void UpdateUIManager();
    void UpdateGame();
    void UpdateModules();
    void UpdateOptionsWindow();
    void UpdateLinkDeadPage();
    void ShowFrameRate();
    void EndKeyboardFrame();
    void DrawUnlessDeviceLost();
    void UpdateIdle();
    void EndKeyMapsFrame();
    bool PageTest(int32_t test) const;
    const std::vector<UIPage*>& ShownPagesForInput() const;
    // The frame's offers of the movement keys to the free camera, and the
    // overhead map's pan keys.
    void OfferFreeCameraKeys(KeyMapManager& keys);
    void PanOverheadMap(const KeyMapManager& keys);

    KorvaneUI& mUI;
    // Bit n: movement action n was held at this frame's key-map step.
    uint32_t mMovementHeld = 0;
};
