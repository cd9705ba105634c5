#include "knclient/shell/ProcessStartupHooks.h"

#include <sys/stat.h>
#include <zthread/ConcurrentExecutor.h>

#include <cstdlib>
#include <filesystem>

#include "core/GameClock.h"
#include "core/Services.h"
#include "core/diagnostics/CrashFilter.h"
#include "core/diagnostics/Log.h"
#include "core/diagnostics/Output.h"
#include "core/diagnostics/PlatformInfo.h"
#include "core/files/AsciiDatabaseReader.h"
#include "core/files/DataBaseManager.h"
#include "core/files/IniFileCheck.h"
#include "core/files/Resource.h"
#include "core/math/Angle.h"
#include "core/text/CommandParser.h"
#include "core/text/NamePool.h"
#include "core/text/StringRef.h"
#include "game_engine/Engine3d.h"
#include "game_engine/textures/TextureFactory.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/engine/EngineSettingsLink.h"
#include "knclient/engine/KorvaneCommandParser.h"
#include "knclient/shell/CrashReporter.h"
#include "knclient/shell/MessageBoxCrashReportDialog.h"
#include "knclient/shell/Startup.h"
#include "knclient/shell/StartupServices.h"
#include "knclient/shell/SystemRequirements.h"
#include "knobjects/shared/properties/PropertiesManager.h"

namespace {
namespace FILE_LOCAL {

// Output log flag bits the start-up turns on.
constexpr uint32_t kOutputFlags = 0x1 | 0x4;

void ExitGuard() {
    OnProcessExit();
}

}  // namespace FILE_LOCAL
}  // namespace

ProcessStartupHooks::ProcessStartupHooks() = default;

ProcessStartupHooks::~ProcessStartupHooks() = default;

void ProcessStartupHooks::OpenOutputLog() {
    InstallStartupServices(StartupStep::kOutputLog);
    mOutput = std::make_unique<Output>();
    mOutput->flags |= FILE_LOCAL::kOutputFlags;
    Output::SetInstance(mOutput.get());
}

void ProcessStartupHooks::WriteOutputLog(const std::string& text) {
    Output::Trace(mOutput.get(), "%s", text.c_str());
    if (mOutput) {
        mOutput->Flush();
    }
}

bool ProcessStartupHooks::InstallCrashHandler(const std::string& crashLogPath) {
    return InstallCrashFilter(crashLogPath.c_str());
}

void ProcessStartupHooks::RegisterExitGuard() {
    std::atexit(FILE_LOCAL::ExitGuard);
}

void ProcessStartupHooks::ReportPreviousCrash(const std::string& crashLogPath,
                                              const std::string& crashSettingsPath) {
    const std::string folder = std::filesystem::path(crashLogPath).parent_path().string();
    MessageBoxCrashReportDialog dialog;
    CrashMailer mailer;
    CrashReporter reporter(&dialog, mailer, CrashMailConfig::Load(folder + "/client.ini"));
    (void)reporter.ProcessPreviousCrash(crashLogPath, crashSettingsPath);
}

bool ProcessStartupHooks::CheckRequirements() {
    InstallStartupServices(StartupStep::kRequirementCheck);
    return SystemRequirements::GetInstance().Check() == 1;
}

void ProcessStartupHooks::RemoveCrashHandler() {
    RemoveCrashFilter();
}

void ProcessStartupHooks::CreateExecutor() {
    // Nothing is ever submitted to it; it is made so that its worker exists
    // and ends as it always did.
    mExecutor = std::make_unique<ZThread::ConcurrentExecutor>();
    InstallStartupServices(StartupStep::kExecutor);
}

ClientSettings& ProcessStartupHooks::Settings() {
    return ClientSettings::Get();
}

void ProcessStartupHooks::OpenIniFiles(const std::string& machineIni,
                                       const std::string& clientIni) {
    Settings().SetFilePaths(machineIni, clientIni);
    // Later writes of the settings must succeed on a file left read-only.
    struct stat info {};
    if (::stat(machineIni.c_str(), &info) == 0 && (info.st_mode & S_IWUSR) == 0) {
        (void)::chmod(machineIni.c_str(), info.st_mode | S_IWUSR);
    }
}

void ProcessStartupHooks::SetDuplicateReport(bool on) {
    // The database does not exist yet; it takes the switch when it is made.
    mDuplicateReport = on;
}

void ProcessStartupHooks::StartSoundSystem() {
    InstallStartupServices(StartupStep::kSoundSystem);
}

void ProcessStartupHooks::LoadClientSettings() {
    // A line the reader passes over would leave its setting at the default
    // without a word: each is named by its file and line (not its text,
    // which may hold a secret typed in the wrong place).
    for (const IniFile* file : {&Settings().machineFile, &Settings().clientFile}) {
        for (const IniLineProblem& problem : FindUnreadableIniLines(file->GetPath())) {
            klog::Warning("ClientSettings", "Load", "%s, line %d: %s; the line is ignored",
                          file->GetPath().c_str(), problem.line, problem.what);
        }
    }
    Settings().Load();
    Settings().LoadLoginServers();
}

void ProcessStartupHooks::FillAngleTables() {
    InitAngleTables();
    InstallStartupServices(StartupStep::kAngleTables);
}

void ProcessStartupHooks::CreateParsers() {
    mParser = std::make_unique<CommandParser>();
    mKorvaneParser = KorvaneCommandParser::Create();
    // A database installed before the console (a test's or a tool's) could
    // not register its commands; the one made here, over the same folder
    // (the current one when there was none), does.
    const DataBaseManager* early = Services::Get<DataBaseManager>();
    const std::string root = early != nullptr ? early->GetWorkingDirectory() : std::string();
    DataBaseManager::CreateInstance(root).fullDisclosure = mDuplicateReport;
}

