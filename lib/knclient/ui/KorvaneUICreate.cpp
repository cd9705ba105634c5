// The module's construction after its members, in the order the rest of the
// client relies on, and the client's log-device graph.
#include <cstdio>
#include <cstdlib>

#include "core/diagnostics/Log.h"
#include "core/diagnostics/LogDeviceManager.h"
#include "core/diagnostics/LogDevices.h"
#include "core/text/CommandParser.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/ui/KNIMEInterface.h"
#include "knclient/ui/KNUICommandParser.h"
#include "knclient/ui/KNUIStringFactory.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/LinkDeadPage.h"
#include "knclient/ui/StringTable.h"
#include "knclient/ui/canvas/SkelScriptEngine.h"
#include "knclient/ui/canvas/SkelSoundCanvas.h"
#include "knclient/ui/canvas/SkelTextureCanvas.h"
#include "platform/os/MessageBox.h"
#include "ui/UIInputMethod.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"

namespace {
namespace FILE_LOCAL {

// Owns only the interface that Create builds. An instance made elsewhere still satisfies Create
// through GetInstance, but it is never held here, so DestroyCreated does not touch it.
std::unique_ptr<KorvaneUI> gCreated;

// The fatal-error box, then the process ends with status 1: the client cannot
// run without its camera or its interface.  The end skips the exit handlers:
// this is a reported end, not the unexpected exit they guard against.
[[noreturn]] void Fatal(const char* text, int line) {
    klog::Fatal("KorvaneUI", "KorvaneUI", "%s (KorvaneUICreate.cpp:%d)", text, line);
    std::fprintf(stderr, "%s (KorvaneUICreate.cpp:%d)\n", text, line);
    platform::os::ShowMessageBox("Korvane", text, platform::os::MessageBoxIcon::kError);
    // _Exit need not flush stdio buffers, so open output streams are flushed here or their last
    // lines could be lost.
    std::fflush(nullptr);
    std::_Exit(1);
}

// One device to make. The type decides how parameters is read, and a level of 0 leaves the
// threshold alone, so a row cannot ask for a threshold of 0.
struct LogRow {
    const char* name;
    int32_t type;
    // File devices: the file; composites: their members, blank-separated.
    const char* parameters;
    int32_t level;  // 0: as made
};

constexpr int32_t kFile = LogDeviceManager::kFileDeviceType;
constexpr int32_t kComposite = LogDeviceManager::kCompositeDeviceType;

// Rows are made from top to bottom, and a composite names only devices from rows above it: BaseLog
// follows its three members, and Map follows BaseLog. Keep that order when adding rows.
constexpr LogRow kLogRows[] = {
    {"ErrorFileLog", kFile, "log/client_error.log", 0},
    {"ErrorLog", kComposite, "ErrorFileLog", LogLevel::Error},
    {"InfoFileLog", kFile, "log/client_info.log", 0},
    {"InfoLog", kComposite, "InfoFileLog", LogLevel::Info},
    {"DebugFileLog", kFile, "log/client_debug.log", 0},
    {"DebugLog", kComposite, "DebugFileLog", LogLevel::Debug},
    {"BaseLog", kComposite, "DebugLog InfoLog ErrorLog", 0},
    {"NetCommonFileLog", kFile, "log/client_net.log", 0},
    {"NetCommonLog", kComposite, "NetCommonFileLog", 0},
    {"NetToClientFileLog", kFile, "log/client_net_toclient.log", 0},
    {"NetToClientLog", kComposite, "NetToClientFileLog NetCommonLog", 0},
    {"NetToServerFileLog", kFile, "log/client_net_toserver.log", 0},
    {"NetToServerLog", kComposite, "NetToServerFileLog NetCommonLog", 0},
    {"MapFileLog", kFile, "log/client_map.log", 0},
    {"Map", kComposite, "MapFileLog BaseLog", 0},
    {"MissionLog", kFile, "log/mission.log", LogLevel::Debug},
    {"AdnetLog", kFile, "log/adnet.log", LogLevel::Debug},
};

}  // namespace FILE_LOCAL
}  // namespace

// The slots live in a function-local static, built on first use and shared by every caller.
// Construct reads most of them once, so a slot filled after it has run has no effect there;
// CreateHelpPage reads its slot on each call.
KorvaneUICreators& KorvaneUI::Creators() {
    static KorvaneUICreators creators;
    return creators;
}

// Builds an interface only when there is none yet. If Construct returns false, the half-built
// object is destroyed at the end of the block, before GetInstance is asked again for the result.
bool KorvaneUI::Create(int32_t flag) {
    if (GetInstance() == nullptr) {
        auto ui = std::make_unique<KorvaneUI>(flag, nullptr);
        if (ui->Construct()) {
            FILE_LOCAL::gCreated = std::move(ui);
        }
    }
    return GetInstance() != nullptr;
}

void KorvaneUI::DestroyCreated() {
    FILE_LOCAL::gCreated.reset();
}

