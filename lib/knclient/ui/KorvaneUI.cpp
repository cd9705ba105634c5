/*
 * Sets up and tears down the client's UI module and connects it to the services it shares with the
 * rest of the program: the UI manager, the key-map host, the layout file and the string table. The
 * constructor claims those shared places, the Install methods later hand engine-backed canvases,
 * sound and fonts to the UI manager, and the destructor takes them back before freeing them. In
 * between, OnDeviceRestored fits the canvas, the root page and the HUD to the screen, and window
 * messages are passed on to the input and the UI. Texts for the HUD wait in a queue until there is
 * one to print them.
 */
#include "knclient/ui/KorvaneUI.h"

#include <cstdio>

#include "core/Services.h"
#include "core/diagnostics/Log.h"
#include "core/text/CommandParser.h"
#include "core/text/TextConversion.h"
#include "game_engine/MyThunk.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/input/ConfigurationName.h"
#include "knclient/input/InputSystem.h"
#include "knclient/input/KeyChord.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/input/Keyboard.h"
#include "knclient/ui/CFontManager.h"
#include "knclient/ui/ClientContext.h"
#include "knclient/ui/EngineGlyphTextureHost.h"
#include "knclient/ui/KNIMEInterface.h"
#include "knclient/ui/KNUIStringFactory.h"
#include "knclient/ui/ReferenceLayout.h"
#include "knclient/ui/StringTable.h"
#include "knclient/ui/TextFormat.h"
#include "knclient/ui/UIInputProcessor.h"
#include "knclient/ui/canvas/SkelEngineCanvas.h"
#include "knclient/ui/canvas/SkelScriptEngine.h"
#include "knclient/ui/canvas/SkelSoundCanvas.h"
#include "knclient/ui/canvas/SkelTextureCanvas.h"
#include "knclient/ui/canvas/UIGameObjectViewEngineAdapter.h"
#include "platform/device/AppWindow.h"
#include "ui/UIInputMethod.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// Not owned. The first module made sets it, and that module's destructor clears it.
KorvaneUI* gInstance = nullptr;

}  // namespace FILE_LOCAL
}  // namespace

// The sessions may be null; the methods here that use them check first.
KorvaneUI::KorvaneUI(int32_t mode, std::unique_ptr<KorvaneUISessions> sessions)
    : mMode(mode), mSessions(std::move(sessions)) {
    if (mSessions) {
        mSessions->AttachFrameObservers(mFrameObservers);
    }
    mInputProcessor = std::make_unique<UIInputProcessor>();
    // A second module made while one lives leaves the instance and the key-map host as they are.
    // The destructor makes the matching checks, so the second one's end does not disturb the
    // first.
    if (FILE_LOCAL::gInstance == nullptr) {
        FILE_LOCAL::gInstance = this;
    }
    if (KeyMapHost::Get() == nullptr) {
        KeyMapHost::Set(this);
    }
    (void)SetLayoutConfiguration(".", "user");
    HUDWindow::SetWindowArea(UIRect(0, 0, 1024, 768));
    // The service registry is given the address of a member, so the destructor must unregister it
    // before the module's memory goes.
    Services::Register(&mLayoutFile);
    // The shared string table is read once, here, before any screen asks.
    (void)StringTable::GetInstance();
    // MakeClientContext is handed this module, so it runs after the members, the layout file and
    // the string table are in place. The Install methods go through mContext and need it set.
    mContext = std::make_unique<ClientContext>(MakeClientContext(this));
}

