#include <algorithm>

#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDView.h"

// The HUD's object-view registry: at most one view per game object, kept for
// reuse after closing (trade windows excepted).

HUD::ViewEntry* HUD::FindView(const HUDView* view) {
    for (ViewEntry& entry : mViews) {
        if (entry.view.get() == view) {
            return &entry;
        }
    }
    return nullptr;
}

HUD::ViewEntry* HUD::FindView(const GameObject* object) {
    for (ViewEntry& entry : mViews) {
        if (object != nullptr && entry.view->GetObject() == object) {
            return &entry;
        }
    }
    return nullptr;
}

HUDView* HUD::OpenObjectView(GameObject* object, int32_t mode, const UIPoint* position) {
    if (ViewEntry* entry = FindView(object)) {
        if (entry->view->GetMode() == mode) {
            entry->open = true;
            (void)entry->view->SetVisible(true);
            return entry->view.get();
        }
        // One view per object: the old mode's view goes.
        (void)CloseView(entry->view.get());
        if (ViewEntry* stale = FindView(object)) {
            std::unique_ptr<HUDView> gone = std::move(stale->view);
            mViews.erase(mViews.begin() + (stale - mViews.data()));
        }
    }
    if (!mViewFactory) {
        return nullptr;
    }
    return OpenView(mViewFactory(object, mode), position);
}

HUDView* HUD::OpenView(std::unique_ptr<HUDView> view, const UIPoint* position) {
    if (view == nullptr) {
        return nullptr;
    }
    const UIPoint fallback(100, 100);
    if (!view->Open(position != nullptr ? position : &fallback)) {
        return nullptr;
    }
    HUDView* opened = view.get();
    mViews.push_back({std::move(view), true});
    (void)opened->SetVisible(true);
    return opened;
}

void HUD::CloseObjectView(GameObject* object, bool closedByServer) {
    if (ViewEntry* entry = FindView(object)) {
        entry->view->SetClosedByServer(closedByServer);
        (void)CloseView(entry->view.get());
    }
}

bool HUD::CloseView(HUDView* view) {
    ViewEntry* entry = FindView(view);
    if (entry == nullptr) {
        return false;
    }
    // Closed before it hides, so the cursor's release sees it gone.
    entry->open = false;
    view->Hide();
    view->OnClose();
    if (view->GetMode() != HUDView::kModeTrade) {
        return false;
    }
    entry = FindView(view);
    if (entry != nullptr) {
        std::unique_ptr<HUDView> gone = std::move(entry->view);
        mViews.erase(mViews.begin() + (entry - mViews.data()));
    }
    return true;
}

void HUD::CloseAllObjectViews() {
    std::vector<HUDView*> open;
    for (const ViewEntry& entry : mViews) {
        if (entry.open) {
            open.push_back(entry.view.get());
        }
    }
    for (HUDView* view : open) {
        // A view closed earlier in this loop may have taken others with it.
        if (const ViewEntry* entry = FindView(view); entry != nullptr && entry->open) {
            (void)CloseView(view);
        }
    }
}

bool HUD::IsViewOpen(const HUDView* view) const {
    return std::any_of(mViews.begin(), mViews.end(), [view](const ViewEntry& entry) {
        return entry.view.get() == view && entry.open;
    });
}

size_t HUD::GetOpenViewCount() const {
    return static_cast<size_t>(std::count_if(mViews.begin(), mViews.end(),
                                             [](const ViewEntry& entry) { return entry.open; }));
}

void HUD::DestroyViews() {
    std::vector<ViewEntry> views = std::move(mViews);
    mViews.clear();
    views.clear();
}

bool HUD::IsCursorNeededByView() const {
    return std::any_of(mViews.begin(), mViews.end(), [](const ViewEntry& entry) {
        return entry.open && entry.view->NeedsMouseCursor();
    });
}
