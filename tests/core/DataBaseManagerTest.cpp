/*
 * Exercises the asset database on real files: tests write loose files and packs into a test
 * folder, create the database over it and ask for names directly or through console commands.
 * Packs answer before loose files, and loose files are read only while allowLooseReads is set. The
 * database is a single shared instance, created by the test body and destroyed in TearDown. The
 * batch tests add a recorder that notes which command lines ran, and in which order.
 */
#include "core/files/DataBaseManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "RecordedWarnings.h"
#include "core/files/AssetFile.h"
#include "core/text/CommandParser.h"
#include "packwriter/PackWriter.h"
#include "support/AssetTestFolder.h"

namespace databasetest {

// Interned names ignore case, so comparing with an Atom does not check the spelling. Tests that
// care about spelling compare strings instead.
StringRef Atom(const std::string& text) {
    return InternName(text.c_str());
}

// Copies the names into plain strings, so that a comparison also sees upper and lower case.
std::vector<std::string> Texts(const std::vector<StringRef>& names) {
    std::vector<std::string> out;
    for (StringRef name : names) {
        out.push_back(name.c_str());
    }
    return out;
}

// The list is static because RecordFatal is a free function without access to the fixture. It
// outlives each test, so SetUp has to empty it.
std::vector<std::string>& FatalMessages() {
    static std::vector<std::string> messages;
    return messages;
}

void RecordFatal(const std::string& message) {
    FatalMessages().push_back(message);
}

class DataBaseManagerTest : public ::testing::Test {
protected:
    AssetTestFolder folder;
    CommandParser parser;

    void SetUp() override {
        FatalMessages().clear();
        PackFile::SetFatalHandler(&RecordFatal);
    }
    void TearDown() override {
        // The database goes first, while the recording handler is still in place. The folder and
        // the parser are members and are destroyed only after TearDown.
        DataBaseManager::DestroyInstance();
        PackFile::SetFatalHandler(nullptr);
    }

    // Creates the instance over the test folder. Tests call this once and use GetInstance when
    // they need the database again.
    DataBaseManager& Database() { return DataBaseManager::CreateInstance(folder.Path()); }

    // Writes a pack below the test folder, creating parent folders as needed. A failed ASSERT here
    // leaves only this helper, and the test itself runs on.
    void MakePack(std::string_view relativePath,
                  std::vector<std::pair<std::string, std::string>> files, uint32_t version = 1) {
        PackWriter writer(version);
        for (auto& [name, text] : files) {
            writer.AddFile(name, AssetBytes(text));
        }
        std::filesystem::create_directories(
            std::filesystem::path(folder / relativePath).parent_path());
        ASSERT_TRUE(writer.Write(folder / relativePath));
    }

