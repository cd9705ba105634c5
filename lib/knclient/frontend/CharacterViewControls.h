#pragma once
#include <cstdint>

class UIButton;
class UIEventCallback;
class UIGameObjectView;
class UIPage;
class UIWidget;

// The turning 3-D character of the character pages: "CharacterView.
// 3DCharacterView" (used only when it is a game object view) and its four
// buttons, which turn and zoom it while they are held down.
class CharacterViewControls {
public:
    static constexpr int32_t kTurn = 16384;
    static constexpr int32_t kTurnStep = 113;
    static constexpr int32_t kStartYaw = 682;
    static constexpr float kZoomStep = 0.02f;
    static constexpr float kMinZoom = 1.0f;
    static constexpr float kMaxZoom = 2.5f;

    // Finds the widgets under the page and adds the callback to them (the
    // view whatever its type); a game object view starts in mode 0 at yaw 682.
    void Attach(UIPage& page, UIEventCallback& callback);
    // Removes the callback and forgets the widgets.
    void Detach(UIEventCallback& callback);
    // One frame: right before left, in before out.
    void Step();
    // The view shows nothing.
    void DropObject();

    UIGameObjectView* GetView() const { return mView; }
    UIWidget* GetViewWidget() const { return mViewWidget; }

    // The yaw after one step of a held turn button (+1 right, -1 left).
    static int32_t TurnedYaw(int32_t yaw, int32_t direction);

private:
    UIWidget* mViewWidget = nullptr;
    UIGameObjectView* mView = nullptr;
    UIButton* mZoomIn = nullptr;
    UIButton* mZoomOut = nullptr;
    UIButton* mRotateLeft = nullptr;
    UIButton* mRotateRight = nullptr;
};
