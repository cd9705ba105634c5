#pragma once
#include <array>
#include <cstdint>

#include "ui/UITypes.h"

class Avatar;
struct ClientContext;
class GameObject;
class HUD;
class UIButton;
class UIImage;
class UIPage;
class UIProgressbar;
class UIText;
class UIWidget;

// One item box of the active item strip: a page under "InventoryPage" that
// shows what one holster (or a seat's or battle frame's weapon) carries: the
// weapon's picture, its fire-mode lamps, the magazine and reserve counts, a
// fill bar, the ammunition picture and the key that selects the holster.
// The strip owns its boxes; the widgets are borrowed from the UI tree.
class ActiveItemSlot {
public:
    static constexpr int32_t kLamps = 4;
    static constexpr int32_t kFrameArm1Action = 155;
    static constexpr int32_t kFrameArm2Action = 156;
    // The picture's height, and its widest width.
    static constexpr int32_t kIconHeight = 17;
    static constexpr int32_t kIconMaxWidth = 67;
    static constexpr UIColor AmmoBarColor{0, 242, 201, 255};
    static constexpr UIColor DestroyedAmmoBarColor{192, 192, 192, 255};
    static constexpr UIColor CurrentFireModeColor{255, 220, 0, 255};
    static constexpr UIColor OtherFireModeColor{128, 110, 0, 255};

    // `hud` answers the held weapon while the avatar sits in a seat; the
    // texts and key names are the context's (it outlives the slot).
    ActiveItemSlot(const ClientContext& context, HUD* hud) : mContext(&context), mHud(hud) {}

    // Binds the box page `name` under the parent; always true.  A missing
    // page leaves every member null and every refresh without effect.
    bool Attach(UIPage* parent, const char* name, int32_t holsterIndex, int32_t action);
    void Reset();

    void SetVisible(bool visible);
    bool IsVisible() const;
    UIPoint GetSize() const;
    void SetLocation(UIPoint location);
    // Shows "Highlight" and the page at full opacity, else half.
    void SetHighlighted(bool highlighted);

    // The item this box shows for the avatar (see the .cpp).
    GameObject* GetItem(Avatar* avatar) const;
    void Update(Avatar* avatar);
    void UpdateAmmoCount(Avatar* avatar);
    void UpdateReserveAmmo(Avatar* avatar);
    void UpdateAmmoIcon(Avatar* avatar);
    void UpdateFireModeColors(Avatar* avatar);
    void UpdateWeaponIcon(GameObject* item, Avatar* avatar);
    void UpdateHolsterText();

    // The icon size for a style of w x h: 17 high, or 67 wide when that
    // would be wider (truncated).
    static UIPoint IconSize(UIPoint styleSize);
    // A class name without a trailing "_left" or "_right" (any case).
    static std::string BaseItemName(const std::string& className);

    int32_t GetHolsterIndex() const { return mHolsterIndex; }
    int32_t GetAction() const { return mAction; }
    UIPage* GetPage() const { return mPage; }
    UIWidget* GetHighlight() const { return mHighlight; }
    UIProgressbar* GetAmmoProgress() const { return mAmmoProgress; }
    UIButton* GetAmmoCount() const { return mAmmoCount; }
    UIText* GetReserveAmmo() const { return mReserveAmmo; }
    UIImage* GetDestroyed() const { return mDestroyed; }
    UIButton* GetLamp(int32_t index) const {
        return index >= 0 && index < kLamps ? mModes[static_cast<size_t>(index)] : nullptr;
    }

private:
    void SetBarColor(const UIColor& colour);

    const ClientContext* mContext;
    HUD* mHud = nullptr;
    int32_t mHolsterIndex = -1;
    int32_t mAction = 0;
    UIPage* mPage = nullptr;
    UIButton* mAmmoCount = nullptr;
    UIImage* mAmmoIcon = nullptr;
    UIText* mReserveAmmo = nullptr;
    std::array<UIButton*, kLamps> mModes{};
    UIText* mHolsterText = nullptr;
    UIProgressbar* mAmmoProgress = nullptr;
    UIWidget* mHighlight = nullptr;
    UIPage* mWeaponIconPage = nullptr;
    UIImage* mWeaponIcon = nullptr;
    UIImage* mDestroyed = nullptr;
    bool mFrameArm1 = false;
    bool mFrameArm2 = false;
};