    static std::string Text(const std::vector<uint8_t>& bytes) {
        return std::string(bytes.begin(), bytes.end());
    }
};

TEST_F(DataBaseManagerTest, DiskCopyHiddenWhileLooseReadsAreOff) {
    folder.Write("only_disk.txt", "from disk");
    folder.Write("both.txt", "disk copy");
    MakePack("content.pak", {{"Both.TXT", "pack copy"}});
    DataBaseManager& db = Database();
    ASSERT_TRUE(db.OpenPack("content"));

    // The file exists on disk, but loose reads are off by default, so it reads like an unknown
    // name.
    EXPECT_TRUE(db.GetFile("only_disk.txt").empty());
    EXPECT_EQ(Text(db.GetFile("both.txt")), "pack copy");
    // The switch works from the next GetFile on; nothing has to be opened or scanned again.
    db.allowLooseReads = true;
    EXPECT_EQ(Text(db.GetFile("ONLY_DISK.txt")), "from disk");
    EXPECT_EQ(Text(db.GetFile("both.txt")), "pack copy");  // the pack still wins
    EXPECT_TRUE(db.GetFile("nowhere.txt").empty());
    EXPECT_TRUE(db.IsPacked("BOTH.txt"));
    // IsPacked looks at pack entries only, so a loose file does not count even while loose reads
    // are on.
    EXPECT_FALSE(db.IsPacked("only_disk.txt"));
}

TEST_F(DataBaseManagerTest, LooseNamesIgnoreCaseAndKeepTheDiskSpelling) {
    folder.Write("Data/MixedCase.TXT", "mixed");
    DataBaseManager& db = Database();
    ASSERT_TRUE(db.AddPath("data"));  // the folder is spelled "Data" on disk
    db.allowLooseReads = true;
    EXPECT_EQ(Text(db.GetFile("mixedcase.txt")), "mixed");
    std::string path;
    ASSERT_TRUE(db.GetLooseFullPath("MIXEDCASE.TXT", path));
    // The full path keeps the spelling found on disk, since a case-sensitive file system needs it.
    // The prefix and the relative path below come back in lower case.
    EXPECT_EQ(path, folder / "Data/MixedCase.TXT");
    EXPECT_EQ(db.GetPrefix("mixedcase.txt"), "data/");
    EXPECT_EQ(db.GetRelativePath("mixedcase.txt"), "data/mixedcase.txt");
    // An unknown name resolves to itself, while its location is null. Code that must know whether
    // a file exists has to use the location.
    EXPECT_EQ(db.ResolveFileName("unknown.txt"), "unknown.txt");
    EXPECT_TRUE(db.GetLocation("unknown.txt").IsNull());
}

TEST_F(DataBaseManagerTest, FirstSearchPathWins) {
    folder.Write("one/same.txt", "first");
    folder.Write("two/same.txt", "second");
    folder.Write("empty.txt", "");
    DataBaseManager& db = Database();
    EXPECT_TRUE(db.AddPath("one"));
    EXPECT_TRUE(db.AddPath("two"));
    // A folder that does not exist is reported by the result and adds no search path.
    EXPECT_FALSE(db.AddPath("missing"));
    db.allowLooseReads = true;
    EXPECT_EQ(Text(db.GetFile("same.txt")), "first");
    // GetDirectory has no slash at its end, whereas GetPrefix does.
    EXPECT_EQ(db.GetDirectory("same.txt"), Atom(folder / "one"));
    EXPECT_TRUE(db.GetFile("empty.txt").empty());  // size 0 reads as null
    // An empty file is still a known one: it has a relative path although its content reads as
    // nothing.
    EXPECT_EQ(db.GetRelativePath("empty.txt"), "empty.txt");
}

TEST_F(DataBaseManagerTest, OpenTwiceCloseOnceKeepsEntries) {
    MakePack("level.pak", {{"map.dat", "map"}});
    Database();
    parser.Execute("db_open_pack level");
    // The pack name ignores case, so this counts a second use of the same pack instead of opening
    // another.
    parser.Execute("db_open_pack LEVEL");
    DataBaseManager& db = DataBaseManager::GetInstance();
    EXPECT_EQ(db.GetPackReferenceCount("level"), 2);
    // Two uses minus one leaves the entries in place; the second close brings the count to zero
    // and removes them.
    parser.Execute("db_close_pack level");
    EXPECT_EQ(Text(db.GetFile("map.dat")), "map");
    parser.Execute("db_close_pack level");
    EXPECT_FALSE(db.IsPackOpen("level"));
    EXPECT_TRUE(db.GetFile("map.dat").empty());
    parser.Execute("db_close_pack level");  // unknown: nothing happens
}

TEST_F(DataBaseManagerTest, ClosingAPackBringsBackEntriesOfPacksStillOpen) {
    MakePack("first.pak", {{"shared.txt", "from first"}, {"a.txt", "a"}});
    // The second pack is written in format version 2, so both versions are read side by side.
    MakePack("second.pak", {{"SHARED.txt", "from second"}, {"b.txt", "b"}}, 2);
    DataBaseManager& db = Database();
    db.OpenPack("first");
    db.OpenPack("second");
    // Both packs hold this name in different case, and the pack opened first wins.
    EXPECT_EQ(Text(db.GetFile("shared.txt")), "from first");
    StringRef packPath;
    uint32_t size = 0;
    uint32_t stored = 0;
    ASSERT_TRUE(db.GetPackedFileInfo("shared.txt", packPath, size, stored));
    EXPECT_EQ(packPath, Atom(folder / "first.pak"));
    // The size is that of the text "from first", 10 bytes.
    EXPECT_EQ(size, 10u);
    db.ClosePack("first");
    // The entry of the second pack was only hidden. If opening had dropped it, closing the first
    // pack would leave the name without a file.
    EXPECT_EQ(Text(db.GetFile("shared.txt")), "from second");
    EXPECT_TRUE(db.GetFile("a.txt").empty());
    EXPECT_EQ(Text(db.GetFile("b.txt")), "b");
}

TEST_F(DataBaseManagerTest, PackFoundInSearchPathOpensFromThere) {
    MakePack("patch2/foo.pak", {{"patched.txt", "patched"}});
    Database();
    // The search path must be added before the pack is opened, as the pack lies in patch2 and not
    // in the content folder itself.
    parser.Execute("db_addpath patch2");
    parser.Execute("db_open_pack foo");
    EXPECT_EQ(Text(DataBaseManager::GetInstance().GetFile("patched.txt")), "patched");
}

TEST_F(DataBaseManagerTest, PackSpelledInAnotherCaseOnDisk) {
    MakePack("Startup.PAK", {{"boot.txt", "boot"}});
    DataBaseManager& db = Database();
    // Matters on file systems that tell case apart, where "startup.pak" would not open the file
    // "Startup.PAK".
    db.OpenPack("startup");
    EXPECT_EQ(Text(db.GetFile("boot.txt")), "boot");
}

TEST_F(DataBaseManagerTest, MissingPackCountsAsOpenWithoutEntries) {
    DataBaseManager& db = Database();
    // A missing pack file still gives true and is recorded as open, so neither the result nor
    // IsPackOpen proves that the file was there.
    EXPECT_TRUE(db.OpenPack("ghost"));
    EXPECT_TRUE(db.IsPackOpen("ghost"));
    // The file appears too late: the second OpenPack only raises the count to 2 and does not look
    // at the disk again.
    MakePack("ghost.pak", {{"late.txt", "late"}});
    db.OpenPack("ghost");  // counts another use of the recorded pack
    EXPECT_EQ(db.GetPackReferenceCount("ghost"), 2);
    EXPECT_TRUE(db.GetFile("late.txt").empty());
}

TEST_F(DataBaseManagerTest, ConsoleCommandsCheckArgumentsAndStartUp) {
    folder.Write("abs/one.fat", "1");
    folder.Write("abs/two.txt", "2");
    MakePack("dir/elsewhere.pak", {{"far.txt", "far"}});
    DataBaseManager& db = Database();
    parser.Execute("db_addabsfile %s", (folder / "abs").c_str());  // one argument: nothing
    EXPECT_TRUE(db.GetLocation("one.fat").IsNull());
    // The quotes keep a folder with spaces in its name together as one argument. The second
    // argument is the pattern, so two.txt is not added.
    parser.Execute("db_addabsfile \"%s\" *.fat", (folder / "abs").c_str());
    EXPECT_EQ(db.GetLocation("one.fat"), Atom(folder / "abs/one.fat"));
    EXPECT_TRUE(db.GetLocation("two.txt").IsNull());
    EXPECT_EQ(db.GetPrefix("one.fat"), Atom(folder / "abs/"));

    db.EndStartup();
    // The pack exists, but naming a folder is allowed only during start-up, so the whole command
    // is refused.
    parser.Execute("db_open_pack elsewhere dir");
    EXPECT_FALSE(db.IsPackOpen("elsewhere"));
    parser.Execute("db_addabsfile \"%s\" *.txt", (folder / "abs").c_str());
    EXPECT_TRUE(db.GetLocation("two.txt").IsNull());
    // Names that would leave the content folder are refused.
    parser.Execute("db_open_pack ../elsewhere");
    // This path would stay inside the content folder, yet it is refused too: a pack name may not
    // contain a folder.
    parser.Execute("db_open_pack dir/elsewhere");
    EXPECT_FALSE(db.IsPackOpen("../elsewhere"));
    EXPECT_FALSE(db.IsPackOpen("dir/elsewhere"));
    EXPECT_TRUE(db.GetFile("far.txt").empty());
}

TEST_F(DataBaseManagerTest, OpenPackWithDirectoryDuringStartUp) {
    MakePack("dir/elsewhere.pak", {{"far.txt", "far"}});
    Database();
    parser.Execute("db_open_pack elsewhere dir");
    EXPECT_EQ(Text(DataBaseManager::GetInstance().GetFile("far.txt")), "far");
}

// The content tree is folder/content; a pack beside it must stay out of reach
// of start-up commands, whatever folder they name.
TEST_F(DataBaseManagerTest, StartUpFoldersStayInsideTheContentTree) {
    MakePack("outside/x.pak", {{"far.txt", "far"}});
    MakePack("content/sub/y.pak", {{"near.txt", "near"}});
    folder.Write("content/abs/one.fat", "1");
    DataBaseManager& db = DataBaseManager::CreateInstance(folder / "content");
    RecordedWarnings log;
    // Four ways to name the folder outside: a plain parent step, parent steps behind a subfolder,
    // an absolute path with a parent step in it, and a backslash.
    for (const std::string& line :
         {std::string("db_open_pack x ../outside"), std::string("db_open_pack x sub/../../outside"),
          "db_open_pack x \"" + (folder / "content/../outside") + "\"",
          std::string("db_open_pack x ..\\outside")}) {
        SCOPED_TRACE(line);
        // Emptied on each turn, so that the single warning expected below belongs to this line.
        log.Clear();
        // The line goes in as an argument, so a percent sign in the folder path is not taken for a
        // format.
        parser.Execute("%s", line.c_str());
        EXPECT_FALSE(db.IsPackOpen("x"));
        EXPECT_TRUE(db.GetFile("far.txt").empty());
        const std::vector<std::string> warnings = log.Warnings();
        ASSERT_EQ(warnings.size(), 1u);
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(warnings[0].rfind("Warning|DataBaseManager|OpenPack|Refused pack folder", 0), 0u)
            << warnings[0];
    }
    // A refused folder is a warning only; it must not reach the fatal handler.
    EXPECT_TRUE(FatalMessages().empty());
    // A folder inside the tree opens during start-up.
    parser.Execute("db_open_pack y sub");
    EXPECT_EQ(Text(db.GetFile("near.txt")), "near");

    // After start-up every start-up-only command is refused.
    db.EndStartup();
    EXPECT_FALSE(db.IsStartupOpen());
    const std::vector<std::string> refused = {
        "db_addpath abs", "db_addabsfile \"" + (folder / "content/abs") + "\" *.fat",
        "db_open_pack y2 sub"};
    // The pack has to exist, otherwise the empty read of later.txt below would say nothing about
    // the refusal.
    MakePack("content/sub/y2.pak", {{"later.txt", "later"}});
    for (const std::string& line : refused) {
        SCOPED_TRACE(line);
        parser.Execute("%s", line.c_str());
    }
    EXPECT_TRUE(db.GetLocation("one.fat").IsNull());
    EXPECT_FALSE(db.IsPackOpen("y2"));
    EXPECT_TRUE(db.GetFile("later.txt").empty());
    // Opening and closing packs by name alone stays possible.
    parser.Execute("db_close_pack y");
    EXPECT_FALSE(db.IsPackOpen("y"));
}

TEST_F(DataBaseManagerTest, FindFilesListsLooseAndPackedNamesSorted) {
    folder.Write("Zeta.fat", "z");
    folder.Write("alpha.fat", "a");
    folder.Write("both.fat", "disk");
    folder.Write("other.txt", "o");
    MakePack("p.pak", {{"Beta.FAT", "b"}, {"both.fat", "pack"}, {"noext", "n"}});
    DataBaseManager& db = Database();
    db.OpenPack("p");
    std::vector<StringRef> names{"Mid.fat"};  // earlier contents are sorted in
    // The count covers the whole list, including the name that was there before: three loose
    // files, two pack entries and Mid.fat make 6. Loose files are listed although loose reads are
    // off.
    EXPECT_EQ(db.FindFiles("*.fat", names), 6);
    // A name found both loose and in a pack appears twice. The order ignores case, which puts
    // Mid.fat between both.fat and zeta.fat.
    EXPECT_EQ(Texts(names), (std::vector<std::string>{"alpha.fat", "beta.fat", "both.fat",
                                                      "both.fat", "Mid.fat", "zeta.fat"}));
    std::vector<StringRef> none;
    // A pattern without a wildcard finds nothing, even though a file of exactly this name exists.
    EXPECT_EQ(db.FindFiles("alpha.fat", none), 0);
    std::vector<StringRef> dotted;
    db.FindFiles("*.*", dotted);
    // The pattern needs a real dot, so a name without extension is not matched.
    EXPECT_EQ(std::count(dotted.begin(), dotted.end(), StringRef("noext")), 0);
    EXPECT_EQ(std::count(dotted.begin(), dotted.end(), StringRef("other.txt")), 1);
}

// The left side of a line is the pack's path for a packed file and the file's own path for a loose
// one, so both.txt gets two lines. The entry noext, which has no extension, is not listed.
TEST_F(DataBaseManagerTest, AssetListGivesOneLinePerSource) {
    folder.Write("both.txt", "disk");
    MakePack("p.pak", {{"both.txt", "pack"}, {"inner.dat", "i"}, {"noext", "n"}});
    DataBaseManager& db = Database();
    db.OpenPack("p");
    db.WriteAssetList();
    std::ifstream in(folder / "assets.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    const std::string pack = folder / "p.pak";
    const std::string disk = folder / "both.txt";
    // The pack file itself lies in the scanned folder, so it is a loose file too.
    std::vector<std::string> expected{disk + " : both.txt", pack + " : both.txt",
                                      pack + " : inner.dat", pack + " : p.pak"};
    // The list is written in sorted order, so the expected lines are sorted the same way before
    // comparing.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lines, expected);
}

TEST_F(DataBaseManagerTest, AssetListOfEmptyDatabaseIsEmpty) {
    AssetTestFolder empty;
    DataBaseManager& db = DataBaseManager::CreateInstance(empty.Path());
    db.WriteAssetList();
    EXPECT_TRUE(empty.Read("assets.txt").empty());
    // Checked separately, because an empty text alone does not show that the list was written.
    EXPECT_TRUE(std::filesystem::exists(empty / "assets.txt"));
}

TEST_F(DataBaseManagerTest, AddLooseFileReplacesTheRecord) {
    folder.Write("x/real.txt", "real");
    DataBaseManager& db = Database();
    // The asset name and the file on disk may differ: reading alias.txt gives the content of
    // real.txt. A record added this way has no prefix, so the prefix and the relative path are
    // null.
    db.AddLooseFile("Alias.txt", Atom(folder / "x"), Atom(folder / "x/real.txt"));
    db.allowLooseReads = true;
    EXPECT_EQ(Text(db.GetFile("alias.txt")), "real");
    EXPECT_TRUE(db.GetPrefix("alias.txt").IsNull());
    EXPECT_TRUE(db.GetRelativePath("alias.txt").IsNull());
}

// Batch files run through the asset database.
class BatchFileTest : public DataBaseManagerTest {
protected:
    struct Recorder : CommandParserInterface {
        std::vector<std::string> lines;
        // Joins the words with single spaces, the command word included. Tests therefore see a
        // line as the parser split it, not its original spacing.
        bool HandleCommand(int, const ArgList& args) override {
            std::string line;
            for (const std::string& w : args) {
                line += (line.empty() ? "" : " ") + w;
            }
            lines.push_back(line);
            return true;
        }
    } recorder;

    void SetUp() override {
        // The base version must run too, as it empties the fatal messages and installs the
        // handler.
        DataBaseManagerTest::SetUp();
        recorder.RegisterCommand("say", 1);
    }
};

TEST_F(BatchFileTest, NestedBatchFinishesBeforeTheNextLine) {
    // The inner file has an empty line and a comment, which are skipped, and a last line without a
    // line end, which still runs.
    MakePack("scripts.pak", {{"outer.cfg", "say 1\r\nbatch inner.cfg\r\nsay 4\r\n"},
                             {"inner.cfg", "say 2\n\n# say hidden\nsay 3"}});
    Database().OpenPack("scripts");
    EXPECT_TRUE(parser.Execute("batch outer.cfg"));
    // A nested batch runs at the place where it is called. Were it queued instead, "say 4" would
    // come before "say 2".
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"say 1", "say 2", "say 3", "say 4"}));
}

