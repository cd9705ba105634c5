#pragma once
#include <string>

#include <cstdint>
#include <vector>

#include "core/DataBaseManager.h"
#include "core/engine3d/AsciiDatabase.h"
#include "core/engine3d/CommandParser.h"
#include "game_engine/EngineDatabase.h"
#include "support/TempFolder.h"

namespace engine3d::test {

// The engine parser and its databases as loose scripts in a temp folder
// (text mode). Factories are made after the fixture, so their tokens reach
// this parser.
class EngineScriptFixture {
public:
    EngineScriptFixture() {
        savedFlags_ = AsciiDatabase::GetEngineFlags();
        AsciiDatabase::SetEngineFlags(savedFlags_ | AsciiDatabase::kTextModeFlag);
        SetEngineDatabaseRoot(folder.Path());
    }
    ~EngineScriptFixture() {
        DataBaseManager::DestroyInstance();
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

    TempFolder folder;
    CommandParser parser;

private:
    uint32_t savedFlags_ = 0;
};

}  // namespace engine3d::test
