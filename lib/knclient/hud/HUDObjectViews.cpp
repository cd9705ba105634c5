/*
 * Keeps the list of views open over game objects, each entry owning its view and marked open or
 * queued. OpenObjectView first asks TakeBackView for an existing view, then makes a new one and
 * passes it to OpenView, which registers it. CloseView usually just clears the mark and leaves the
 * entry in mViews, where it can be taken back until PurgeClosedViews deletes it. A ViewEntry
 * pointer holds only until mViews next grows or shrinks, so methods that run view code look
 * entries up again or work from a copied list.
 */
#include <algorithm>

#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUDObjectViews.h"

#include "knclient/hud/HUD.h"
#include "knclient/hud/views/HUDView.h"
#include "knclient/hud/views/InventoryOverlay.h"
#include "knclient/hud/views/TradeViewUI.h"
#include "knclient/hud/windows/PlayerInterfaceMenu.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/ObjectClassId.h"

// The HUD's object-view registry (HUDObjectViews.h).

HUDObjectViews::HUDObjectViews(HUD& hud, const ClientContext& context)
    : mHud(hud), mContext(context) {}

// Defined here rather than in the header, because destroying the unique_ptr entries needs the
// complete HUDView type, which the header only forward-declares.
HUDObjectViews::~HUDObjectViews() = default;

HUDObjectViews::ViewEntry* HUDObjectViews::FindView(const HUDView* view) {
    for (ViewEntry& entry : mViews) {
        if (entry.view.get() == view) {
            return &entry;
        }
    }
    return nullptr;
}

// Changes no entry, unlike TakeBackView. The open view is searched for first, through the whole
// list, so a queued one earlier in the list cannot hide it.
HUDObjectViews::ViewEntry* HUDObjectViews::FindView(const GameObject* object, int32_t queuedMode) {
    if (object == nullptr) {
        return nullptr;
    }
    for (ViewEntry& entry : mViews) {
        if (entry.open && entry.view->GetObject() == object) {
            return &entry;
        }
    }
    // A queued view of another mode stays queued: it is closed already.
    for (ViewEntry& entry : mViews) {
        if (!entry.open && entry.view->GetObject() == object &&
            entry.view->GetMode() == queuedMode) {
            return &entry;
        }
    }
    return nullptr;
}

// Marks a queued view open without showing it, so the caller must either show it or clear the mark
// again. With queued views of modes 1 and 4 in that order, asking for 4 picks the second, while
// asking for 7 keeps the first.
HUDObjectViews::ViewEntry* HUDObjectViews::TakeBackView(const GameObject* object,
                                                        int32_t queuedMode, bool* queued) {
    *queued = false;
    if (object == nullptr) {
        return nullptr;
    }
    ViewEntry* back = nullptr;
    for (ViewEntry& entry : mViews) {
        if (entry.view->GetObject() != object) {
            continue;
        }
        // An open view wins at once, whatever its mode; `queued` stays false, which tells the
        // caller that the view still has to be closed properly.
        if (entry.open) {
            return &entry;
        }
        // Of the queued ones, one of the mode asked for comes first.
        if (back == nullptr ||
            (back->view->GetMode() != queuedMode && entry.view->GetMode() == queuedMode)) {
            back = &entry;
        }
    }
    if (back != nullptr) {
        back->open = true;
        *queued = true;
    }
    return back;
}

HUDView* HUDObjectViews::FindObjectView(const GameObject* object) {
    bool queued = false;
    // The mode only ranks queued views against each other, so with -1 matching none of them the
    // first queued view in the list is taken.
    ViewEntry* entry = TakeBackView(object, -1, &queued);
    return entry != nullptr ? entry->view.get() : nullptr;
}

bool HUDObjectViews::HasObjectView(const GameObject* object) const {
    return object != nullptr &&
           std::any_of(mViews.begin(), mViews.end(), [object](const ViewEntry& entry) {
               return entry.view->GetObject() == object;
           });
}

