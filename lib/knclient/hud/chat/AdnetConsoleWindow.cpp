/*
 * Runs the one console window, which lives in a shared slot. Show reuses a window that still has
 * its page or builds a new one; attaching finds the widgets, registers the window with them, with
 * the object manager and as the console's view, and then replays the history into the list's rows.
 * Later lines arrive through AddMessage. DetachWidget takes those registrations back and clears
 * mPage, which is the mark by which Current tells an open window from a closed one.
 */
#include "knclient/hud/chat/AdnetConsoleWindow.h"

#include <string>

#include "core/Services.h"
#include "core/text/TextConversion.h"
#include "core/text/Utf8.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/messages/ChatMsg.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/templates/UITemplate.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"

namespace {

// The chat type of the request for the next billboard and of its answer.
constexpr uint32_t kWarpToBillboardType = 221;

// The slot comes from the service registry, so it must be installed before Show, Current or
// Destroy is called.
AdnetConsoleSlot& Slot() {
    return Services::Require<AdnetConsoleSlot>();
}

template <class T>
T* Find(UIWidget* under, const char* path, int32_t type) {
    // The cast is unchecked, so the type id passed in has to belong to T.
    return static_cast<T*>(under->GetObjectFromPathTyped(path, type));
}

std::u16string Decimal(int32_t value) {
    return ToWideString(std::to_string(value).c_str());
}

}  // namespace

// Takes the window out of the console, the object manager and the widgets, which would otherwise
// keep a pointer to it. After an earlier detach the pointers are null and the flag is clear, so
// nothing is removed twice.
AdnetConsoleWindow::~AdnetConsoleWindow() {
    DetachWidget();
}

AdnetConsoleWindow* AdnetConsoleWindow::Current() {
    AdnetConsoleWindow* window = Slot().window.get();
    return window != nullptr && window->mPage != nullptr ? window : nullptr;
}

AdnetConsoleWindow* AdnetConsoleWindow::Show(UIPage* hudPage) {
    if (AdnetConsoleWindow* window = Current()) {
        (void)window->SetVisible(true);
        return window;
    }
    if (hudPage == nullptr) {
        return nullptr;
    }
    // Current() found nothing, so anything still in the slot is a detached window; it goes before
    // its successor attaches.
    Slot().window.reset();
    auto window = std::make_unique<AdnetConsoleWindow>();
    auto* page = static_cast<UIWidget*>(hudPage->GetObjectFromPath("AdnetDebugWindow"));
    // The page needs its own test because AttachWidget returns true for null, which would put a
    // window without widgets in the slot.
    if (page == nullptr || !window->AttachWidget(page)) {
        return nullptr;
    }
    (void)window->SetVisible(true);
    Slot().window = std::move(window);
    return Slot().window.get();
}

void AdnetConsoleWindow::Destroy() {
    Slot().window.reset();
}

bool AdnetConsoleWindow::AttachWidget(UIWidget* widget) {
    if (widget == nullptr) {
        return true;
    }
    (void)HUDWindow::AttachWidget(widget);
    mPage = static_cast<UIPage*>(widget);
    mExit = Find<UIButton>(widget, "Exit", UITypeId::Button);
    mList = Find<UIListbox>(widget, "MsgList", UITypeId::Listbox);
    mInspectText = Find<UIText>(widget, "InspectText", UITypeId::Text);
    mNextBillboard = Find<UIButton>(widget, "NextBillboard", UITypeId::Button);
    Listen(true);
    mRows = mList != nullptr ? mList->GetDataSource() : nullptr;
    RefreshNextBillboard();
    if (gGameObjectManager != nullptr) {
        // The result is kept so that DetachWidget removes the observer only if it was really
        // added.
        mWatchingMapLoaded = gGameObjectManager->AddCodeObserver(this, Game_MapLoaded);
    }
    // The replay below adds the whole history again, so rows left in the data source by an earlier
    // window would appear twice.
    if (mRows != nullptr) {
        mRows->Clear();
    }
    AdnetConsole::SetView(this);
    for (const AdnetConsoleRecord& record : AdnetConsole::History()) {
        AddMessage(record);
    }
    return true;
}

void AdnetConsoleWindow::Listen(bool on) {
    for (UIWidget* widget : {static_cast<UIWidget*>(mExit), static_cast<UIWidget*>(mList),
                             static_cast<UIWidget*>(mNextBillboard)}) {
        if (widget == nullptr) {
            continue;
        }
        if (on) {
            widget->AddCallback(this);
        } else {
            widget->RemoveCallback(this);
        }
    }
}

