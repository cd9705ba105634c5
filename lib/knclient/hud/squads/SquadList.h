#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "knclient/ui/ClientContext.h"
#include "knclient/ui/HUDWindow.h"
#include "ui/UIWidget.h"

class Squad;
class SquadMember;
class UIButton;
class UIImage;
class UIPage;
class UIProgressbar;
class UIText;

// One member cell of the squad bar.
struct SquadListCell {
    SquadMember* member = nullptr;
    // Left, top, right, bottom in page coordinates; all 0 for an empty cell.
    int32_t rect[4] = {0, 0, 0, 0};
    UIText* numberText = nullptr;
    UIText* nameText = nullptr;
    UIText* gridText = nullptr;
    UIProgressbar* healthBar = nullptr;
    UIProgressbar* armorBar = nullptr;
    UIImage* border = nullptr;
};

// The squad bar: the player's squad and the other squads of the platoon as
// up to three lines of ten member cells, pinned to the top or the bottom
// edge of the screen; the HUD keeps its height out of the area the other
// windows use.  Shown only while the player is in a squad.
class SquadList : public HUDWindow {
public:
    static constexpr int32_t kCellCount = 30;
    static constexpr int32_t kLineHeight = 28;
    static constexpr int32_t kCellHeight = 24;
    // The width left of the cells and the least cell width.
    static constexpr int32_t kLeftMargin = 57;
    static constexpr int32_t kDefaultCellWidth = 70;
    static constexpr int32_t kMinCellWidth = 74;
    // HUD colours: the platoon's three squads, range classes, states.
    static constexpr int32_t kSquadColours[3] = {18, 19, 20};
    static constexpr int32_t kMediumRangeColour = 21;
    static constexpr int32_t kLongRangeColour = 22;
    static constexpr int32_t kVoiceColour = 64;
    static constexpr int32_t kTalkingColour = 65;
    static constexpr int32_t kTextColour = 66;
    // The key actions that start a tell to squad slots 1..10.
    static constexpr int32_t kFirstTellAction = 121;
    static constexpr int32_t kLastTellAction = 130;

    explicit SquadList(const ClientContext& context);
    ~SquadList() override;

    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;
    bool SetVisible(bool show) override;
    void Hide() override;
    bool LoadWindowSettings(const char* section, const IniFile& file) override;
    bool SaveWindowSettings(const char* section, const IniFile& file) override;
    bool OnMessage(UIWidget* widget, const UIMessage& message) override;
    void OnButtonPressed(UIWidget* button) override;
    void OnUserMoveResize(UIWidget* widget, UIRect& rect) override;
    void OnMoveEnd() override;
    void OnHUDAreaChanged() override { Pin(); }

    // Shown when (asked for or the key held) and the player is in a squad.
    void RefreshVisibility();
    void SetKeyHeld(bool held) { mKeyHeld = held; }
    void LayOut();
    void UpdateRows();
    void TellSquadMember(int32_t action);
    // The page at x 0, at the top or the bottom of the screen.
    void Pin();

    bool IsDockedTop() const { return mBarTop; }
    void SetDockedTop(bool top) { mBarTop = top; }
    bool IsWanted() const { return mWantVisible; }
    int32_t GetWidgetHeight() const {
        return GetWidget() != nullptr ? GetWidget()->GetHeight() : 0;
    }
    const SquadListCell& GetCell(int32_t index) const { return mCells[index]; }
    // Cells per line as the last layout chose them, and the cell width.
    const std::array<int32_t, 3>& GetLineQuota() const { return mQuota; }
    int32_t GetCellWidth() const { return mCellWidth; }

private:
    const ClientContext& mContext;
    // A tell to the member through the HUD (the cursor comes with it).
    void BeginTellTo(const std::u16string& name);
    const SquadListCell* CellAt(UIPoint point) const;
    void Refresh();

    UIPage* mPage = nullptr;
    UIButton* mMaximizeButton = nullptr;
    std::array<SquadListCell, kCellCount> mCells{};
    std::array<int32_t, 3> mQuota = {10, 10, 10};
    int32_t mCellWidth = kDefaultCellWidth;
    bool mBarTop = true;
    bool mWantVisible = false;
    bool mKeyHeld = false;
    bool mOneSquadPerLine = true;
};