HUDView* HUDObjectViews::OpenObjectView(GameObject* object, int32_t mode, const UIPoint* position) {
    bool queued = false;
    // An object open in mode 1 and asked for in mode 4 comes back here with `queued` false, is
    // closed below, and a new view is made. The entry must not be used after that, since CloseView
    // may erase it and OpenView may reallocate mViews.
    if (ViewEntry* entry = TakeBackView(object, mode, &queued)) {
        if (entry->view->GetMode() == mode) {
            (void)entry->view->SetVisible(true);
            return entry->view.get();
        }
        // One view per object: the old mode's view is closed and queued; one
        // taken back from the queue was closed already and only goes back.
        if (queued) {
            // Only undoes the mark set by TakeBackView; going through CloseView would run Hide and
            // OnClose on this view a second time.
            entry->open = false;
        } else {
            (void)CloseView(entry->view.get());
        }
    }
    // The inventory is the HUD's own view of an avatar; the other modes'
    // windows come from the installed factory.
    if (mode == HUDView::kModeInventory && As<Avatar>(object) != nullptr) {
        return OpenView(std::make_unique<InventoryOverlay>(mContext, object), position);
    }
    if (!mViewFactory) {
        return nullptr;
    }
    return OpenView(mViewFactory(object, mode), position);
}

// Does not look for another view of the same object; OpenObjectView settles that before it comes
// here. The view joins mViews only after Open succeeds, so a failing one is destroyed with the
// parameter, and during Open the registry does not list it yet.
HUDView* HUDObjectViews::OpenView(std::unique_ptr<HUDView> view, const UIPoint* position) {
    if (view == nullptr) {
        return nullptr;
    }
    const UIPoint fallback(100, 100);
    if (!view->Open(position != nullptr ? position : &fallback)) {
        return nullptr;
    }
    // Read before the move below, which leaves `view` null.
    HUDView* opened = view.get();
    mViews.push_back({std::move(view), true});
    (void)opened->SetVisible(true);
    return opened;
}

// mTradeView is only tested here, not set: the window registers itself through SetTradeView.
// Without a session the own avatar is passed on as null.
TradeViewUI* HUDObjectViews::StartTrade(GameObject* other, bool initiator) {
    if (other == nullptr || mTradeView != nullptr) {
        return nullptr;
    }
    SessionFace* game = mHud.Session();
    GameObject* own = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    const UIPoint at(50, 100);
    // Only the initiator's other object views make way; an invited player keeps his open while the
    // prompt shows.
    if (initiator) {
        CloseAllObjectViews();
    }
    // The downcast holds because OpenView returns either null or the very object made here.
    auto* view = static_cast<TradeViewUI*>(
        OpenView(std::make_unique<TradeViewUI>(mContext, own, other), &at));
    if (view == nullptr) {
        return nullptr;
    }
    if (initiator) {
        view->SendInvitation();
    } else {
        view->ShowInvitation();
    }
    return view;
}

void HUDObjectViews::OpenPlayerMenu(GameObject* target) {
    auto* menu = mHud.GetWindowAs<PlayerInterfaceMenu>(HUDRole::kPlayerInterfaceMenu);
    // Checked before anything closes, so a missing menu or page leaves the other windows as they
    // were.
    if (menu == nullptr || mHud.GetPage() == nullptr) {
        return;
    }
    (void)mHud.CloseAllWindows(false);
    menu->Open(target);
}

void HUDObjectViews::OpenObjectWithInventory(GameObject* own, GameObject* other) {
    if (other == nullptr) {
        return;
    }
    (void)mHud.CloseAllWindows(false);
    // A terminal takes no partner view: `own` is not used, and without a position a new view opens
    // at OpenView's default place.
    if (other->IsKindOf(ObjectClassId::Terminal)) {
        (void)OpenObjectView(other, HUDView::kModeTerminal);
        return;
    }
    const UIPoint otherAt(50, 100);
    const UIPoint ownAt(500, 100);
    (void)OpenObjectView(other, HUDView::kModeTerminal, &otherAt);
    if (own != nullptr) {
        (void)OpenObjectView(own, HUDView::kModeInventory, &ownAt);
    }
}

