// The module's page states: which pages show, the saved states, the module
// registry with its unload queue, the on-demand pages and the display modes.
#include <algorithm>
#include <cctype>

#include "core/diagnostics/Log.h"
#include "core/text/TextConversion.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/ui/CFontManager.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/ReferenceLayout.h"
#include "knclient/ui/StringTable.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/UIUtils.h"

// Keeps track of which pages are on screen and which module drives each. ShowPage finds a page
// under the root, loads it from this table if it is missing, and attaches the module registered
// under the same name. mShownPages holds the recorded pages and mPageStates a stack of copies of
// that list; both hold plain pointers, so ProcessUnloadQueue clears a page out of them before
// removing it. The display-mode methods at the end refit fonts, pages and HUD to the screen.
const KorvaneUI::OnDemandPage KorvaneUI::kOnDemandPages[kOnDemandPageCount] = {
    {"createcharacter", "ui_createcharacter.inc"},
    {"credits", "ui_credits.inc"},
    {"news", "ui_news.inc"},
    {"instantaction", "ui_instantaction.inc"},
    {"selectempire", "ui_selectempire.inc"},
    {"equipavatar", "ui_equipavatar.inc"},
    {"createdebugobjects", "ui_creationtest.inc"},
    {"mapselect", "ui_mapselect.inc"},
    {"login", "ui_login.inc"},
    {"help", "ui_help.inc"},
    {"frontendbasic", "ui_frontendbasic.inc"},
    {"loading", "ui_loading.inc"},
    {"worldcharactermanagement", "ui_selectcharacter.inc"},
    {"selectserver", "ui_selectserver.inc"},
    {"splashscreen", "ui_splash.inc"},
};

bool KorvaneUI::NoCase::operator()(const std::string& a, const std::string& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // The cast keeps negative char values out of tolower, where they are undefined. "Login"
        // and "login" compare as equal, neither being less.
        return std::tolower(static_cast<unsigned char>(x)) <
               std::tolower(static_cast<unsigned char>(y));
    });
}

const KorvaneUI::OnDemandPage* KorvaneUI::FindOnDemandPage(const std::string& name) {
    for (const OnDemandPage& row : kOnDemandPages) {
        if (UIUtils::EqualsNoCase(row.page, name)) {
            return &row;
        }
    }
    return nullptr;
}

UIPage* KorvaneUI::FindPage(const std::string& name) const {
    UIPage* root = GetPage();
    if (root == nullptr || name.empty()) {
        return nullptr;
    }
    return static_cast<UIPage*>(root->GetObjectFromPathTyped(name, UITypeId::Page));
}

UIBaseObject* KorvaneUI::FindOrLoadPage(const std::string& name) {
    if (UIPage* page = FindPage(name)) {
        return page;
    }
    const OnDemandPage* row = FindOnDemandPage(name);
    UIPage* root = GetPage();
    if (row == nullptr || root == nullptr) {
        return nullptr;
    }
    // Loading with skipOnDemand false matters here: the file wanted is itself on the skip list.
    UIRef<UIPage> loaded = LoadUIFile(row->file, false, root);
    root->Pack();
    if (loaded != nullptr) {
        ReferenceLayout::CentrePage(*root, *loaded);
    }
    return loaded.Get();
}

void KorvaneUI::ShowPage(const std::string& name, bool record) {
    UIPage* page = FindPage(name);
    if (page == nullptr && FindOrLoadPage(name) != nullptr) {
        page = FindPage(name);
    }
    if (page == nullptr) {
        return;
    }
    bool popup = false;
    // A page that is no popup replaces the shown ones: they are hidden and the list is emptied. A
    // popup leaves both alone and appears over them.
    if (!page->GetPropertyBoolean("Popup", popup) || !popup) {
        for (UIPage* shown : mShownPages) {
            shown->SetVisible(shown->NameEquals(name));
        }
        mShownPages.clear();
    }
    // Without record the page shows but is not tracked, so a later ShowPage or PopPageState does
    // not hide it through this list.
    if (record) {
        mShownPages.push_back(page);
    }
    HideForceClosedDialog();
    LocalizePageTexts(page);
    auto entry = mModules.find(name);
    // The module is attached at the first show and stays attached until ProcessUnloadQueue
    // detaches it, so later shows skip this.
    if (entry != mModules.end() && !entry->second.attached && entry->second.module != nullptr) {
        entry->second.module->AttachPage(page);
        entry->second.attached = true;
    }
    page->SetFocus();
    page->SetVisible(true);
}