TEST_F(BatchFileTest, MissingFileAndMissingNameRunNothing) {
    Database();
    EXPECT_TRUE(parser.Execute("batch"));  // dispatched; with no file name it does nothing
    ArgList missing("batch missing.cfg");
    // ExecuteFile reports the missing file, whereas Execute above returns true as soon as the
    // command has been dispatched.
    EXPECT_FALSE(parser.ExecuteFile(missing));
    EXPECT_TRUE(recorder.lines.empty());
}

TEST_F(BatchFileTest, LinesAreTextNotFormats) {
    // File lines must reach the parser as plain text. Used as a format, %s and %n would make it
    // read arguments that nobody passed.
    MakePack("s.pak", {{"fmt.cfg", "say 100%% %s %n\n"}});
    Database().OpenPack("s");
    parser.Execute("batch fmt.cfg");
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"say 100%% %s %n"}));
}

TEST_F(BatchFileTest, SelfRunningFileStopsAtTheDepthLimit) {
    MakePack("s.pak", {{"loop.cfg", "say x\nbatch loop.cfg\n"}});
    Database().OpenPack("s");
    parser.Execute("batch loop.cfg");
    // Each level says one line and then runs the file again, so the number of lines equals the
    // number of levels that were allowed to run.
    EXPECT_EQ(recorder.lines.size(), size_t(CommandParser::kMaxBatchDepth));
}

