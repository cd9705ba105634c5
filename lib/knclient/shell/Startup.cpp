/*
 * Drives the process from its first log line to its exit flag: StartUp makes a fixed sequence of
 * calls on a StartupHooks object, Run then hands over to the shell, and ShutDown takes the
 * services down again. The hooks do the real work, while this code decides the order, the paths,
 * and which packs, animation sets and texture archives are asked for. The working folder is
 * settled early because the file lookups here are built on it. Flags in the client settings and
 * the combined data name, both filled midway, steer the later asset steps. Login secrets are wiped
 * along the way, and gCleanExit tells the exit guard whether the end was expected.
 */
#include "knclient/shell/Startup.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include "core/diagnostics/CrashContext.h"
#include "core/diagnostics/CrashFilter.h"
#include "core/diagnostics/Log.h"
#include "core/files/IniFile.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/shell/LoginToken.h"
#include "knclient/shell/StartupHooks.h"
#include "platform/os/File.h"

// Starts false, so a call to exit() during start-up or while the shell runs counts as unexpected.
// A refused start and a finished ShutDown both set it to true.
volatile bool gCleanExit = false;

namespace {
namespace FILE_LOCAL {

// The fixed archives after the patch rows, and the last four; the rows
// around them depend on the files present and the settings.
constexpr std::array<Startup::ArchiveRow, 3> kArchivesAfterPatches = {{
    {"dds_ui.fat", 0x1, 0},
    {"dds_objects.fat", 0x10, 0},
    {"dds_weapons.fat", 0x4, 0},
}};
constexpr std::array<Startup::ArchiveRow, 4> kArchivesLast = {{
    {"dds_soldiers.fat", 0x20, 0},
    {"dds_effects.fat", 0x400, 0},
    {"dds_samples.fat", 0x800, 0},
    {"dds_loose.fat", 0x1000, 0},
}};
// The patch archives, both expansion archives and the flat-file fallback share this class, so
// their indexes must not clash: patch n takes n - 1 (0 to 9), and the expansion takes 10 and 11.
constexpr uint32_t kPatchClass = 0x20000;
constexpr uint32_t kUiMapClass = 0x80000;
// Bounds both the animation and the texture loops. Raising it to 11 would give patch 11 the
// texture index 10, which dds_expansion1.fat already uses.
constexpr int32_t kHighestPatch = 10;

// The error_code overload yields an empty path on failure instead of throwing. A trailing slash is
// dropped because Path adds its own, but a lone "/" is kept.
std::string CurrentDirectory() {
    std::error_code error;
    std::string path = std::filesystem::current_path(error).string();
    if (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

}  // namespace FILE_LOCAL
}  // namespace

// The hooks are held by reference and must outlive this object. mWorkingDirectory reads mOptions,
// not the moved-from parameter, which works because mOptions is declared first.
Startup::Startup(Options options, StartupHooks& hooks)
    : mOptions(std::move(options)), mHooks(hooks), mWorkingDirectory(mOptions.workingDirectory) {}

// Covers a caller that ran StartUp or ParseCommandLine alone and never reached ShutDown.
Startup::~Startup() {
    WipeSecrets();
}

int Startup::Run() {
    if (!StartUp()) {
        return kExitRefused;
    }
    mHooks.RunShell();
    ShutDown();
    return kExitNormal;
}

bool Startup::StartUp() {
    // The output log opens before the working folder is settled, as it
    // always did, so its first line names an empty folder.
    mHooks.OpenOutputLog();
    mHooks.WriteOutputLog("Output Log File Opened in directory: \n");
    // The floating-point unit was once switched to truncate here.  This build
    // keeps round-to-nearest for arithmetic and writes each float-to-integer
    // truncation explicitly where a conversion needs it.
    mWorkingDirectory = mOptions.workingDirectory.empty() ? FILE_LOCAL::CurrentDirectory()
                                                          : mOptions.workingDirectory;
    mCrashLogPath = Path("korvane_crash.log");
    mCrashSettingsPath = Path("korvane_crash.ini");
    // A failure here is only logged; the start goes on without the handler.
    if (!mHooks.InstallCrashHandler(mCrashLogPath)) {
        klog::Error("Startup", "StartUp", "The crash handler could not be installed");
    }
    mHooks.RegisterExitGuard();
    mHooks.ReportPreviousCrash(mCrashLogPath, mCrashSettingsPath);
    // Nothing below has run on a refusal, so nothing else is torn down.
    if (!mHooks.CheckRequirements()) {
        mHooks.RemoveCrashHandler();
        // The process ends by returning, which is no unexpected exit.
        gCleanExit = true;
        return false;
    }
    mHooks.CreateExecutor();
    ParseCommandLine();
    mHooks.OpenIniFiles(Path("machine.ini"), Path("client.ini"));
    // Must come before CreateParsers: ProcessStartupHooks merely stores the switch here and passes
    // it on when it makes the database.
    ReadDebugOptions();
    mHooks.StartSoundSystem();
    mHooks.LoadClientSettings();
    ClientSettings& settings = mHooks.Settings();
    FindCombinedData();
    settings.stateFlags |= ClientSettings::kStateExclusiveMouse;
    mHooks.FillAngleTables();
    mHooks.CreateParsers();
    // Needs the console from CreateParsers, since ProcessStartupHooks drops console lines silently
    // while there is no parser. It also has to precede ClearParserDatabase, which ends the
    // database's start-up phase.
    OpenStartupPacks();
    OpenPatchMapFolders();
    mHooks.ClearParserDatabase();
    mHooks.DetectTextDatabaseMode();
    mHooks.CreateGameObjects();
    mHooks.CreateApplication();
    mHooks.ConstructEngine(mCombinedDataName);
    mHooks.SetRenderApp();
    // Looks up the engine, so it follows ConstructEngine. It precedes SetTexturePolicies, which
    // then reads the settings as the graphics preset left them.
    mHooks.ApplyMachineClass();
    mHooks.SetAudioServices();
    LoadAnimations();
    SetTexturePolicies();
    OpenTextureArchives();
    return true;
}

void Startup::FindCombinedData() {
    // An empty name means no combined data. ConstructEngine receives the name, and
    // OpenTextureArchives tests it for being empty.
    mCombinedDataName = mHooks.Settings().CheckCombinedMeshFile(mWorkingDirectory);
}

void Startup::SetTexturePolicies() {
    const ClientSettings& settings = mHooks.Settings();
    const bool release = (settings.systemFlags & ClientSettings::kSystemTextureRelease) != 0;
    mHooks.SetTextureRelease(release);
    // This line and the next only report the flags to the log; nothing is switched by them.
    mHooks.WriteOutputLog((settings.systemFlags & ClientSettings::kSystemMappedFilesForced) != 0
                              ? "Forced to use memory mapped files, because of low memory "
                                "condition.\n"
                              : "No memory mapped files for Uber Mesh and Uber Anim\n");
    mHooks.WriteOutputLog(release ? "Texture Release is OK.\n"
                                  : "Texture Release is *NOT* Ok, running on a Win2k machine.\n");
    mHooks.SetLowTextureQuality(settings.textureQuality == 0);
}

void Startup::ShutDown() {
    mHooks.DeleteShell();
    CrashContext::shuttingDown = true;
    mHooks.DeleteClientUI();
    // Unlinks the settings from the engine while both still exist, ahead of DeleteApplication.
    mHooks.ReleaseEngine();
    mHooks.DeleteApplication();
    mHooks.DeleteParsers();
    mHooks.StopClock();
    mHooks.CloseOutputLog();
    mHooks.CancelExecutor();
    mHooks.ReleasePlatformInfo();
    WipeSecrets();
    // The settings' copy is what the login used; it goes with the rest.
    login_token::WipeText(mHooks.Settings().loginToken);
    // Set only once the teardown is through, so an exit() from one of the steps above is still
    // reported as unexpected.
    gCleanExit = true;
    mHooks.RemoveCrashHandler();
}

// Parsing takes two passes: LoginOptions picks out its own arguments and leaves the others in rest
// for the switches. The order after that matters: resolve the token, apply it to the settings,
// mask argv, then wipe the copy held here.
void Startup::ParseCommandLine() {
    std::vector<std::string> rest;
    mLogin = LoginOptions::Parse(mOptions.argc, mOptions.argv, rest);
    mSwitches = CommandLineSwitches::Parse(rest);
    // Whatever the program does not take is still ignored, but not silently:
    // a mistyped switch would otherwise go unnoticed.
    for (const std::string& unknown : mSwitches.unknownSwitches) {
        klog::Warning("Startup", "ParseCommandLine",
                      "The command-line switch '%s' is not one the program knows; it is ignored",
                      unknown.c_str());
    }
    if (mSwitches.strayWords > 0) {
        klog::Warning("Startup", "ParseCommandLine",
                      "%d command-line word(s) with no '-' or '/' in front are no switch and are "
                      "ignored",
                      mSwitches.strayWords);
    }
    login_token::Resolved token = login_token::Resolve(mSwitches.loginToken);
    // With no source found, the switches stay as parsed. Otherwise the resolved text is copied in,
    // and the local copy is wiped below so that it does not linger in freed memory.
    if (token.source != login_token::Source::kNone) {
        mSwitches.loginToken = token.token;
    }
    login_token::WipeText(token.token);
    mSwitches.ApplyTo(mHooks.Settings());
    // What other users could read of the process is wiped now that the
    // values are held.
    if (mOptions.argv != nullptr) {
        login_token::MaskSecretArguments(mOptions.argc, mOptions.argv, mLogin.passwordArguments);
    }
    // The optional stays engaged after the wipe, so its presence does not mean that the token can
    // still be read. The password, by contrast, stays in mLogin until WipeSecrets.
    if (mSwitches.loginToken) {
        login_token::WipeText(*mSwitches.loginToken);
    }
}

void Startup::OpenStartupPacks() {
    mHooks.RunConsole({"db_open_pack", "startup"});
    mHooks.RunConsole({"batch", "build_config.ini"});
    if (Exists("expansion1/expansion1.txt")) {
        mHooks.RunConsole({"db_open_pack", "expansion1", "expansion1"});
    }
}

void Startup::OpenPatchMapFolders() {
    const std::optional<std::string> root =
        platform::os::FindContentPath(mWorkingDirectory, "patchmap");
    if (!root) {
        return;
    }
    std::vector<std::string> folders;
    std::error_code error;
    // If the folder cannot be opened, the error_code overload gives an empty range and no patch
    // folder is added.
    for (const auto& entry : std::filesystem::directory_iterator(*root, error)) {
        std::error_code kind;
        if (!entry.is_directory(kind)) {
            continue;
        }
        std::string name = entry.path().filename().string();
        if (name.empty() || name[0] == '.') {
            continue;
        }
        folders.push_back(std::move(name));
    }
    // The system lists a folder in no set order; sorted, every start opens
    // the patch folders alike.
    std::sort(folders.begin(), folders.end());
    for (const std::string& name : folders) {
        // The name becomes part of a path and of a pack name: one that could
        // climb out of the content folder or split a console line is skipped.
        if (!platform::os::IsSafeContentName(name)) {
            klog::Warning("Startup", "OpenPatchMapFolders",
                          "Patch map folder name refused (path or control characters); skipped");
            continue;
        }
        // A folder "alpha" gives the path "patchmap/alpha" and the pack "alpha_resources"; the
        // path is added before the pack is opened from it.
        const std::string path = "patchmap/" + name;
        mHooks.RunConsole({"db_addpath", path});
        mHooks.RunConsole({"db_open_pack", name + "_resources", path});
    }
}

void Startup::LoadAnimations() {
    if (Exists("anims.ubr")) {
        mHooks.LoadAnimationSet("anims", 0);
    }
    // Here the slot equals the patch number, unlike the texture indexes: patch 3 loads
    // "./patch3/anim_patch3" into slot 3. Slot 0 belongs to the base set.
    for (int32_t patch = 1; patch <= FILE_LOCAL::kHighestPatch; ++patch) {
        const std::string number = std::to_string(patch);
        mHooks.LoadAnimationSet("./patch" + number + "/anim_patch" + number, patch);
    }
    mHooks.LoadCameraShake("camerashake");
}

void Startup::OpenTextureArchives() {
    const ClientSettings& settings = mHooks.Settings();
    const bool vehicles = (settings.optionFlags & ClientSettings::kOptionDdsVehicles) != 0;
    // Without combined data no .fat archive is opened; at most the vehicle textures come in, as an
    // ordinary pack through the console.
    if (mCombinedDataName.empty()) {
        if (vehicles) {
            mHooks.RunConsole({"db_open_pack", "dds_vehicles", "pack"});
        }
        return;
    }
    mHooks.OpenTextureArchive("dds_skies.fat", 0x10000, 0);
    // Runs from the newest patch down, so patch 10 gets index 9 and patch 2 gets index 1. Patch 1
    // is left out because it is opened after the expansion, with index 0.
    for (int32_t patch = FILE_LOCAL::kHighestPatch; patch >= 2; --patch) {
        const std::string number = std::to_string(patch);
        mHooks.OpenTextureArchive("./patch" + number + "/dds_patch" + number + ".fat",
                                  FILE_LOCAL::kPatchClass, patch - 1);
    }
    mHooks.OpenTextureArchive("./expansion1/dds_expansion1.fat", FILE_LOCAL::kPatchClass, 10);
    mHooks.OpenTextureArchive("./patch1/dds_patch1.fat", FILE_LOCAL::kPatchClass, 0);
    for (const ArchiveRow& row : FILE_LOCAL::kArchivesAfterPatches) {
        mHooks.OpenTextureArchive(row.name, row.classBits, row.index);
    }
    if (Exists("expansion1/dds_ui_ugd.fat")) {
        mHooks.OpenTextureArchive("./expansion1/dds_ui_ugd.fat", FILE_LOCAL::kPatchClass, 11);
    } else {
        mHooks.RegisterTextureFlatFile("./patch2/dds_ui_ugd_dxt5.fat", FILE_LOCAL::kPatchClass);
    }
    // Indexes follow the order in which FindPackEntries returns the names, starting at 0 with no
    // gaps.
    int32_t mapIndex = 0;
    for (const std::string& name : mHooks.FindPackEntries("dds_ui_map*.fat")) {
        mHooks.OpenTextureArchive(name, FILE_LOCAL::kUiMapClass, mapIndex++);
    }
    if (vehicles) {
        mHooks.OpenTextureArchive("dds_vehicles.fat", 0x8, 0);
    }
    for (const ArchiveRow& row : FILE_LOCAL::kArchivesLast) {
        mHooks.OpenTextureArchive(row.name, row.classBits, row.index);
    }
}

bool Startup::Exists(const std::string& relative) const {
    const std::optional<std::string> path =
        platform::os::FindContentFile(mWorkingDirectory, relative);
    // access() also succeeds on a readable folder, hence the separate directory test.
    return path && ::access(path->c_str(), R_OK) == 0 && !std::filesystem::is_directory(*path);
}

// Plain joining with no lookup, so it also serves files that need not exist yet, such as the crash
// log.
std::string Startup::Path(const std::string& relative) const {
    return mWorkingDirectory + "/" + relative;
}

void Startup::ReadDebugOptions() {
    const IniFile options(Path("engine3d_options.ini"));
    const std::string value = options.ReadString("debug", "full_disclosure", "false");
    // Case is ignored, so "TRUE" turns the report on, but "1" or "yes" leaves it off.
    mHooks.SetDuplicateReport(strcasecmp(value.c_str(), "true") == 0);
}

// Runs from ShutDown and again from the destructor, so it has to tolerate text that is already
// wiped.
void Startup::WipeSecrets() {
    login_token::WipeText(mLogin.password);
    if (mSwitches.loginToken) {
        login_token::WipeText(*mSwitches.loginToken);
    }
}

void OnProcessExit() {
    if (gCleanExit) {
        return;
    }
    // Wiped before the raise, because the crash log is written from there. The settings are
    // fetched directly since an exit handler takes no arguments and has no Startup object at hand.
    login_token::WipeText(ClientSettings::Get().loginToken);
    RaiseUnexpectedExit();
}
