#pragma once
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/diagnostics/CrashContext.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/shell/StartupHooks.h"

// The start-up's hooks as a test sees them: each call is recorded as one
// line, in order; the settings are the spy's own.
class SpyStartupHooks : public StartupHooks {
public:
    std::vector<std::string> calls;
    ClientSettings settings;
    bool refuse = false;
    std::vector<std::string> uiMapEntries;

    void Call(std::string line) { calls.push_back(std::move(line)); }
    // The recorded lines that begin with prefix.
    std::vector<std::string> Matching(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& line : calls) {
            if (line.rfind(prefix, 0) == 0) {
                out.push_back(line);
            }
        }
        return out;
    }
    size_t IndexOf(const std::string& line) const {
        return static_cast<size_t>(std::find(calls.begin(), calls.end(), line) - calls.begin());
    }

    void OpenOutputLog() override { Call("OpenOutputLog"); }
    void WriteOutputLog(const std::string& text) override { Call("output " + text); }
    bool InstallCrashHandler(const std::string& path) override {
        Call("InstallCrashHandler " + path);
        return true;
    }
    void RegisterExitGuard() override { Call("RegisterExitGuard"); }
    void ReportPreviousCrash(const std::string& log, const std::string& ini) override {
        Call("ReportPreviousCrash " + log + " " + ini);
    }
    bool CheckRequirements() override {
        Call("CheckRequirements");
        return !refuse;
    }
    void RemoveCrashHandler() override { Call("RemoveCrashHandler"); }
    void CreateExecutor() override { Call("CreateExecutor"); }
    ClientSettings& Settings() override { return settings; }
    void OpenIniFiles(const std::string& machine, const std::string& client) override {
        Call("OpenIniFiles " + machine + " " + client);
    }
    void SetDuplicateReport(bool on) override {
        Call(std::string("SetDuplicateReport ") + (on ? "1" : "0"));
    }
    void StartSoundSystem() override { Call("StartSoundSystem"); }
    void LoadClientSettings() override { Call("LoadClientSettings"); }
    void FillAngleTables() override { Call("FillAngleTables"); }
    void CreateParsers() override { Call("CreateParsers"); }
    void RunConsole(const std::vector<std::string>& words) override {
        std::string line = "console";
        for (const std::string& word : words) {
            line += " [" + word + "]";
        }
        Call(line);
    }
    void ClearParserDatabase() override { Call("ClearParserDatabase"); }
    void DetectTextDatabaseMode() override { Call("DetectTextDatabaseMode"); }
    void CreateGameObjects() override { Call("CreateGameObjects"); }
    void CreateApplication() override { Call("CreateApplication"); }
    void ConstructEngine(const std::string& name) override { Call("ConstructEngine " + name); }
    void SetRenderApp() override { Call("SetRenderApp"); }
    void ApplyMachineClass() override { Call("ApplyMachineClass"); }
    void SetAudioServices() override { Call("SetAudioServices"); }
    void LoadAnimationSet(const std::string& name, int32_t index) override {
        Call("anim " + name + " " + std::to_string(index));
    }
    void LoadCameraShake(const std::string& name) override { Call("shake " + name); }
    void SetTextureRelease(bool on) override {
        Call(std::string("SetTextureRelease ") + (on ? "1" : "0"));
    }
    void SetLowTextureQuality(bool on) override {
        Call(std::string("SetLowTextureQuality ") + (on ? "1" : "0"));
    }
    std::vector<std::string> FindPackEntries(const char* pattern) override {
        Call(std::string("FindPackEntries ") + pattern);
        return uiMapEntries;
    }
    void OpenTextureArchive(const std::string& name, uint32_t classBits, int32_t index) override {
        char bits[16];
        std::snprintf(bits, sizeof bits, "%#x", classBits);
        Call("fat " + name + " " + bits + " " + std::to_string(index));
    }
    void RegisterTextureFlatFile(const std::string& name, uint32_t classBits) override {
        char bits[16];
        std::snprintf(bits, sizeof bits, "%#x", classBits);
        Call("flat " + name + " " + bits);
    }
    void RunShell() override { Call("RunShell"); }
    void DeleteShell() override { Call("DeleteShell"); }
    void DeleteClientUI() override {
        Call(std::string("DeleteClientUI shuttingDown=") +
             (CrashContext::shuttingDown ? "1" : "0"));
    }
    void ReleaseEngine() override { Call("ReleaseEngine"); }
    void DeleteApplication() override { Call("DeleteApplication"); }
    void DeleteParsers() override { Call("DeleteParsers"); }
    void StopClock() override { Call("StopClock"); }
    void CloseOutputLog() override { Call("CloseOutputLog"); }
    void CancelExecutor() override { Call("CancelExecutor"); }
    void ReleasePlatformInfo() override { Call("ReleasePlatformInfo"); }
};
