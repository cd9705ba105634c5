/*
 * Checks a record database that replays the lines of a record as commands, either from a folder of
 * .lst scripts or from a compiled .adb file; the constructor's second argument selects text mode.
 * LoadRecord passes each line to the global command parser, which calls the recorder for the
 * tokens it registered. Compiled files are fetched through the DataBaseManager singleton, so that
 * must be set up before such a database is opened, and the fixture destroys it after each test.
 */
#include "core/engine3d/AsciiDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/engine3d/CommandParser.h"
#include "core/files/DataBaseManager.h"
#include "core/memory/MyMem.h"
#include "dbcompiler/DbCompiler.h"
#include "packwriter/PackWriter.h"
#include "support/TempFolder.h"

namespace {

using Words = std::vector<std::string>;

class EngineDbRecorder : public engine3d::CommandParserInterface {
public:
    void HandleToken(int /*id*/, int count, const char* const* tokens) override {
        // Copies the words, so the later checks do not depend on how long the token pointers stay
        // valid.
        calls.emplace_back(tokens, tokens + count);
    }
    std::vector<Words> calls;
};

class EngineAsciiDatabaseTest : public ::testing::Test {
protected:
    // Declared before the recorder, so it is there when the recorder registers its tokens and
    // still there when the recorder is destroyed and removes them.
    engine3d::CommandParser parser;
    EngineDbRecorder recorder;
    TempFolder root;
    void SetUp() override {
        for (const char* token : {"mat_begin", "mat_end", "texture", "x"}) {
            recorder.AddToken(token, 0);
        }
        // The record name is the file name without the "materials_" prefix and the extension, in
        // lower case: "grass" here and "rock" for the next file. The mixed case checks that
        // folding, and notes.txt checks that other files are ignored.
        root.Write("materials/materials_grass.lst", "MAT_BEGIN Grass\ntexture Grass01\nmat_end\n");
        root.Write("materials/Materials_Rock.LST", "mat_begin rock\nmat_end\n");
        root.Write("materials/notes.txt", "texture never\n");
    }
    void TearDown() override { DataBaseManager::DestroyInstance(); }
    // Compiled databases come through the asset database: serve the files at
    // the root as loose files.
    void ServeRoot() { DataBaseManager::CreateInstance(root.Path()).allowLooseReads = true; }
    // Builds the file and then serves the root, so call it before opening the database. A failed
    // ASSERT_TRUE leaves only this helper, not the test that called it.
    void Compile() {
        DbCompiler compiler("mat_begin");
        ASSERT_TRUE(compiler.AddFolder(root.Join("materials"), "materials"));
        std::string longLine = "x";
        // "x" and 39 more words make 40, more than the parser runs in one line.
        for (int i = 1; i < 40; ++i) {
            longLine += " w" + std::to_string(i);
        }
        compiler.AddLine("mat_begin wide");
        compiler.AddLine(longLine);
        compiler.AddLine("texture after");
        ASSERT_TRUE(compiler.Write(root.Join("materials.adb")));
        ServeRoot();
    }
};

TEST_F(EngineAsciiDatabaseTest, TextModeRunsTheRecordsScript) {
    engine3d::AsciiDatabase db("materials", true, root.Path());
    EXPECT_TRUE(db.IsTextMode());
    EXPECT_TRUE(db.LoadRecord("grass", nullptr));
    EXPECT_EQ(recorder.calls,
              (std::vector<Words>{{"mat_begin", "grass"}, {"texture", "grass01"}, {"mat_end"}}));
    // A record name never leads outside the folder.
    recorder.calls.clear();
    root.Write("secret_x.lst", "texture leaked\n");
    // The file lies one level above the records folder. The result is true even though no command
    // ran, so in text mode it does not prove that a record was found.
    EXPECT_TRUE(db.LoadRecord("../secret", nullptr));
    EXPECT_TRUE(recorder.calls.empty());

    std::vector<StringRef> names;
    db.ListRecords("", names);
    std::vector<std::string> texts;
    for (StringRef name : names) {
        texts.push_back(name.c_str());
    }
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (Words{"grass", "rock"}));
    names.clear();
    // The first argument is a prefix compared without regard to case; an empty one lists every
    // record.
    db.ListRecords("R", names);
    EXPECT_EQ(names, (std::vector<StringRef>{"rock"}));