void KorvaneUI::PushPageState() {
    mPageStates.push_back(mShownPages);
}

void KorvaneUI::PopPageState() {
    if (mPageStates.empty()) {
        return;
    }
    // This refers into the stack, so the entry may be popped only after its list was copied to
    // mShownPages. With login saved and login and help shown now, help is hidden, login stays and
    // the list is login alone again.
    const std::vector<UIPage*>& saved = mPageStates.back();
    for (UIPage* shown : mShownPages) {
        shown->SetVisible(std::find(saved.begin(), saved.end(), shown) != saved.end());
    }
    // The saved pages show again too: a page hidden since the push is part
    // of the state restored.
    for (UIPage* page : saved) {
        page->SetVisible(true);
    }
    mShownPages = saved;
    mPageStates.pop_back();
    HideForceClosedDialog();
}

void KorvaneUI::RegisterModule(const std::string& name, KNUIModule* module) {
    if (module != nullptr) {
        // Registering a name again replaces its entry and starts it as not attached, so the next
        // ShowPage attaches the new module.
        mModules[name] = ModuleEntry{module, false};
    }
}

KNUIModule* KorvaneUI::FindModule(const std::string& name) const {
    auto entry = mModules.find(name);
    return entry != mModules.end() ? entry->second.module : nullptr;
}

bool KorvaneUI::IsModuleAttached(const std::string& name) const {
    auto entry = mModules.find(name);
    return entry != mModules.end() && entry->second.attached;
}

// Only notes the module; its page stays usable until ProcessUnloadQueue runs.
void KorvaneUI::QueueUnload(KNUIModule* module) {
    if (module != nullptr) {
        mUnloadQueue.push_back(module);
    }
}

void KorvaneUI::ProcessUnloadQueue() {
    while (!mUnloadQueue.empty()) {
        KNUIModule* module = mUnloadQueue.back();
        mUnloadQueue.pop_back();
        auto entry = std::find_if(mModules.begin(), mModules.end(), [module](const auto& row) {
            return row.second.module == module;
        });
        if (entry == mModules.end()) {
            continue;
        }
        // The page is looked up before the module detaches, while it is still in the tree. The
        // registry entry itself survives the unload, so a later ShowPage can load an on-demand
        // page afresh and attach the module again.
        UIPage* page = FindPage(entry->first);
        if (entry->second.attached) {
            module->DetachPage();
        }
        auto drop = [page](std::vector<UIPage*>& list) {
            list.erase(std::remove(list.begin(), list.end(), page), list.end());
        };
        drop(mShownPages);
        for (std::vector<UIPage*>& saved : mPageStates) {
            drop(saved);
        }
        if (page != nullptr && page->GetParent() != nullptr) {
            // The parent holds the last reference: removing releases it.
            (void)page->GetParent()->RemoveChild(page);
        }
        entry->second.attached = false;
    }
}

bool KorvaneUI::SetUIProperty(const std::string& path, const std::string& value) {
    UIPage* root = GetPage();
    if (root == nullptr) {
        return false;
    }
    std::string replaced;
    mContext->strings.ReplaceKeysNarrow(value, replaced);
    // The last dot parts object from property: "hud.radar.Visible" sets "Visible" on "hud.radar".
    // A path without a dot names a property of the root page.
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos) {
        return root->SetProperty(path, ToWideString(replaced.c_str()));
    }
    UIBaseObject* target = root->GetObjectFromPath(path.substr(0, dot));
    return target != nullptr &&
           target->SetProperty(path.substr(dot + 1), ToWideString(replaced.c_str()));
}

