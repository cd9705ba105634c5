#pragma once
#include <string>

#include <cstdint>
#include <fstream>
#include <vector>

#include "core/diagnostics/LogDeviceManager.h"
#include "core/diagnostics/MemoryLogDevice.h"
#include "core/diagnostics/Output.h"
#include "core/engine3d/AsciiDatabase.h"
#include "core/engine3d/CommandParser.h"
#include "core/files/DataBaseManager.h"
#include "game_engine/EngineDatabase.h"
#include "support/TempFolder.h"

namespace engine3d::test {

// The program log in memory for the object's lifetime.
class LogLines {
public:
    LogLines() {
        LogDeviceManager* manager = LogDeviceManager::Get();
        manager->CreateLogDevice("capture", LogDeviceManager::kMemoryDeviceType,
                                 {{"storagelength", "65536"}});
        manager->SetDefaultDevice("capture");
        device_ = static_cast<MemoryLogDevice*>(manager->GetDefaultDevice());
    }
    ~LogLines() { LogDeviceManager::Destroy(); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    // Lines holding text.
    int Count(const std::string& text) const {
        const std::string all(device_->GetStorage(), device_->GetCursorOffset());
        int n = 0;
        for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) {
            ++n;
        }
        return n;
    }

private:
    MemoryLogDevice* device_ = nullptr;
};

// The engine parser and its databases as loose scripts in a temp folder
// (text mode). Factories are made after the fixture, so their tokens reach
// this parser.
class EngineScriptFixture {
public:
    EngineScriptFixture() {
        savedFlags_ = AsciiDatabase::GetEngineFlags();
        AsciiDatabase::SetEngineFlags(savedFlags_ | AsciiDatabase::kTextModeFlag);
        SetEngineDatabaseRoot(folder.Path());
        engineLog.Open(folder.Join("engine3d.txt"));
    }
    ~EngineScriptFixture() {
        DataBaseManager::DestroyInstance();
        engineLog.Close();
        SetEngineDatabaseRoot("");
        AsciiDatabase::SetEngineFlags(savedFlags_);
    }

    // Writes the record script "<db>/<db>_<name>.lst".
    void Record(const std::string& db, const std::string& name, const std::string& text) {
        folder.Write(db + "/" + db + "_" + name + ".lst", text);
    }
    void Script(const std::string& text) { parser.ExecuteText(text + "\n"); }

    // Content files (chunk files, scripts) in the folder "content", which the
    // asset database serves from the next Serve() on.
    void Content(const std::string& name, const std::vector<uint8_t>& bytes) {
        folder.Write("content/" + name, std::string(bytes.begin(), bytes.end()));
    }
    static std::vector<uint8_t> AssetBytesOf(const std::string& text) {
        return std::vector<uint8_t>(text.begin(), text.end());
    }
    void Serve() {
        folder.Write("content/.keep", "");
        DataBaseManager& db = DataBaseManager::CreateInstance(folder.Path());
        db.AddPath("content");
        db.allowLooseReads = true;
    }

    // The lines written to the engine log since the last call.
    std::vector<std::string> EngineLogLines() {
        engineLog.Close();
        std::ifstream in(folder.Join("engine3d.txt"));
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) {
            out.push_back(line);
        }
        engineLog.Open(folder.Join("engine3d.txt"));
        return out;
    }

    TempFolder folder;
    EngineLogFile engineLog;
    CommandParser parser;

private:
    uint32_t savedFlags_ = 0;
};

}  // namespace engine3d::test