void HUDObjectViews::OpenVehicleLoadoutViews(GameObject* own, GameObject* vehicle) {
    if (vehicle == nullptr) {
        return;
    }
    const bool frame = vehicle->IsKindOf(ObjectClassId::FrameVehicle);
    GameObject* terminal = nullptr;
    // Must run before CloseAllWindows, because only open entries count as the terminal in use. The
    // game object is kept, not its view; when several match, the first in the list is taken.
    for (const ViewEntry& entry : mViews) {
        GameObject* object = entry.open ? entry.view->GetObject() : nullptr;
        if (object != nullptr && terminal == nullptr &&
            object->IsKindOf(frame ? ObjectClassId::BFMTerminal : ObjectClassId::RearmTerminal)) {
            terminal = object;
        }
    }
    (void)mHud.CloseAllWindows(false);
    const UIPoint ownAt(500, 100);
    if (terminal != nullptr) {
        (void)OpenObjectView(terminal, HUDView::kModeTerminal);
    } else if (own != nullptr) {
        (void)OpenObjectView(own, HUDView::kModeInventory, &ownAt);
    }
    // The frame viewer needs both a frame and its open terminal; a frame without one is shown in
    // kModeTerminal like any other vehicle.
    const UIPoint vehicleAt(50, 100);
    (void)OpenObjectView(
        vehicle, frame && terminal != nullptr ? HUDView::kModeBattleFrame : HUDView::kModeTerminal,
        &vehicleAt);
}

void HUDObjectViews::CloseViewsOfClass(uint32_t classId) {
    // Gathered first, because CloseView runs view code and erases a trade view's entry, either of
    // which could invalidate the loop over mViews.
    std::vector<HUDView*> doomed;
    for (const ViewEntry& entry : mViews) {
        GameObject* object = entry.view->GetObject();
        if (entry.open && object != nullptr && object->IsKindOf(classId)) {
            doomed.push_back(entry.view.get());
        }
    }
    for (HUDView* view : doomed) {
        (void)CloseView(view);
    }
}

void HUDObjectViews::CloseObjectView(GameObject* object, bool closedByServer) {
    if (ViewEntry* entry = FindView(object, -1); entry != nullptr && entry->open) {
        // Set before CloseView, so that the view's OnClose can already tell who closed it.
        entry->view->SetClosedByServer(closedByServer);
        (void)CloseView(entry->view.get());
    }
}

void HUDObjectViews::RefreshObjectViews() {
    // Views closed by now no longer count: only the open ones keep the cursor.
    mHud.ReleaseMouseCursor(false);
}

bool HUDObjectViews::ToggleObjectView(GameObject* object, int32_t mode, const UIPoint* position) {
    // Mode counts: an object open in mode 1 and toggled in mode 4 does not close here, but falls
    // through to the reopening below.
    for (const ViewEntry& entry : mViews) {
        if (entry.open && entry.view->GetObject() == object && entry.view->GetMode() == mode) {
            CloseObjectView(object, false);
            return true;
        }
    }
    (void)mHud.CloseAllWindows(false);
    (void)OpenObjectView(object, mode, position);
    return true;
}

bool HUDObjectViews::CloseView(HUDView* view) {
    return CloseView(view, true);
}