KorvaneUI::~KorvaneUI() {
    // The sessions' object manager may outlive the module.
    mObserver.StopFollowingPlayerObject();
    // Freed in the body, not left to member destruction, so the sessions end while the screens,
    // the HUD and the UI manager's services still exist.
    mSessions.reset();
    // The screens go in their order, then the HUD and the windows; the
    // registry only points at them.
    mModules.clear();
    // The unload queue, the shown pages and the page states hold plain pointers, so they are
    // emptied before the screens and pages they point at are freed.
    mUnloadQueue.clear();
    mShownPages.clear();
    mPageStates.clear();
    mSplash.reset();
    mLoadingScreen.reset();
    mCredits.reset();
    mNews.reset();
    mLogin.reset();
    mSelectServer.reset();
    mSelectEmpire.reset();
    mInstantAction.reset();
    mCharacterList.reset();
    mCreateCharacter.reset();
    mHelpPage.reset();
    mHud.reset();
    mVideoUI.reset();
    mLinkDeadPage.reset();
    // Find gives null when the manager is already gone, and then there is nothing to take back.
    // Otherwise a service is cleared only if it is still this module's own; one installed since by
    // somebody else stays.
    if (UIManager* manager = UIManager::Find()) {
        if (mScriptEngine != nullptr && manager->GetScriptEngine() == mScriptEngine.get()) {
            manager->SetScriptEngine(nullptr);
        }
        if (mStringFactory != nullptr) {
            manager->RemoveLocalizedStringFactory(mStringFactory.get());
        }
        if (mFonts != nullptr && manager->GetFontManager() == mFonts.get()) {
            manager->SetFontManager(nullptr);
        }
        if (mSoundCanvas != nullptr && manager->GetSoundCanvas() == mSoundCanvas.get()) {
            manager->SetSoundCanvas(nullptr);
        }
        if (mTextureFactory != nullptr) {
            manager->RemoveCanvasFactory(mTextureFactory.get());
        }
    }
    // Safe to free only now that the manager no longer points at the fonts. The glyph texture host
    // is declared before mFonts and is not reset here, so it outlives them.
    mFonts.reset();
    mScriptEngine.reset();
    mCommandParser.reset();
    Services::Unregister(&mLayoutFile);
    // In a destructor the virtual call stops at this class, so it is KorvaneUI::DetachPage that
    // runs. It needs the page still alive, hence its place before the root reference is let go.
    if (GetPage() != nullptr) {
        DetachPage();
    }
    mDialogs = nullptr;
    mRootRef.Reset();
    // After the pages: a view let go with them gives its sequence back.
    if (mObjectViewEngine != nullptr) {
        UIGameObjectView::SetEngine(nullptr);
        mObjectViewEngine.reset();
    }
    mStringFactory.reset();
    mIme.reset();
    if (KeyMapHost::Get() == this) {
        KeyMapHost::Set(nullptr);
    }
    if (FILE_LOCAL::gInstance == this) {
        // Only the registered instance destroys the shared string table; doing so from a second
        // module would take the table from the first.
        FILE_LOCAL::gInstance = nullptr;
        StringTable::DestroyInstance();
        // The cursors belong to this module's pages.
        HUDWindow::ResetCursorSet();
    }
}

// Made once: a later call keeps the first factory and ignores its thunk. The manager gets a plain
// pointer, which the destructor removes.
void KorvaneUI::InstallTextureCanvases(engine3d::MyThunk* thunk) {
    if (mTextureFactory == nullptr) {
        mTextureFactory = std::make_unique<SkelTextureCanvasFactory>(thunk);
        mContext->uiManager.AddCanvasFactory(mTextureFactory.get());
    }
}

// Can be called again, since each service is made only while its member is null. With a null thunk
// the texture factory and the sound canvas are still installed, but the object views, the screen
// canvas and the fonts wait for a call that has an engine.
bool KorvaneUI::InstallEngineServices(engine3d::MyThunk* thunk) {
    UIManager* manager = &mContext->uiManager;
    InstallTextureCanvases(thunk);
    if (mSoundCanvas == nullptr) {
        mSoundCanvas = std::make_unique<SkelSoundCanvas>();
        manager->SetSoundCanvas(mSoundCanvas.get());
    }
    // The object views draw their models on the same engine.
    if (thunk != nullptr && mObjectViewEngine == nullptr) {
        mObjectViewEngine = std::make_unique<UIGameObjectViewEngineAdapter>(thunk->GetEngine());
        UIGameObjectView::SetEngine(mObjectViewEngine.get());
    }
    // The screen canvas the frame draws the UI on, unless one was given.
    if (thunk != nullptr && mEngineCanvas == nullptr) {
        // Made at the screen size known so far, which is 0 x 0 before the first OnDeviceRestored;
        // that method resizes it.
        mEngineCanvas = MakeUIRef<SkelEngineCanvas>(*thunk, UIPoint(mScreenWidth, mScreenHeight));
        // A canvas given earlier through SetCanvas keeps its place; the engine's canvas then
        // exists beside it and is still resized.
        if (mCanvas == nullptr) {
            mCanvas = mEngineCanvas.Get();
        }
    }
    // Fonts already present count as success, so a repeated call returns true, while a null thunk
    // without fonts returns false.
    if (thunk == nullptr || mFonts != nullptr) {
        return mFonts != nullptr;
    }
    // The host is stored first because the font manager draws on it. If the fonts fail to start,
    // mFonts stays null and a later call tries again with a new host.
    mGlyphTextures = std::make_unique<EngineGlyphTextureHost>(*thunk);
    return InstallFontManager(mGlyphTextures.get());
}