UIBaseObject* KorvaneUI::FindUIObject(const std::string& path, int32_t typeId) const {
    UIPage* root = GetPage();
    return root != nullptr ? root->GetObjectFromPathTyped(path, typeId) : nullptr;
}

void KorvaneUI::HideUserInterface() {
    // With this flag cleared, the interface toggle key in RunWindowCommand cannot bring the root
    // page back; ShowUserInterface sets it again.
    mUserInterfaceVisible = false;
    if (UIPage* root = GetPage(); root != nullptr && root->IsVisible()) {
        root->SetVisible(false);
    }
}

void KorvaneUI::ShowUserInterface() {
    mUserInterfaceVisible = true;
    if (UIPage* root = GetPage(); root != nullptr && !root->IsVisible()) {
        root->SetVisible(true);
    }
}

void KorvaneUI::HideForceClosedDialog() {
    if (mDialogs == nullptr) {
        return;
    }
    std::vector<UIWidget*> dialogs;
    mDialogs->GetWidgetChildren(dialogs);
    // Walks from the last child back, and the first visible dialog found decides alone. If it is
    // not marked "forceclosed", nothing closes, even when an earlier one is marked.
    for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it) {
        if ((*it)->IsVisible()) {
            bool forced = false;
            if ((*it)->GetPropertyBoolean("forceclosed", forced) && forced) {
                HideDialog();
            }
            return;
        }
    }
}

// The root takes the new size before its pages are centred in it, and the HUD refreshes after
// both. With no known screen size the root keeps its layout.
void KorvaneUI::RefreshDisplay() {
    if (mFonts != nullptr) {
        mFonts->ReleaseAllFonts();
    }
    FitFonts();
    if (UIPage* root = GetPage(); root != nullptr && mScreenWidth > 0 && mScreenHeight > 0) {
        root->SetSize(UIPoint(mScreenWidth, mScreenHeight));
        ReferenceLayout::CentrePages(*root);
    }
    if (mHud) {
        mHud->Refresh(mScreenWidth, mScreenHeight);
    }
    if (mSessions) {
        mSessions->NotifyScreenChanged();
    }
}

void KorvaneUI::ApplyGameDisplayMode() {
    if (mGameDisplayMode) {
        return;
    }
    // Set before RefreshDisplay, because FitFonts chooses the font height by it. The check above
    // makes a repeated call do nothing.
    mGameDisplayMode = true;
    if (mSessions) {
        const ClientSettings& settings = mContext->settings;
        const int32_t presentation = (settings.systemFlags & 0x4000) != 0 ? 2 : 1;
        mSessions->SetDisplayMode(settings.width, settings.height, settings.windowed, presentation);
    }
    RefreshDisplay();
}

void KorvaneUI::ApplyFrontEndDisplayMode() {
    if (!mGameDisplayMode) {
        return;
    }
    mGameDisplayMode = false;
    if (mSessions) {
        const ClientSettings& settings = mContext->settings;
        const int32_t presentation = (settings.systemFlags & 0x4000) != 0 ? 2 : 1;
        // The front end runs at a fixed 1024 by 768, whatever size the settings hold; windowed and
        // the presentation value still come from them.
        mSessions->SetDisplayMode(1024, 768, settings.windowed, presentation);
    }
    RefreshDisplay();
}

void KorvaneUI::FitFonts() {
    // The front end's pages keep the size they were laid out for, and so
    // does their text; the game's text grows with the screen.
    if (mFonts != nullptr) {
        mFonts->SetScreenHeight(mGameDisplayMode ? mScreenHeight : ReferenceLayout::kHeight);
    }
}

void KorvaneUI::OnDisplayModeChanged() {
    RefreshDisplay();
}