void KorvaneUI::SetUpLogDevices() {
    LogDeviceManager& manager = *LogDeviceManager::Get();
    // The program's own devices (its console lines the headless runs read)
    // keep their names, and what the default device printed it prints still:
    // the file devices write nothing, so the log would otherwise go dark.
    LogDevice* before = manager.GetDefaultDevice();
    std::string beforeName;
    for (const FILE_LOCAL::LogRow& row : FILE_LOCAL::kLogRows) {
        // A device that already exists keeps its threshold and members, since the rest of the loop
        // body is skipped. The same test makes a repeated call pass over the rows made earlier.
        if (manager.FindLogDevice(row.name) != nullptr) {
            klog::Info("KorvaneUI", "SetUpLogDevices", "Log device %s is the program's own",
                       row.name);
            continue;
        }
        LogDeviceProperties properties;
        if (row.type == FILE_LOCAL::kFile) {
            properties["filename"] = row.parameters;
            properties["mode"] = "w";
        } else {
            std::string names = row.parameters;
            size_t start = 0;
            // Each name becomes a key with an empty value. For "NetToClientFileLog NetCommonLog"
            // the first blank is at 18, giving the first name and start 19; the next search finds
            // none, so end is 31, the second name is taken, and start 32 ends the loop. Use single
            // blanks: a doubled one would add an empty name.
            while (start < names.size()) {
                size_t end = names.find(' ', start);
                if (end == std::string::npos) {
                    end = names.size();
                }
                properties[names.substr(start, end - start)] = "";
                start = end + 1;
            }
            // The earlier default joins BaseLog because BaseLog becomes the default below. It was
            // fetched before the loop for this, and one without a registered name is left out.
            if (std::string(row.name) == "BaseLog" && before != nullptr) {
                beforeName = manager.FindDeviceName(before);
                if (!beforeName.empty()) {
                    properties[beforeName] = "";
                }
            }
        }
        // A device that cannot be made is passed over, and the remaining rows are still tried.
        if (!manager.CreateLogDevice(row.name, row.type, properties)) {
            continue;
        }
        if (row.level != 0) {
            manager.GetLogDevice(row.name)->threshold = row.level;
        }
    }
    // The map log's lines go without their time stamp.
    if (LogDevice* map = manager.FindLogDevice("MapFileLog")) {
        map->showTime = false;
    }
    (void)manager.SetDefaultDevice("BaseLog");
}

// Builds everything in dependency order. The flag is set before the work starts, so the steps run
// at most once per object. With fatalOnFailure a missing camera manager or root page ends the
// process; otherwise it gives false.
bool KorvaneUI::Construct(bool fatalOnFailure) {
    if (mConstructed) {
        return true;
    }
    mConstructed = true;
    mIme = std::make_unique<KNIMEInterface>();
    SetUpLogDevices();
    // Without a session object there is nothing to ask, and construction goes on.
    if (mSessions != nullptr && !mSessions->HasCameraManager()) {
        if (!fatalOnFailure) {
            return false;
        }
        FILE_LOCAL::Fatal("Could not create camera manager", __LINE__);
    }
    KorvaneUICreators& creators = Creators();
    // The UI's own command owner unless a slot gives another.
    mCommandParser = creators.commandParser ? creators.commandParser(*this)
                                            : std::make_unique<KNUICommandParser>(*this);
    // The string table: "strings", else "english.str".
    (void)StringTable::GetInstance();
    KeyMapManager& keys = mContext->keyMaps;
    (void)keys.LoadStartupMaps();
    if (!InitUserInterface()) {
        if (!fatalOnFailure) {
            return false;
        }
        FILE_LOCAL::Fatal("Could not initialize user interface", __LINE__);
    }
    // Subscribed only once the root page has loaded, so a failed construction that returns false
    // leaves no subscription from here.
    keys.SubscribePlayerChanges();
    CreateScreens();
    (void)CreateHUD();
    if (creators.createCharacter) {
        mCreateCharacter = creators.createCharacter(*this);
        RegisterModule("createcharacter", mCreateCharacter.get());
    }
    if (creators.videoUI) {
        mVideoUI = creators.videoUI(*this);
        if (mVideoUI != nullptr && GetPage() != nullptr) {
            mVideoUI->Attach(FindPage("VideoOptions"));
            mVideoUI->SetVisible(false);
        }
    }
    mContext->uiManager.SetRootPage(GetPage());
    // Start from an empty stack. The HUD is then shown before the push and the splash screen after
    // it, so the saved state is taken with the HUD up and the splash not yet requested.
    while (!mPageStates.empty()) {
        PopPageState();
    }
    ShowPage("hud");
    PushPageState();
    ShowPage("splashscreen");
    // A commandParser slot may return null, in which case no script engine is made. The engine's
    // callback captures this object, which also owns the engine; the UI manager gets only a raw
    // pointer.
    if (mCommandParser != nullptr) {
        mScriptEngine = std::make_unique<SkelScriptEngine>(
            *mCommandParser, [this](UIBaseObject* widget) { mCurrentScriptWidget = widget; });
        mContext->uiManager.SetScriptEngine(mScriptEngine.get());
    }
    if (mSoundCanvas == nullptr) {
        mSoundCanvas = std::make_unique<SkelSoundCanvas>();
        mContext->uiManager.SetSoundCanvas(mSoundCanvas.get());
    }
    return true;
}

