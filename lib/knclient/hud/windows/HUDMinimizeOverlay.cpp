/*
 * Keeps a list of minimised windows and a set of buttons, paired by comparing a button's name with
 * a window's page name. Adding, removing or restoring a window toggles its button and then calls
 * Relayout, which places the visible buttons and resizes the page. Moving the page goes through
 * UpdateSide, which picks the nearest screen edge and lays the bar out again when that edge
 * changes. AttachWidget has to come first, since without buttons AddWindow takes nothing.
 */
#include "knclient/hud/windows/HUDMinimizeOverlay.h"

#include <algorithm>

#include "ui/UIBaseObject.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/UIWidget.h"

namespace {
namespace FILE_LOCAL {

constexpr const char* kButtonNames[] = {"Help", "Inventory", "Trade"};

}  // namespace FILE_LOCAL
}  // namespace

HUDMinimizeOverlay::~HUDMinimizeOverlay() {
    // Named with its class because a destructor does not dispatch to a subclass.
    HUDMinimizeOverlay::DetachWidget();
}

bool HUDMinimizeOverlay::AttachWidget(UIWidget* page) {
    // Lets go of the buttons of an earlier page, so attaching twice leaves no callback behind and
    // no button listed twice.
    ReleaseButtons();
    mPage.Reset(page);
    if (page != nullptr) {
        (void)HUDWindow::AttachWidget(page);
        for (const char* name : FILE_LOCAL::kButtonNames) {
            UIBaseObject* found = page->GetObjectFromPathTyped(name, UITypeId::Button);
            if (found == nullptr) {
                continue;
            }
            auto* button = static_cast<UIWidget*>(found);
            button->AddCallback(this);
            button->SetVisible(false);
            mButtons.emplace_back(button);
        }
        (void)UpdateSide();
    }
    (void)LoadLayout();
    // The bar is no dialog: Escape leaves it.
    SetFlag(kHideOnEscape, false);
    return true;
}

void HUDMinimizeOverlay::DetachWidget() {
    (void)SaveLayout();
    // Comes after the layout is saved and before the page reference is dropped.
    ReleaseButtons();
    HUDWindow::DetachWidget();
    mPage.Reset(nullptr);
}

void HUDMinimizeOverlay::ReleaseButtons() {
    for (const UIRef<UIWidget>& button : mButtons) {
        button->RemoveCallback(this);
    }
    mButtons.clear();
    // The minimised windows are forgotten too, as their entries mean nothing without buttons.
    mWindows.clear();
}

bool HUDMinimizeOverlay::Belongs(const UIWidget* button, const HUDWindow* window) {
    // The empty test keeps a window without a page name from matching a button without a name.
    return window != nullptr && !window->GetPageName().empty() &&
           button->GetName() == window->GetPageName();
}

void HUDMinimizeOverlay::AddWindow(HUDWindow* window) {
    if (window == nullptr) {
        return;
    }
    for (const UIRef<UIWidget>& button : mButtons) {
        if (Belongs(button.Get(), window)) {
            mWindows.push_back(window);
            button->SetVisible(true);
            Relayout();
            return;
        }
    }
}

void HUDMinimizeOverlay::RemoveWindow(HUDWindow* window) {
    if (window == nullptr) {
        return;
    }
    auto at = std::find(mWindows.begin(), mWindows.end(), window);
    if (at != mWindows.end()) {
        mWindows.erase(at);
    }
    // Searched even when the window was not in the list, so its button ends up hidden either way.
    for (const UIRef<UIWidget>& button : mButtons) {
        if (Belongs(button.Get(), window)) {
            button->SetVisible(false);
            Relayout();
            return;
        }
    }
}

