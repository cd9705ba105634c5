#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "knobjects/shared/registry/GameObjectObserver.h"

class GameObject;
class GameObjectMessage;
class UIImage;
class UIManager;
class UIPage;

// A status light of the HUD page: an indicator page of the markup with a
// few images, of which one shows at a time.  The light watches the local
// player's avatar and is shown at full opacity, hidden, or fading out.  It
// is no HUD window: it never moves and keeps no layout.
class HUDIcon : public GameObjectObserver {
public:
    // The icon's effects run on the UI manager it is made with.
    HUDIcon(const char* indicatorName, UIManager& manager);
    ~HUDIcon() override;

    // Appends an image name; its index in the list.
    int AddIconName(const std::string& name);
    // Finds the indicator page and its images under the HUD page and starts
    // hearing avatar changes.  False (and the icon inert) without the page.
    bool AttachToPage(UIPage* hudPage);

    void Show();
    void Hide();
    // From the current opacity to 0 at one opacity unit a second.
    void FadeOut();
    void SetShown(bool shown) { shown ? Show() : Hide(); }

    void NotifyObjectChanged(GameObjectMessage* message) final { OnMessage(message); }
    virtual void OnMessage(GameObjectMessage* message);
    virtual void Subscribe();
    virtual void Unsubscribe();
    virtual void ResetColor();

    // An object subscription to the code of the watched avatar; nothing
    // without one.
    void SubscribePlayerCode(uint32_t code);
    void UnsubscribePlayerCode(uint32_t code);

    GameObject* GetPlayer() const { return mPlayer; }
    UIPage* GetIndicator() const { return mIndicator; }
    const std::u16string& GetIndicatorName() const { return mIndicatorName; }
    UIImage* GetIcon(size_t index) const { return index < mIcons.size() ? mIcons[index] : nullptr; }
    size_t GetIconCount() const { return mIcons.size(); }
    int32_t GetSelectedIcon() const { return mSelectedIcon; }
    bool IsFading() const { return mFading; }
    float GetFadeLevel() const { return mFadeLevel; }
    // Shown at full strength: the page is visible and no fade runs.
    bool IsShown() const;

protected:
    void SetSelectedIcon(int32_t index) { mSelectedIcon = index; }

private:
    GameObject* mPlayer = nullptr;
    UIManager& mManager;
    std::u16string mIndicatorName;
    UIPage* mIndicator = nullptr;
    std::vector<std::u16string> mIconNames;
    std::vector<UIImage*> mIcons;
    int32_t mSelectedIcon = 0;
    float mFadeLevel = 0.0f;
    bool mFading = false;
    bool mHearsAvatarChanges = false;
};

// The bomber's "bomb ready" light; it fades when the avatar changes seat.
class HUDIconBombEnabled : public HUDIcon {
public:
    explicit HUDIconBombEnabled(UIManager& manager);
    void OnMessage(GameObjectMessage* message) override;
    void Subscribe() override;
    void Unsubscribe() override;
};

// The bomber's "bomb not ready" light.
class HUDIconBombDisabled : public HUDIcon {
public:
    explicit HUDIconBombDisabled(UIManager& manager);
    void OnMessage(GameObjectMessage* message) override;
    void Subscribe() override;
    void Unsubscribe() override;
};

// The air-radar light: shown and faded by the server's actions; once the
// avatar mounts anything it fades and stops hearing the avatar until the
// next avatar change.
class HUDIconMosquito : public HUDIcon {
public:
    explicit HUDIconMosquito(UIManager& manager);
    void OnMessage(GameObjectMessage* message) override;
    void Subscribe() override;
    void Unsubscribe() override;
};

// The "detected" light: follows the avatar's detected state.
class HUDIconRadar : public HUDIcon {
public:
    // The state kind of being detected.
    static constexpr int32_t kDetectedState = 11;
    explicit HUDIconRadar(UIManager& manager);
    void OnMessage(GameObjectMessage* message) override;
};

// The crouch light: the soldier's crouch, or the battle frame's with the
// frame's own picture.
class HUDIconCrouch : public HUDIcon {
public:
    enum Image : int32_t { kCrouch = 0, kAphelion = 1, kColossus = 2, kPeregrine = 3 };
    explicit HUDIconCrouch(UIManager& manager);
    void OnMessage(GameObjectMessage* message) override;
    void Subscribe() override;
    void Unsubscribe() override;
    // Follows the battle frame's crouch (null or another object: none).
    void WatchFrame(GameObject* object);
    GameObject* GetWatchedFrame() const { return mWatchedFrame; }
    // The image of a frame type name.
    static int32_t ImageForFrameType(const char* typeName);

private:
    void StopWatchingFrame();

    GameObject* mWatchedFrame = nullptr;
};