TEST_F(BatchFileTest, RestrictionOfTheOuterRunHoldsForFileLines) {
    struct Other : CommandParserInterface {
        int calls = 0;
        bool HandleCommand(int, const ArgList&) override { return ++calls, true; }
    } other;
    other.RegisterCommand("other", 2);
    // Both files try the foreign command first, so the restriction is tested in the outer file and
    // in the nested one.
    MakePack("s.pak", {{"user.cfg", "other\nsay allowed\nbatch more.cfg\n"},
                       {"more.cfg", "other\nsay nested\n"}});
    Database().OpenPack("s");
    {
        // The restriction lasts as long as this object, hence the inner block. The batch command
        // itself still runs under it.
        CommandParser::OwnerRestriction only(parser, &recorder);
        parser.Execute("batch user.cfg");
    }
    EXPECT_EQ(other.calls, 0);
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"say allowed", "say nested"}));
}

TEST_F(BatchFileTest, LooseBatchFileNeedsLooseReads) {
    folder.Write("user.cfg", "say loose\n");
    DataBaseManager& db = Database();
    // Batch files are read through the database, so a file that lies only on disk follows the same
    // switch as other assets.
    parser.Execute("batch user.cfg");
    EXPECT_TRUE(recorder.lines.empty());
    db.allowLooseReads = true;
    parser.Execute("batch user.cfg");
    db.allowLooseReads = false;
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"say loose"}));
}

}  // namespace databasetest
