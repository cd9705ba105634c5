#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "knclient/hud/mappanes/OverheadMapToolbar.h"

class ClientBattleplanManager;
class OverheadMapUI;
class UIButton;
class UICheckbox;

// The battle-plan tools on the overhead map ("BattleplanToolbar", its
// "Continent" page only): the eight pen colours, draw, erase and text, and
// clearing the shown continent's drawing.  Usable while the player may
// edit battle plans and the map shows a continent; the tools reach the
// player's own plan through the session's battle-plan manager.
class OverheadMapToolbarBattleplan final : public OverheadMapToolbar {
public:
    static constexpr size_t kColorCount = 8;
    enum Tool : size_t { kDraw, kErase, kText, kToolCount };
    static constexpr const char* kToolNames[kToolCount] = {"DrawToggle", "EraseToggle",
                                                           "EditTextToggle"};
    static constexpr int32_t kLevel = 2;

    explicit OverheadMapToolbarBattleplan(OverheadMapUI* map) : mMap(map) {}
    ~OverheadMapToolbarBattleplan() override;

    bool AttachWidget(UIWidget* page) override;
    void DetachWidget() override;
    void Refresh() override;
    void SetViewLevel(int32_t level) override;
    void OnCheckboxPressed(UIWidget* checkbox) override;
    void OnButtonPressed(UIWidget* button) override;

    // The session's manager (null without a session: the toolbar does nothing).
    static ClientBattleplanManager* Manager();
    // Whether the tools are usable now.
    bool IsUsable() const;
    UICheckbox* GetColorToggle(size_t index) const {
        return index < kColorCount ? mColors[index] : nullptr;
    }
    UICheckbox* GetToolToggle(size_t tool) const {
        return tool < kToolCount ? mTools[tool] : nullptr;
    }
    UIButton* GetClearButton() const { return mClearAll; }

private:
    void ReleaseControls();

    OverheadMapUI* mMap;
    std::array<UICheckbox*, kColorCount> mColors{};
    std::array<UICheckbox*, kToolCount> mTools{};
    UIButton* mClearAll = nullptr;
};