void ProcessStartupHooks::RunConsole(const std::vector<std::string>& words) {
    if (words.empty() || mParser == nullptr) {
        return;
    }
    std::vector<const char*> tokens;
    tokens.reserve(words.size());
    for (const std::string& word : words) {
        tokens.push_back(word.c_str());
    }
    (void)mParser->ExecuteTokens(StringRef(words[0].c_str()), static_cast<int>(tokens.size()),
                                 tokens.data());
}

void ProcessStartupHooks::ClearParserDatabase() {
    DataBaseManager::GetInstance().EndStartup();
}

void ProcessStartupHooks::DetectTextDatabaseMode() {
    (void)AsciiDatabaseReader::DetectLooseText(
        DataBaseManager::GetInstance().GetWorkingDirectory());
}

void ProcessStartupHooks::CreateGameObjects() {
    // One game_objects database for the process, which the object records'
    // manager reads too: the records are read once, and ground cover and the
    // event tables (made at this step) see the same types as the game.
    PropertiesManager::SetGameObjectsDatabase(std::make_unique<Resource>(StringRef("game_objects")),
                                              PropertiesManager::DatabaseLifetime::kProcess);
    mGameObjects = PropertiesManager::GetGameObjectsDatabase();
    InstallStartupServices(StartupStep::kGameObjects);
}

void ProcessStartupHooks::ApplyMachineClass() {
    ClientSettings& settings = Settings();
    if (engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
        engine != nullptr && settings.GetEngine() == nullptr) {
        mSettingsLink = std::make_unique<EngineSettingsLink>(*engine);
        settings.SetEngine(mSettingsLink.get());
        settings.SetLayerFlags(settings.displayFlags);
    }
    // 0: the level comes from the settings' preset ("recommended" asks the
    // machine and the graphics card).
    SystemRequirements::GetInstance().ApplyStartupSettings(0);
}

void ProcessStartupHooks::ReleaseEngine() {
    if (mSettingsLink != nullptr && Settings().GetEngine() == mSettingsLink.get()) {
        Settings().SetEngine(nullptr);
    }
    mSettingsLink.reset();
}

void ProcessStartupHooks::LoadAnimationSet(const std::string& name, int32_t patchIndex) {
    // A missing pack leaves its slot empty: the patch sets are opened
    // whether or not the patch was installed.
    if (engine3d::Engine3d* engine = engine3d::Engine3d::Instance()) {
        (void)engine->OpenAnimationPack(InternName(name.c_str()), patchIndex);
    }
}

void ProcessStartupHooks::LoadCameraShake(const std::string& name) {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    if (engine == nullptr) {
        return;
    }
    if (!engine->SetCameraShake(name.c_str())) {
        klog::Info("ProcessStartupHooks", "LoadCameraShake", "No camera shakes in '%s'",
                   name.c_str());
    }
}

void ProcessStartupHooks::SetTextureRelease(bool allowed) {
    // Released textures are pooled for reuse; trimming the pool gives them
    // back to the device, which only a system that may release them does.
    if (engine3d::Engine3d* engine = engine3d::Engine3d::Instance()) {
        engine->GetTextureFactory().SetTrimRecycledTextures(allowed);
    }
}

void ProcessStartupHooks::SetLowTextureQuality(bool low) {
    if (engine3d::Engine3d* engine = engine3d::Engine3d::Instance()) {
        engine->GetTextureFactory().SetReducedDetail(low);
    }
}

void ProcessStartupHooks::OpenTextureArchive(const std::string& name, uint32_t classBits,
                                             int32_t index) {
    // A missing archive is logged by the texture factory and skipped: the
    // patch and expansion archives exist only where they were installed.
    if (engine3d::Engine3d* engine = engine3d::Engine3d::Instance()) {
        (void)engine->LoadTextureFromFlatFile(classBits, InternName(name.c_str()), index);
    }
}

void ProcessStartupHooks::RegisterTextureFlatFile(const std::string& name, uint32_t classBits) {
    if (engine3d::Engine3d* engine = engine3d::Engine3d::Instance()) {
        (void)engine->SetTextureFlatFile(InternName(name.c_str()), classBits, 0, false);
    }
}

std::vector<std::string> ProcessStartupHooks::FindPackEntries(const char* pattern) {
    std::vector<StringRef> names;
    (void)DataBaseManager::GetInstance().FindFiles(pattern, names);
    std::vector<std::string> result;
    for (StringRef name : names) {
        if (DataBaseManager::GetInstance().IsPacked(name)) {
            result.emplace_back(name.c_str());
        }
    }
    return result;
}

void ProcessStartupHooks::DeleteParsers() {
    if (mGameObjects != nullptr && mGameObjects == PropertiesManager::GetGameObjectsDatabase()) {
        PropertiesManager::DestroyProcessGameObjectsDatabase();
    }
    mGameObjects = nullptr;
    DataBaseManager::DestroyInstance();
    mKorvaneParser.reset();
    mParser.reset();
}

void ProcessStartupHooks::StopClock() {
    GameClock::DestroyInstance();
}

void ProcessStartupHooks::CloseOutputLog() {
    Output::SetInstance(nullptr);
    mOutput.reset();
}

void ProcessStartupHooks::CancelExecutor() {
    if (mExecutor) {
        mExecutor->cancel();
        mExecutor.reset();
    }
}

void ProcessStartupHooks::ReleasePlatformInfo() {
    // The requirement checker was made over the record and keeps a reference
    // to it: it goes first, or a later start-up in the process would read the
    // freed record.
    Services::Destroy<SystemRequirements>();
    PlatformInfo::DestroyInstance();
}