bool KorvaneUI::InstallFontManager(GlyphTextureHost* host) {
    auto fonts = std::make_unique<CFontManager>(host);
    // Zero means success. On failure the local font manager is dropped and the UI manager keeps
    // what it had.
    if (fonts->Initialize() != 0) {
        return false;
    }
    fonts->SetLanguage(mContext->settings.language);
    // The manager is switched to the new fonts before the move frees any earlier ones, so it never
    // points at a freed object. FitFonts comes after the move, once mFonts is the new set.
    mContext->uiManager.SetFontManager(fonts.get());
    mFonts = std::move(fonts);
    FitFonts();
    return true;
}

KorvaneUI* KorvaneUI::GetInstance() {
    return FILE_LOCAL::gInstance;
}

bool KorvaneUI::LookUpString(const std::string& key, std::u16string& text) {
    const char16_t* stored = mContext->strings.FindString(std::string_view(key));
    if (stored == nullptr) {
        return false;
    }
    // Copied into text, so the caller does not depend on the table's storage. For an unknown key
    // text stays untouched.
    text = stored;
    return true;
}

std::u16string KorvaneUI::FormatText(const std::u16string& format, const std::u16string& argument) {
    std::u16string out;
    ::FormatText(out, format.c_str(), argument.c_str());
    return out;
}

std::u16string KorvaneUI::FormatText(const std::u16string& format,
                                     const std::vector<std::u16string>& arguments) {
    // Six slots, null where no argument was given: two arguments fill slots 0 and 1, and of eight
    // the last two are dropped. The pointers borrow from the vector, which lives through the call.
    const char16_t* args[6] = {};
    for (size_t k = 0; k < arguments.size() && k < 6; ++k) {
        args[k] = arguments[k].c_str();
    }
    std::u16string out;
    ::FormatText(out, format.c_str(), args[0], args[1], args[2], args[3], args[4], args[5]);
    return out;
}

void KorvaneUI::QueueHudText(const std::string& text) {
    mHudTexts.push_back(text);
}

void KorvaneUI::ShowMessageDialog(const std::string& text) {
    mLastMessage = text;
    // The text goes in as an argument of "%s", so a percent sign in it is printed and not read as
    // a format.
    klog::Info("KorvaneUI", "ShowMessageDialog", "%s", text.c_str());
    std::printf("%s\n", text.c_str());
    // Flushed so the message shows at once even when standard output is a pipe or a file.
    std::fflush(stdout);
}

bool KorvaneUI::IsWorldConnected() const {
    return mSessions != nullptr && mSessions->IsWorldConnected();
}

void KorvaneUI::AttachPage(UIPage* page) {
    KNUIModule::AttachPage(page);
    mContext->uiManager.SetRootPage(page);
}

void KorvaneUI::DetachPage() {
    // Find, not GetInstance: the module may go after the manager at exit.
    UIManager* manager = UIManager::Find();
    // Compared before the base class forgets the page. A root page set by another owner is left in
    // place.
    if (manager != nullptr && manager->GetRootPage() == GetPage()) {
        manager->SetRootPage(nullptr);
    }
    KNUIModule::DetachPage();
}