void AdnetConsoleWindow::DetachWidget() {
    if (AdnetConsole::GetView() == this) {
        AdnetConsole::SetView(nullptr);
    }
    if (mWatchingMapLoaded && gGameObjectManager != nullptr) {
        gGameObjectManager->RemoveCodeObserver(this, Game_MapLoaded);
    }
    mWatchingMapLoaded = false;
    // Has to run before the pointers are cleared, since Listen reads them to find the widgets to
    // leave.
    Listen(false);
    mExit = nullptr;
    mList = nullptr;
    mInspectText = nullptr;
    mNextBillboard = nullptr;
    mRows = nullptr;
    mPage = nullptr;
}

// Runs at attach and again after each map load, because the button is offered only while at least
// one billboard object exists.
void AdnetConsoleWindow::RefreshNextBillboard() {
    if (mNextBillboard == nullptr) {
        return;
    }
    const bool billboards =
        gGameObjectManager != nullptr &&
        gGameObjectManager->GetTypeCount(static_cast<uint32_t>(ObjectClassId::Billboard)) >= 1;
    mNextBillboard->SetVisible(billboards);
}

void AdnetConsoleWindow::NotifyObjectChanged(GameObjectMessage* message) {
    if (message != nullptr && message->mCode == Game_MapLoaded) {
        RefreshNextBillboard();
    }
}

// Each row stores the list's width at the time it is added; OnPagePacked rewrites it when the list
// changes size. Rows beyond the limit are dropped from index 0, the oldest, and the view then
// moves to the newest: with 12 rows, to row 11.
void AdnetConsoleWindow::AddMessage(const AdnetConsoleRecord& record) {
    if (mRows == nullptr) {
        return;
    }
    UIRef<UIData> row = MakeUIRef<UIData>();
    (void)row->SetProperty("text", Utf8ToWide(record.text));
    (void)row->SetProperty("color", ToWideString(AdnetConsole::LevelColor(record.level)));
    (void)row->SetProperty("width", Decimal(mList != nullptr ? mList->GetSize().x : 0));
    (void)mRows->AddChild(row.Get());
    // The history is bounded; so are the rows.
    while (mRows->GetChildCount() > static_cast<int32_t>(AdnetConsole::kHistoryLimit)) {
        (void)mRows->RemoveChild(mRows->GetChildByIndex(0));
    }
    if (mList != nullptr && mRows->GetChildCount() > 0) {
        mList->ScrollToRow(mRows->GetChildCount() - 1);
    }
}

void AdnetConsoleWindow::ShowInspectText(const std::string& text) {
    if (mInspectText != nullptr) {
        mInspectText->SetText(Utf8ToWide(text));
    }
}

// Despite the parameter's name it reacts only to the list itself. The row template and the stored
// rows both take the new width before the cache is cleared, so nothing is cached again from the
// old one.
void AdnetConsoleWindow::OnPagePacked(UIWidget* page) {
    if (page == nullptr || page != mList || mList->GetRowTemplate() == nullptr) {
        return;
    }
    UITemplate* rowTemplate = mList->GetRowTemplate();
    rowTemplate->SetSize(mList->GetSize().x, rowTemplate->GetSize().y);
    if (mRows != nullptr) {
        const std::u16string width = Decimal(rowTemplate->GetSize().x);
        for (int32_t i = 0; i < mRows->GetChildCount(); ++i) {
            (void)mRows->GetChildByIndex(i)->SetProperty("width", width);
        }
    }
    mList->ClearCache();
}

void AdnetConsoleWindow::OnButtonPressed(UIWidget* button) {
    // Without this test a null button would match mExit or mNextBillboard on a page that lacks
    // that widget.
    if (button == nullptr) {
        return;
    }
    if (button == mExit) {
        (void)SetVisible(false);
        DetachWidget();
    } else if (button == mNextBillboard) {
        WarpToBillboard();
    }
}

// The request carries nothing but its chat type and reads no member, so it works without an open
// window.
void AdnetConsoleWindow::WarpToBillboard() {
    ChatMsg request;
    request.mChatType = kWarpToBillboardType;
    ClientChatManager::Instance().SendMessage(request);
}
