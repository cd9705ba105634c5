#pragma once
#include <cstdint>

#include "knclient/ui/HUDWindow.h"
#include "ui/UIWidget.h"

// The squad list window, docked at the top or the bottom of the HUD area;
// the HUD keeps its height out of the area the other windows use.
class SquadList : public HUDWindow {
public:
    SquadList() = default;

    bool IsDockedTop() const { return mDockedTop; }
    void SetDockedTop(bool top) { mDockedTop = top; }
    int32_t GetWidgetHeight() const {
        return GetWidget() != nullptr ? GetWidget()->GetHeight() : 0;
    }

private:
    bool mDockedTop = false;
};