bool KorvaneUI::OnDeviceRestored(float width, float height) {
    // The comparisons are written so that a NaN fails them: a float that
    // does not fit an int must never reach the conversion.
    const auto fits = [](float side) {
        // Both ends count: 1 and 16384 pass, 0.5 and 16385 do not.
        return side >= 1.0f && side <= static_cast<float>(kMaxScreenSide);
    };
    if (!fits(width) || !fits(height)) {
        klog::Warning("KorvaneUI", "OnDeviceRestored", "Screen size %g x %g kept at %d x %d",
                      static_cast<double>(width), static_cast<double>(height), mScreenWidth,
                      mScreenHeight);
        return false;
    }
    // The fraction is cut off, so 1920.7 becomes 1920. The members are set before the steps below,
    // which read them.
    mScreenWidth = static_cast<int32_t>(width);
    mScreenHeight = static_cast<int32_t>(height);
    FitFonts();
    if (mEngineCanvas != nullptr) {
        mEngineCanvas->SetSize(UIPoint(mScreenWidth, mScreenHeight));
    }
    if (UIPage* root = GetPage(); root != nullptr) {
        root->Pack();
        // Set after Pack so that the root ends at the screen's size.
        root->SetSize(UIPoint(mScreenWidth, mScreenHeight));
        ReferenceLayout::CentrePages(*root);
    }
    if (mHud) {
        mHud->Refresh(mScreenWidth, mScreenHeight);
    }
    return true;
}

bool KorvaneUI::HandleWindowMessage(const platform::device::WindowEvent& event) {
    using platform::device::WindowEventKind;
    switch (event.kind) {
        case WindowEventKind::kFocusLost:
            mInput.ReleaseHeldCodes();
            UIInputMethod::OnWindowFocusLost();
            break;
        case WindowEventKind::kFocusGained:
            UIInputMethod::OnWindowFocusGained(mContext->uiManager.GetRootPage());
            break;
        case WindowEventKind::kMouseMove:
            // A mouse held to ourselves hides the desktop's pointer, and the
            // UI's cursor moves by the relative reports alone (OnMouse); the
            // window's pointer position would throw that cursor back to where
            // the hidden pointer rests, and clicks would land there.
            if ((mContext->settings.stateFlags & ClientSettings::kStateExclusiveMouse) == 0) {
                mContext->uiManager.SetLastMouseCoord(UIPoint(event.x, event.y));
            }
            break;
        default:
            break;
    }
    return true;
}

void KorvaneUI::SetHUD(std::unique_ptr<KorvaneUIHud> hud) {
    mHud = std::move(hud);
    if (mHud != nullptr) {
        // The registry stores a plain pointer, so its entry has to follow the HUD: renewed for a
        // new one, erased when there is none.
        RegisterModule("hud", mHud.get());
    } else {
        mModules.erase("hud");
    }
}

void KorvaneUI::PrintQueuedHudTexts() {
    if (!mHud) {
        // Nothing is lost without a HUD: the texts stay queued in their order until a HUD exists.
        return;
    }
    // Taken first: a line printed may queue another, which waits a frame.
    std::vector<std::string> texts;
    texts.swap(mHudTexts);
    for (const std::string& text : texts) {
        mHud->PrintChatLine(text);
    }
}

void KorvaneUI::RefreshKeyLabels() {
    if (mHud) {
        mHud->RefreshKeyLabels();
    }
}

bool KorvaneUI::SetLayoutConfiguration(const std::string& folder,
                                       const std::string& configuration) {
    // Checked before the name becomes part of a path; a refused name leaves the current path as it
    // was.
    if (!IsValidConfigurationName(configuration)) {
        klog::Error("KorvaneUI", "SetLayoutConfiguration", "Refused configuration name \"%s\"",
                    configuration.c_str());
        return false;
    }
    // The folder "." with the name "user" gives "./user_ui.lst". The registered object stays the
    // same and only its path changes, so no new registration is needed.
    mLayoutFile.path = folder + "/" + configuration + "_ui.lst";
    return true;
}