// The result says whether the view was deleted, not whether it closed: a view that has just been
// queued also gives false. With `deleteTrade` false a trade view is queued too.
bool HUDObjectViews::CloseView(HUDView* view, bool deleteTrade) {
    ViewEntry* entry = FindView(view);
    // A queued view is closed already: it is never closed or queued twice.
    if (entry == nullptr || !entry->open) {
        return false;
    }
    // Closed before it hides, so the cursor's release sees it gone.
    entry->open = false;
    // The mark is already cleared, so a CloseView call made from Hide or OnClose for this same
    // view returns at the top instead of recursing.
    view->Hide();
    view->OnClose();
    if (!deleteTrade || view->GetMode() != HUDView::kModeTrade) {
        return false;
    }
    // Looked up again because Hide and OnClose may have changed mViews, leaving the earlier entry
    // pointer stale.
    entry = FindView(view);
    if (entry != nullptr) {
        // Moved out first so that the view is destroyed at the end of this block, after its entry
        // has left the list.
        std::unique_ptr<HUDView> gone = std::move(entry->view);
        mViews.erase(mViews.begin() + (entry - mViews.data()));
    }
    return true;
}

void HUDObjectViews::CloseAllObjectViews() {
    // A copy of the pointers, since closing runs view code that may change mViews. Each is checked
    // against the registry again before use.
    std::vector<HUDView*> open;
    for (const ViewEntry& entry : mViews) {
        if (entry.open) {
            open.push_back(entry.view.get());
        }
    }
    for (HUDView* view : open) {
        // A view closed earlier in this loop may have taken others with it.
        // All at once, a trade view is queued like the others.
        if (const ViewEntry* entry = FindView(view); entry != nullptr && entry->open) {
            (void)CloseView(view, false);
        }
    }
}

// Compares addresses without touching the view, so a pointer to a view already deleted may be
// asked about.
bool HUDObjectViews::IsViewOpen(const HUDView* view) const {
    return std::any_of(mViews.begin(), mViews.end(), [view](const ViewEntry& entry) {
        return entry.view.get() == view && entry.open;
    });
}

size_t HUDObjectViews::GetOpenViewCount() const {
    return static_cast<size_t>(std::count_if(mViews.begin(), mViews.end(),
                                             [](const ViewEntry& entry) { return entry.open; }));
}

void HUDObjectViews::PurgeClosedViews() {
    std::vector<std::unique_ptr<HUDView>> closed;
    for (auto it = mViews.begin(); it != mViews.end();) {
        if (it->open) {
            ++it;
            continue;
        }
        // The view is moved out before the erase, which would otherwise destroy it in the middle
        // of the loop.
        closed.push_back(std::move(it->view));
        it = mViews.erase(it);
    }
    // Deleted once the registry no longer lists them: a view's destructor
    // may ask the HUD about its views.
    closed.clear();
}

size_t HUDObjectViews::GetClosedViewCount() const {
    return static_cast<size_t>(std::count_if(mViews.begin(), mViews.end(),
                                             [](const ViewEntry& entry) { return !entry.open; }));
}

void HUDObjectViews::DestroyViews() {
    // The entries move to a local list first, so a view's destructor that asks the registry finds
    // it empty rather than half destroyed.
    std::vector<ViewEntry> views = std::move(mViews);
    mViews.clear();
    views.clear();
}

bool HUDObjectViews::IsCursorNeededByView() const {
    return std::any_of(mViews.begin(), mViews.end(), [](const ViewEntry& entry) {
        return entry.open && entry.view->NeedsMouseCursor();
    });
}

// The pointers stay owned by the registry: a closed view is still valid until it is purged, a
// deleted one is not.
std::vector<HUDView*> HUDObjectViews::GetOpenViewsOf(const GameObject* object) const {
    std::vector<HUDView*> views;
    for (const ViewEntry& entry : mViews) {
        if (entry.open && entry.view != nullptr && entry.view->GetObject() == object) {
            views.push_back(entry.view.get());
        }
    }
    return views;
}

std::vector<HUDView*> HUDObjectViews::GetOpenViews() const {
    std::vector<HUDView*> views;
    for (const ViewEntry& entry : mViews) {
        if (entry.open) {
            views.push_back(entry.view.get());
        }
    }
    return views;
}
