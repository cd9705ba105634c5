#include "knclient/hud/HUD.h"

#include "core/Log.h"
#include "core/TextConversion.h"
#include "knclient/hud/HUDDialog.h"
#include "knclient/hud/HUDEscape.h"
#include "knclient/hud/HUDMinimizeOverlay.h"
#include "knclient/hud/HUDView.h"
#include "knclient/hud/IMEPage.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"

namespace {
namespace FILE_LOCAL {

// Chat lines kept until the chat windows exist.
constexpr size_t kKeptChatLines = 200;

}  // namespace FILE_LOCAL
}  // namespace

HUD::HUD() : mEscapeLinks(std::make_unique<HUDEscapeLinks>()) {}

HUD::~HUD() {
    DestroyViews();
    DestroyDialogs();
    mEscape.reset();
    mIMEPage.reset();
    // Taken out first: a window detaching from the bar must not find it
    // half destroyed.
    std::unique_ptr<HUDMinimizeOverlay> bar = std::move(mMinimizeBar);
    bar.reset();
}

void HUD::AttachPage(UIPage* page) {
    KorvaneUIHud::AttachPage(page);
    if (page == nullptr) {
        return;
    }
    mMinimizeBar = std::make_unique<HUDMinimizeOverlay>();
    UIBaseObject* minimize = page->GetObjectFromPathTyped("Minimize", UITypeId::Page);
    (void)mMinimizeBar->AttachWidget(static_cast<UIWidget*>(minimize));
    if (auto* escape =
            static_cast<UIWidget*>(page->GetObjectFromPathTyped("EscapeMenu", UITypeId::Page))) {
        mEscape = std::make_unique<HUDEscape>();
        mEscape->SetLinks(*mEscapeLinks);
        (void)mEscape->AttachWidget(escape);
    }
    mIMEPage = std::make_unique<IMEPage>();
    (void)mIMEPage->AttachWidget(
        static_cast<UIWidget*>(page->GetObjectFromPathTyped("IME", UITypeId::Page)));
}

void HUD::SetEscapeLinks(const HUDEscapeLinks& links) {
    *mEscapeLinks = links;
    if (mEscape != nullptr) {
        mEscape->SetLinks(links);
    }
}

void HUD::DetachPage() {
    DestroyViews();
    DestroyDialogs();
    mEscape.reset();
    mIMEPage.reset();
    std::unique_ptr<HUDMinimizeOverlay> bar = std::move(mMinimizeBar);
    bar.reset();
    KorvaneUIHud::DetachPage();
}

void HUD::Update(uint32_t milliseconds) {
    (void)milliseconds;
}

void HUD::PrintChatLine(const std::string& text) {
    klog::Info("HUD", "PrintChatLine", "%s", text.c_str());
    mChatLines.push_back(text);
    if (mChatLines.size() > FILE_LOCAL::kKeptChatLines) {
        mChatLines.erase(mChatLines.begin());
    }
}

void HUD::Refresh(int32_t width, int32_t height) {
    HUDWindow::SetWindowArea(UIRect(0, 0, width, height));
    HUDWindow::RepositionAll();
    if (mIMEPage != nullptr) {
        mIMEPage->OnLayoutRefresh();
    }
}

void HUD::CaptureMouseCursor() {
    SetWantsInput("Mouse");
    SetShowCursor(true);
}

void HUD::SetShowCursor(bool show) {
    mCursorShown = show;
    if (UIPage* page = GetPage()) {
        (void)page->SetProperty("ShowCursor", show ? u"True" : u"False");
    }
}

void HUD::SetWantsInput(const char* value) {
    if (UIPage* page = GetPage(); page != nullptr && value != nullptr) {
        (void)page->SetProperty("WantsInput", ToWideString(value));
    }
}

KorvaneUIMinimizeBar* HUD::GetMinimizeBar() {
    return mMinimizeBar.get();
}