    recorder.calls.clear();
    EXPECT_TRUE(db.LoadAllRecords(nullptr));
    // Three lines from grass and two from rock; only the total is checked, so the order of the
    // files does not matter.
    EXPECT_EQ(recorder.calls.size(), 5u);
}

TEST_F(EngineAsciiDatabaseTest, CompiledModeKeepsTheStoredSpellingAndSkipsOverlongLines) {
    Compile();
    engine3d::AsciiDatabase db("materials", false, root.Path());
    EXPECT_STREQ(db.GetBeginCommand().c_str(), "mat_begin");
    EXPECT_EQ(db.GetRecordCount(), 3u);
    EXPECT_TRUE(db.LoadRecord("grass", nullptr));
    // Command and record name come back in lower case, but "Grass01" keeps its capital, unlike in
    // text mode, where the parser folds the whole line.
    EXPECT_EQ(recorder.calls,
              (std::vector<Words>{{"mat_begin", "grass"}, {"texture", "Grass01"}, {"mat_end"}}));
    recorder.calls.clear();
    EXPECT_TRUE(db.LoadRecord("wide", nullptr));
    // The 40-word line is dropped on its own: the line after it still runs and the load still
    // succeeds.
    EXPECT_EQ(recorder.calls, (std::vector<Words>{{"mat_begin", "wide"}, {"texture", "after"}}));
    EXPECT_FALSE(db.LoadRecord("sand", nullptr));

    std::vector<StringRef> names;
    db.ListRecords("", names);
    EXPECT_EQ(names.size(), 3u);
    names.clear();
    db.ListRecords("GR", names);
    EXPECT_EQ(names, (std::vector<StringRef>{"grass"}));
}

TEST_F(EngineAsciiDatabaseTest, DamagedCompiledFilesAreReadSafely) {
    // The payload is laid out by hand: the begin command with its terminator, the size and bytes
    // of the string table, the record count, a name offset and first word for each record, then
    // the word count and the words.
    std::vector<uint8_t> payload;
    const std::string begin = "mat_begin";
    payload.assign(begin.begin(), begin.end());
    payload.push_back(0);
    DbCompiler::AppendU32(payload, 6);
    const std::string table("grass\0", 6);
    payload.insert(payload.end(), table.begin(), table.end());
    DbCompiler::AppendU32(payload, 1);
    DbCompiler::AppendU32(payload, 0);
    DbCompiler::AppendU32(payload, 0);
    DbCompiler::AppendU32(payload, 3);
    // The 2 is the number of words in the line, followed by their offsets: 0 is "grass", while 999
    // lies far beyond the 6 bytes of the table.
    for (uint32_t word : {2u, 0u, 999u}) {  // a line pointing outside the table
        DbCompiler::AppendU32(payload, word);
    }
    const std::vector<uint8_t> file = DbCompiler::WrapChunk("asciidatabase", payload);
    platform::os::WriteWholeFile(root.Join("materials.adb"), file.data(), file.size());
    ServeRoot();
    // Cuts the file at every length from empty to complete. Results are not checked, since they
    // depend on the cut; the point is that opening and loading get through each one.
    for (size_t cut = 0; cut <= file.size(); ++cut) {
        platform::os::WriteWholeFile(root.Join("materials.adb"), file.data(), cut);
        engine3d::AsciiDatabase db("materials", false, root.Path());
        db.LoadRecord("grass", nullptr);
    }
    engine3d::AsciiDatabase db("materials", false, root.Path());
    recorder.calls.clear();
    EXPECT_TRUE(db.LoadRecord("grass", nullptr));
    // The begin line does not come from the damaged words: it is put together from the begin
    // command and the record name, so it still runs while the bad line is dropped.
    EXPECT_EQ(recorder.calls, (std::vector<Words>{{"mat_begin", "grass"}}));
}

