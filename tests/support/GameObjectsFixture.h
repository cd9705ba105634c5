/*
 * Writes object and award records as text files and opens them through the real property managers,
 * loose or compiled as the test parameter says. A test fills the database with Add and AddAward,
 * then calls Open, which writes the files, installs the process-wide databases and initialises the
 * manager. TearDown takes these down in the opposite order and restores the loose-text switch that
 * Write changed.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/files/AsciiDatabaseReader.h"
#include "core/files/DataBaseManager.h"
#include "core/files/Resource.h"
#include "core/text/CommandParser.h"
#include "dbcompiler/DbCompiler.h"
#include "knobjects/shared/avatar/AwardPropertyManager.h"
#include "knobjects/shared/avatar/CertificationTable.h"
#include "knobjects/shared/avatar/RankTables.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knobjects/shared/properties/SharedPropertiesManager.h"
#include "support/TempFolder.h"

// A game_objects database (and an awards database) written as loose text
// into a temp folder, read either loose or compiled by our database compiler.
class GameObjectsDatabase {
public:
    struct Entry {
        std::string parent;
        // A vector, not a map, so that properties are written in the order given and a repeated
        // key stays repeated.
        std::vector<std::pair<std::string, std::string>> keys;
    };

    GameObjectsDatabase() = default;
    ~GameObjectsDatabase() {
        // Only an instance this object created is destroyed, and that happens before root_ is, as
        // members go after the destructor's body.
        if (served_) {
            DataBaseManager::DestroyInstance();
        }
    }
    GameObjectsDatabase(const GameObjectsDatabase&) = delete;
    GameObjectsDatabase& operator=(const GameObjectsDatabase&) = delete;

    // Kept in memory until Write; a second entry of the same name replaces the first.
    void Add(const std::string& name, Entry entry) { entries_[name] = std::move(entry); }
    void AddAward(const std::string& name, const std::string& lines) {
        // Unlike Add, this goes to disk at once, so it must be called before Write compiles the
        // folder. The caller's lines must already be complete commands.
        root_.Write("awards/awards_" + name + ".lst", "award_begin " + name + "\n" + lines);
    }

    // Writes the files; compiled: also compiles both sections and reads those.
    void Write(bool compiled) {
        for (const auto& [name, entry] : entries_) {
            // An entry "a" with parent "b" and the key maxhealth 50 becomes "add_resource a",
            // "set_resource_parent a parent b" and "add_property a maxhealth 50", one per line.
            std::string text = "add_resource " + name + "\n";
            if (!entry.parent.empty()) {
                text += "set_resource_parent " + name + " parent " + entry.parent + "\n";
            }
            for (const auto& [key, value] : entry.keys) {
                text += "add_property " + name + " " + key + " " + value + "\n";
            }
            root_.Write("game_objects/game_objects_" + name + ".lst", text);
        }
        // Makes both folders exist even when a test adds no awards or no objects.
        std::filesystem::create_directories(root_.Join("awards"));
        std::filesystem::create_directories(root_.Join("game_objects"));
        if (compiled) {
            // Each compiler is given the command that opens an entry in its section's files.
            DbCompiler objects("add_resource");
            ASSERT_TRUE(objects.AddFolder(root_.Join("game_objects"), "game_objects"));
            ASSERT_TRUE(objects.Write(root_.Join("game_objects.adb")));
            DbCompiler awards("award_begin");
            ASSERT_TRUE(awards.AddFolder(root_.Join("awards"), "awards"));
            ASSERT_TRUE(awards.Write(root_.Join("awards.adb")));
            // Compiled sections come through the asset database.
            DataBaseManager::CreateInstance(root_.Path()).allowLooseReads = true;
            served_ = true;
        }
        AsciiDatabaseReader::SetLooseText(!compiled);
    }

    const std::string& Root() const { return root_.Path(); }

private:
    TempFolder root_;
    std::map<std::string, Entry> entries_;
    bool served_ = false;
};

// Console, databases and a manager over the shared record classes; every
// process-wide table is restored afterwards.
class PropertiesTestBase : public ::testing::TestWithParam<bool> {
protected:
    CommandParser parser;
    GameObjectsDatabase database;
    std::unique_ptr<SharedPropertiesManager<>> manager;
    // Read while the fixture is constructed, before Open can change the switch.
    bool savedLoose = AsciiDatabaseReader::IsLooseText();

    // Writes the database, makes the managers and initialises.
    void Open() {
        // The files must be complete before the managers below are pointed at the folder.
        database.Write(GetParam());
        AwardPropertyManager::CreateInstance(database.Root());
        PropertiesManager::SetGameObjectsDatabase(
            std::make_unique<Resource>(InternName("game_objects"), database.Root()));
        manager = std::make_unique<SharedPropertiesManager<>>();
        ASSERT_TRUE(manager->Initialize());
    }

    void TearDown() override {
        // The manager goes first, while the databases it was initialised over still exist.
        manager.reset();
        PropertiesManager::DestroyGameObjectsDatabase();
        AwardPropertyManager::DestroyInstance();
        ResetCertificationTables();
        ResetRankTables();
        AsciiDatabaseReader::SetLooseText(savedLoose);
    }
};
