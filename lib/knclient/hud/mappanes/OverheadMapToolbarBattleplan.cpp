/*
 * Runs the battleplan drawing controls: colour boxes, tool boxes and a clear button, all found on
 * one level's page. The chosen tool and colour live in the battleplan manager, not here: a press
 * writes them there and passes the edit mode to the map, and Refresh then sets the boxes from the
 * manager's state. Tool 0 means that none is chosen, so the box at index i stands for tool i + 1.
 */
#include "knclient/hud/mappanes/OverheadMapToolbarBattleplan.h"

#include "core/FileLocal.h"

#include <string>

#include "knclient/hud/map/OverheadMapBattleplan.h"
#include "knclient/hud/map/OverheadMapUI.h"
#include "knshare/zones/ClientBattleplanManager.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"

namespace {
namespace FILE_LOCAL {

UIColor PlanToolTint(bool enabled) {
    return enabled ? UIColor(255, 255, 255, 255) : UIColor(128, 128, 128, 255);
}

}  // namespace FILE_LOCAL
}  // namespace

OverheadMapToolbarBattleplan::~OverheadMapToolbarBattleplan() {
    ReleaseControls();
}

ClientBattleplanManager* OverheadMapToolbarBattleplan::Manager() {
    return ClientBattleplanManager::GetInstance();
}

bool OverheadMapToolbarBattleplan::AttachWidget(UIWidget* page) {
    (void)OverheadMapToolbar::AttachWidget(page);
    UIPage* continent = GetViewPage(kLevel);
    // Writes null when the page or the widget is missing, so no pointer from an earlier page
    // survives. The type passed must fit the member's class, because the result is cast without a
    // further check.
    auto find = [continent]<class T>(T*& widget, const std::string& name, int32_t type) {
        widget = continent != nullptr
                     ? static_cast<T*>(continent->GetObjectFromPathTyped(name.c_str(), type))
                     : nullptr;
    };
    for (size_t i = 0; i < kColorCount; ++i) {
        find(mColors[i], "Color" + std::to_string(i) + "Toggle", UITypeId::Checkbox);
        if (mColors[i] != nullptr) {
            UIColor colour;
            // The box is painted in the plan colour of its own index, the same one that a press on
            // it selects.
            colour.SetFromARGB(GetBattleplanColor(static_cast<int32_t>(i)));
            mColors[i]->SetColor(colour);
            mColors[i]->AddCallback(this);
        }
    }
    for (size_t i = 0; i < kToolCount; ++i) {
        find(mTools[i], kToolNames[i], UITypeId::Checkbox);
        if (mTools[i] != nullptr) {
            mTools[i]->AddCallback(this);
        }
    }
    find(mClearAll, "ClearAllButton", UITypeId::Button);
    if (mClearAll != nullptr) {
        mClearAll->AddCallback(this);
    }
    // Comes after the controls are found, because it calls Refresh, which sets their state. It
    // also shows the level page that the base attach has just hidden.
    SetViewLevel(kLevel);
    (void)LoadLayout();
    return true;
}

// Shared by DetachWidget and the destructor; each pointer is nulled after its callback is removed,
// so running it twice is harmless.
void OverheadMapToolbarBattleplan::ReleaseControls() {
    auto release = [this](UIWidget* widget) {
        if (widget != nullptr) {
            widget->RemoveCallback(this);
        }
    };
    for (UICheckbox*& box : mColors) {
        release(box);
        box = nullptr;
    }
    for (UICheckbox*& box : mTools) {
        release(box);
        box = nullptr;
    }
    release(mClearAll);
    mClearAll = nullptr;
}

void OverheadMapToolbarBattleplan::DetachWidget() {
    ReleaseControls();
    OverheadMapToolbar::DetachWidget();
}

// The controls exist only on the kLevel page, so a request for another level still shows that one
// and refreshes.
void OverheadMapToolbarBattleplan::SetViewLevel(int32_t level) {
    (void)level;
    OverheadMapToolbar::SetViewLevel(kLevel);
}