void HUDMinimizeOverlay::OnButtonPressed(UIWidget* pressed) {
    auto mine = std::find_if(mButtons.begin(), mButtons.end(),
                             [pressed](const UIRef<UIWidget>& b) { return b.Get() == pressed; });
    if (mine == mButtons.end()) {
        return;
    }
    // Held: restoring the window may change the lists.
    const UIRef<UIWidget> button = *mine;
    const std::vector<HUDWindow*> windows = mWindows;
    for (HUDWindow* window : windows) {
        if (Belongs(button.Get(), window)) {
            (void)window->SetMinimized(false, true);
            break;
        }
    }
    button->SetVisible(false);
    Relayout();
}

void HUDMinimizeOverlay::OnUserMoveResize(UIWidget* widget, UIRect& rect) {
    (void)rect;
    if (widget == nullptr || widget != mPage.Get()) {
        return;
    }
    UIManager* manager = UIManager::Find();
    if (manager == nullptr || manager->GetRootPage() == nullptr) {
        return;
    }
    (void)UpdateSide();
}

bool HUDMinimizeOverlay::UpdateSide() {
    if (!mPage) {
        return false;
    }
    const UIBaseObject* rootObject = mPage->GetRoot();
    // Used when there is neither a manager with a root page nor another widget at the root of the
    // page's tree.
    UIPoint root(800, 600);
    if (UIManager* manager = UIManager::Find(); manager != nullptr && manager->GetRootPage()) {
        root = manager->GetRootPage()->GetSize();
    } else if (rootObject != nullptr && rootObject != mPage.Get() &&
               rootObject->IsA(UITypeId::Widget)) {
        root = static_cast<const UIWidget*>(rootObject)->GetSize();
    }
    // The bar's centre is what counts. On an 800 by 600 screen a centre of (100, 300) is 100 from
    // the left and 300 from top and bottom, so left holds; (400, 50) gives top. The tests are
    // strict, so a tie such as (100, 100) keeps the present side.
    const UIPoint at = mPage->GetLocation();
    const int32_t cx = at.x + mPage->GetWidth() / 2;
    const int32_t cy = at.y + mPage->GetHeight() / 2;
    const int32_t W = root.x;
    const int32_t H = root.y;
    // Each edge's distance against the two edges beside it, never the
    // opposite one; the first test that names another side wins.
    const struct {
        bool holds;
        int32_t side;
    } tests[] = {
        {cx < cy && cx < H - cy, kLeft},
        {cy < cx && cy < W - cx, kTop},
        {W - cx < cy && W - cx < H - cy, kRight},
        {H - cy < cx && H - cy < W - cx, kBottom},
    };
    for (const auto& test : tests) {
        if (test.holds && test.side != mSide) {
            mSide = test.side;
            Relayout();
            return true;
        }
    }
    return false;
}

void HUDMinimizeOverlay::Relayout() {
    if (!mPage) {
        return;
    }
    const bool row = mSide == kTop || mSide == kBottom;
    // Two 32 by 32 buttons in a row go to x 19 and 55, leaving x at 91, so the page becomes 110
    // wide and 62 high. In a column they go to y 12 and 48, leaving y at 84, so the page becomes
    // 70 wide and 102 high.
    int32_t x = kMarginX;
    int32_t y = kMarginY;
    int32_t barHeight = kMarginY;
    int32_t shown = 0;
    // The outer loop runs over the windows, so the buttons stand in the order in which their
    // windows were minimised.
    for (HUDWindow* window : mWindows) {
        for (const UIRef<UIWidget>& button : mButtons) {
            if (!Belongs(button.Get(), window) || !button->IsVisible()) {
                continue;
            }
            if (row) {
                button->SetLocation(UIPoint(x, kMarginY));
                barHeight = button->GetHeight() + 30;
                x += button->GetWidth() + kGap;
            } else {
                button->SetLocation(UIPoint(kMarginX, y));
                y += button->GetHeight() + kGap;
                // In a column x is no position but the page's width, taken from the button placed
                // last.
                x = button->GetWidth() + 38;
            }
            ++shown;
        }
    }
    if (row) {
        mPage->SetSize(UIPoint(x + kMarginX, barHeight));
    } else {
        mPage->SetSize(UIPoint(x, y + 18));
    }
    mPage->SetVisible(shown > 0);
}