// Loads the root page and fills what hangs from it. Only a missing root page is a failure; absent
// LinkDead or Dialogs pages are tolerated.
bool KorvaneUI::InitUserInterface() {
    UIManager* manager = &mContext->uiManager;
    manager->SetCursorVisible(false);
    mStringFactory = std::make_unique<KNUIStringFactory>();
    // Installed ahead of the load, so the factory is already in place while ui_root.ui is read.
    manager->SetLocalizedStringFactory(mStringFactory.get());
    UIRef<UIPage> root = LoadUIFile("ui_root.ui", true, nullptr);
    if (root == nullptr) {
        klog::Error("KorvaneUI", "InitUserInterface", "ui_root.ui gave no page");
        return false;
    }
    // The member keeps a reference after the local one goes out of scope, as AttachPage receives
    // only a raw pointer.
    mRootRef = root;
    AttachPage(root.Get());
    // An unknown screen size leaves the page and mouse position as they are. At 1024 by 768 the
    // mouse starts at 512, 384; odd sizes round down.
    if (mScreenWidth > 0 && mScreenHeight > 0) {
        root->SetSize(UIPoint(mScreenWidth, mScreenHeight));
        manager->SetLastMouseCoord(UIPoint(mScreenWidth / 2, mScreenHeight / 2));
    }
    // Packed after the resize, so that the layout is worked out from the final size.
    root->Pack();
    KorvaneUICreators& creators = Creators();
    mLinkDeadPage = creators.linkDeadPage ? creators.linkDeadPage(*this)
                                          : std::make_unique<LinkDeadPage>(*this);
    if (UIPage* page = FindPage("LinkDead"); page != nullptr && mLinkDeadPage != nullptr) {
        mLinkDeadPage->Attach(page);
    }
    mDialogs = FindPage("Dialogs");
    return true;
}

void KorvaneUI::CreateScreens() {
    KorvaneUICreators& creators = Creators();
    // Generic because the slots return different pointer types. An empty slot yields a null
    // pointer, and its name is still registered below with null. The members keep ownership;
    // RegisterModule gets raw pointers.
    auto make = [this](const auto& slot) { return slot ? slot(*this) : nullptr; };
    mSplash = make(creators.splashScreen);
    RegisterModule("splashscreen", mSplash.get());
    mLoadingScreen = make(creators.loadingScreen);
    RegisterModule("loading", mLoadingScreen.get());
    mCredits = make(creators.creditsScreen);
    RegisterModule("Credits", mCredits.get());
    mNews = make(creators.news);
    RegisterModule("News", mNews.get());
    mLogin = make(creators.login);
    RegisterModule("login", mLogin.get());
    mSelectServer = make(creators.selectServer);
    RegisterModule("selectserver", mSelectServer.get());
    mSelectEmpire = make(creators.selectEmpire);
    RegisterModule("selectempire", mSelectEmpire.get());
    mInstantAction = make(creators.instantAction);
    RegisterModule("instantaction", mInstantAction.get());
    mCharacterList = make(creators.characterList);
    RegisterModule("WorldCharacterManagement", mCharacterList.get());
}

// Tells whether a HUD exists afterwards, not whether one was made here: with an empty slot or a
// null result, a HUD set earlier stays and counts. Construct ignores the answer, so the client can
// run without one.
bool KorvaneUI::CreateHUD() {
    KorvaneUICreators& creators = Creators();
    if (creators.hud) {
        if (std::unique_ptr<KorvaneUIHud> hud = creators.hud(*this)) {
            SetHUD(std::move(hud));
        }
    }
    if (mHud == nullptr) {
        return false;
    }
    if (GetPage() != nullptr) {
        (void)SetUIProperty("HUD.Inventory.Visible", "false");
    }
    return true;
}

bool KorvaneUI::CreateHelpPage() {
    KorvaneUICreators& creators = Creators();
    // The old page is destroyed before the new one is made, so a repeated call replaces it, and an
    // empty slot leaves none.
    mHelpPage.reset();
    if (creators.helpPage) {
        mHelpPage = creators.helpPage(*this);
    }
    if (mHelpPage == nullptr) {
        return false;
    }
    if (UIPage* root = GetPage()) {
        // The help layout is loaded against the root page. Without a root or the file, the help
        // page stays unattached and the result is still true.
        if (UIRef<UIPage> page = LoadUIFile("ui_help.inc", false, root); page != nullptr) {
            mHelpPage->Attach(page.Get());
            mHelpPage->SetVisible(false);
        }
    }
    return true;
}