bool OverheadMapToolbarBattleplan::IsUsable() const {
    ClientBattleplanManager* manager = Manager();
    // Drawing needs an editable plan and a single zone in view: neither the interstellar nor the
    // cluster view, and a selected zone other than 0. The null tests come first because the later
    // terms use both pointers.
    return mMap != nullptr && manager != nullptr && manager->CanEdit() &&
           !mMap->IsInterstellarViewShown() && !mMap->IsClusterViewShown() &&
           mMap->GetSelectedZone() != 0;
}

void OverheadMapToolbarBattleplan::Refresh() {
    ClientBattleplanManager* manager = Manager();
    if (mMap == nullptr || manager == nullptr) {
        return;
    }
    const bool usable = IsUsable();
    const int32_t tool = manager->GetTool();
    const int32_t colour = manager->GetColour();
    for (size_t i = 0; i < kColorCount; ++i) {
        if (mColors[i] != nullptr) {
            // While unusable, the boxes are cleared as well as disabled. When usable, colour 2
            // with tool 3 checks mColors[2] and mTools[2].
            mColors[i]->SetChecked(usable && static_cast<int32_t>(i) == colour);
            mColors[i]->SetEnabled(usable);
        }
    }
    for (size_t i = 0; i < kToolCount; ++i) {
        if (mTools[i] != nullptr) {
            mTools[i]->SetChecked(usable && tool == static_cast<int32_t>(i) + 1);
            mTools[i]->SetEnabled(usable);
            mTools[i]->SetColor(FILE_LOCAL::PlanToolTint(usable));
            mTools[i]->SetTint(FILE_LOCAL::PlanToolTint(usable));
        }
    }
    if (mClearAll != nullptr) {
        mClearAll->SetEnabled(usable);
        mClearAll->SetColor(FILE_LOCAL::PlanToolTint(usable));
    }
}

void OverheadMapToolbarBattleplan::OnCheckboxPressed(UIWidget* checkbox) {
    ClientBattleplanManager* manager = Manager();
    if (checkbox == nullptr || mMap == nullptr || manager == nullptr) {
        return;
    }
    // Starting from the manager's current pair lets a colour press keep the tool and a tool press
    // keep the colour.
    int32_t tool = manager->GetTool();
    int32_t colour = manager->GetColour();
    bool checked = false;
    bool known = false;
    for (size_t i = 0; i < kColorCount && !known; ++i) {
        if (mColors[i] != nullptr && mColors[i] == checkbox) {
            mMap->SetEditTextColor(GetBattleplanColor(static_cast<int32_t>(i)));
            colour = static_cast<int32_t>(i);
            // A colour press counts as a choice whatever the box's own state, so pressing the
            // current colour again keeps it; Refresh puts the check mark back.
            checked = true;
            known = true;
        }
    }
    for (size_t i = 0; i < kToolCount && !known; ++i) {
        if (mTools[i] != nullptr && mTools[i] == checkbox) {
            tool = static_cast<int32_t>(i) + 1;
            // A tool box works as a switch: its state after the press tells whether the tool was
            // picked or put down.
            checked = mTools[i]->IsChecked();
            known = true;
        }
    }
    if (!known) {
        return;
    }
    if (checked) {
        mMap->SetBattleplans(true);
        manager->SetToolAndColour(tool, colour);
    } else {
        // Only a tool box that was unchecked gets here. Tool 0 goes to the manager and, through
        // the local copy, to the map's edit mode.
        manager->SetTool(0);
        tool = 0;
    }
    mMap->SetBattleplanEditMode(tool);
    // Makes the boxes exclusive: those that do not match the manager's tool and colour lose their
    // check mark.
    Refresh();
}

void OverheadMapToolbarBattleplan::OnButtonPressed(UIWidget* button) {
    ClientBattleplanManager* manager = Manager();
    if (button == nullptr || button != mClearAll || mMap == nullptr || manager == nullptr) {
        return;
    }
    // The tool is put down in the manager and the map even when the test below finds no single
    // zone in view to empty.
    manager->SetTool(0);
    mMap->SetBattleplanEditMode(0);
    if (!mMap->IsInterstellarViewShown() && !mMap->IsClusterViewShown() &&
        mMap->GetSelectedZone() != 0) {
        // The manager's plan entry point that empties a zone's drawing.
        (void)manager->BeginPlan(static_cast<int32_t>(mMap->GetSelectedZone()));
    }
    Refresh();
}