TEST_F(EngineAsciiDatabaseTest, ParseLineBuildsTheWordStream) {
    Compile();
    engine3d::AsciiDatabase db("materials", false, root.Path());
    const size_t tableBefore = db.GetStringTable().size();
    db.ParseLine("mat_begin newone");
    db.ParseLine("TEXTURE grass01 brand_new");
    db.ParseLine("mat_begin too many words");
    const std::vector<int32_t>& built = db.GetBuiltWords();
    // The stream is a zero, the word count 3, three string table offsets and a closing zero. No
    // word of the third line is in it, as a begin line with more than one name starts no record.
    ASSERT_EQ(built.size(), 6u);
    EXPECT_EQ(built[0], 0);
    EXPECT_EQ(built[1], 3);
    EXPECT_EQ(built[5], 0);
    int nameOffset = 0;
    int firstWord = 0;
    ASSERT_TRUE(db.GetRecordEntry("newone", nameOffset, firstWord));
    // Word 0 holds the zero in front of the record, so its lines start at word 1.
    EXPECT_EQ(firstWord, 1);
    EXPECT_STREQ(db.GetStringTable().data() + nameOffset, "newone");
    EXPECT_STREQ(db.GetStringTable().data() + built[2], "texture");  // found, case ignored
    // A word that the table lacks is appended to it, which is why the table has grown at the end.
    EXPECT_STREQ(db.GetStringTable().data() + built[4], "brand_new");
    EXPECT_GT(db.GetStringTable().size(), tableBefore);
}

TEST_F(EngineAsciiDatabaseTest, CompiledDatabaseFromAPackLivesInEngineMemory) {
    DbCompiler compiler("mat_begin");
    ASSERT_TRUE(compiler.AddFolder(root.Join("materials"), "materials"));
    PackWriter writer;
    ASSERT_TRUE(writer.AddFile("materials.adb", compiler.BuildFile()));
    TempFolder packed;
    ASSERT_TRUE(writer.Write(packed.Join("engine.pak")));
    // A loose copy beside the pack is not read while loose reads are off.
    ASSERT_TRUE(compiler.Write(packed.Join("materials.adb")));
    DataBaseManager& assets = DataBaseManager::CreateInstance(packed.Path());
    ASSERT_TRUE(assets.OpenPack("engine"));

    MyMem memory(32 << 20);
    const MemTrack& track = memory.Track(MemCategory::AsciiDatabase);
    // Counts are compared with this starting value, so allocations made earlier do not matter.
    const int64_t liveBefore = track.allocations;
    {
        engine3d::AsciiDatabase db("materials", false, {});
        EXPECT_EQ(db.GetRecordCount(), 2u);
        EXPECT_TRUE(db.GetStringTableBuffer().IsFromEngineMemory());
        EXPECT_TRUE(db.GetWordBuffer().IsFromEngineMemory());
        // One block for the string table and one for the words.
        EXPECT_EQ(track.allocations, liveBefore + 2);
        EXPECT_EQ(db.GetWordBuffer().Size(), db.GetLoadedWordCount() * sizeof(int32_t));
        EXPECT_TRUE(db.LoadRecord("grass", nullptr));
        EXPECT_EQ(
            recorder.calls,
            (std::vector<Words>{{"mat_begin", "grass"}, {"texture", "Grass01"}, {"mat_end"}}));
        // Building in memory grows the table inside the engine's memory.
        db.ParseLine("mat_begin fresh_name");
        EXPECT_TRUE(db.GetStringTableBuffer().IsFromEngineMemory());
        // The count is still two, so growing the table leaves no old block behind.
        EXPECT_EQ(track.allocations, liveBefore + 2);
    }
    // The inner scope has destroyed the database while the engine memory still exists, and both
    // blocks have been given back.
    EXPECT_EQ(track.allocations, liveBefore);

    // Without the pack the database is empty: the disk is not consulted.
    assets.ClosePack("engine");
    // The folder passed here does hold a loose materials.adb, yet it is not read, because loose
    // reads were not turned on.
    engine3d::AsciiDatabase empty("materials", false, packed.Path());
    EXPECT_EQ(empty.GetRecordCount(), 0u);
    EXPECT_FALSE(empty.LoadRecord("grass", nullptr));
}

}  // namespace
