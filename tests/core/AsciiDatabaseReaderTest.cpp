/*
 * Runs the reader of text record sections against a temporary folder, in its loose form (one .lst
 * file per record) and its compiled form (a single .adb file). The fixture writes the loose files,
 * makes a global asset database that may read them, and can compile the folder or write a payload
 * by hand. Replayed lines go through the command parser to a recorder, whose list of joined lines
 * is what the tests compare. The loose or compiled choice is a static setting, so it is set before
 * a reader is constructed and restored after each test.
 */
#include "core/files/AsciiDatabaseReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/files/DataBaseManager.h"
#include "core/text/CommandParser.h"
#include "dbcompiler/DbCompiler.h"
#include "packwriter/PackWriter.h"
#include "support/TempFolder.h"

namespace {

// Records every command line it receives.
class AsciiDbLineRecorder : public CommandParserInterface {
public:
    // The words are joined with single spaces, so quoting is lost: set_goal "take the hill" 3 is
    // recorded as set_goal take the hill 3. The id is ignored because every command is registered
    // with 0.
    bool HandleCommand(int /*id*/, const ArgList& args) override {
        std::string line;
        for (const std::string& word : args) {
            line += (line.empty() ? "" : " ") + word;
        }
        // The line is stored before the callback runs, so when the callback loads another record,
        // that record's lines follow the line that caused them.
        lines.push_back(line);
        if (onLine) {
            onLine(args);
        }
        return true;
    }
    std::vector<std::string> lines;
    // Optional hook that lets a test act in the middle of a replay. It is empty by default, and
    // HandleCommand then only records.
    std::function<void(const ArgList&)> onLine;
};

class AsciiDatabaseReaderTest : public ::testing::Test {
protected:
    CommandParser parser;
    AsciiDbLineRecorder recorder;
    TempFolder root;
    // Read while the fixture is constructed, before SetUp changes the setting, so it holds the
    // value that TearDown must put back.
    bool savedLoose = AsciiDatabaseReader::IsLooseText();

    void SetUp() override {
        // The parser member has to be the global one before the recorder registers its commands
        // and the readers replay through it.
        ASSERT_EQ(CommandParser::GetGlobal(), &parser);
        for (const char* command : {"mission_begin", "mission_end", "set_goal", "mat_begin"}) {
            recorder.RegisterCommand(command, 0);
        }
        AsciiDatabaseReader::SetLooseText(true);
        // The files differ on purpose. Alpha has CRLF endings, a quoted argument and a blank line;
        // beta has an upper case extension, plain LF endings and no final newline. The last three
        // must give no record: an empty file, a wrong prefix and a wrong extension.
        root.Write("missions/missions_alpha.lst",
                   "mission_begin alpha\r\nset_goal \"take the hill\" 3\r\n\r\nmission_end\r\n");
        root.Write("missions/Missions_Beta.LST", "mission_begin beta\nset_goal 100%\nmission_end");
        root.Write("missions/missions_empty.lst", "");
        root.Write("missions/other_gamma.lst", "mission_begin gamma\n");
        root.Write("missions/missions_delta.txt", "mission_begin delta\n");
        ServeRoot();
    }
    void TearDown() override {
        // The database instance and the loose setting both outlive a fixture object, so leaving
        // either behind would carry over into the next test.
        DataBaseManager::DestroyInstance();
        AsciiDatabaseReader::SetLooseText(savedLoose);
    }
    // Compiled sections come through the asset database: serve the files at
    // the root as loose files.
    void ServeRoot() { DataBaseManager::CreateInstance(root.Path()).allowLooseReads = true; }

    // Compiles the loose missions folder into missions.adb under the root.
    void CompileMissions() {
        DbCompiler compiler("mission_begin");
        ASSERT_TRUE(compiler.AddFolder(root.Join("missions"), "missions"));
        ASSERT_TRUE(compiler.Write(root.Join("missions.adb")));
        // The database is created again once the file is on disk, so no test depends on an earlier
        // instance noticing a new file.
        ServeRoot();
    }
    // Wraps the payload in the named chunk, so that hand-made bytes take the same route from disk
    // as a compiled section. ReadCompiled, by contrast, is given the bare payload.
    void WriteAdb(const std::vector<uint8_t>& payload) {
        const std::vector<uint8_t> file = DbCompiler::WrapChunk("asciidatabase", payload);
        // A fatal assertion in a helper ends only the helper, and the calling test runs on from
        // there.
        ASSERT_TRUE(
            platform::os::WriteWholeFile(root.Join("missions.adb"), file.data(), file.size()));
        ServeRoot();
    }
    // A payload by hand: begin command, table, records, words.
    static std::vector<uint8_t> Payload(const std::string& begin, const std::string& table,
                                        const std::vector<std::pair<uint32_t, uint32_t>>& records,
                                        const std::vector<uint32_t>& words) {
        // Each count is taken from its container, so the layout stays well formed and bad input
        // has to come from the offsets and indexes passed in. For example, begin "b" with table
        // "x" and nothing else gives 2 + 4 + 1 + 4 + 4 = 15 bytes.
        std::vector<uint8_t> out(begin.begin(), begin.end());
        out.push_back(0);
        DbCompiler::AppendU32(out, static_cast<uint32_t>(table.size()));
        out.insert(out.end(), table.begin(), table.end());
        DbCompiler::AppendU32(out, static_cast<uint32_t>(records.size()));
        // A record is a pair: the offset of its name in the table, then the index, counted in
        // words and not bytes, of its first entry in the word stream.
        for (const auto& [name, first] : records) {
            DbCompiler::AppendU32(out, name);
            DbCompiler::AppendU32(out, first);
        }
        DbCompiler::AppendU32(out, static_cast<uint32_t>(words.size()));
        for (uint32_t word : words) {
            DbCompiler::AppendU32(out, word);
        }
        return out;
    }
};

// The section name need not resemble its begin command, as wheel and phys_carwheel show, so the
// mapping is a table lookup. An unknown section gives the empty name.
TEST_F(AsciiDatabaseReaderTest, SectionTableGivesTheBeginCommandWhateverTheCase) {
    EXPECT_STREQ(AsciiDatabaseReader::BeginCommandForSection("MaTeRiAlS").c_str(), "mat_begin");
    EXPECT_STREQ(AsciiDatabaseReader::BeginCommandForSection("game_objects").c_str(),
                 "add_resource");
    EXPECT_STREQ(AsciiDatabaseReader::BeginCommandForSection("wheel").c_str(), "phys_carwheel");
    EXPECT_EQ(AsciiDatabaseReader::BeginCommandForSection("no_such_section"),
              StringRef::EmptyName());
}

TEST_F(AsciiDatabaseReaderTest, LooseFolderIndexesOneRecordPerMatchingFile) {
    AsciiDatabaseReader reader("missions", root.Path());
    EXPECT_TRUE(reader.IsLoaded());
    std::vector<StringRef> names;
    // Five files are in the folder but only alpha and beta count. Missions_Beta.LST is found
    // although its case differs from the section name.
    EXPECT_EQ(reader.ListRecordNames(names), 2);
    EXPECT_TRUE(reader.HasRecord("alpha"));
    EXPECT_TRUE(reader.HasRecord("beta"));
    EXPECT_FALSE(reader.HasRecord("empty"));
    EXPECT_FALSE(reader.HasRecord("gamma"));
    EXPECT_FALSE(reader.HasRecord("delta"));
}

TEST_F(AsciiDatabaseReaderTest, LooseRecordReplaysItsLinesStartingWithTheBeginCommand) {
    AsciiDatabaseReader reader("missions", root.Path());
    // The lookup ignores case, yet the replayed line carries the name as alpha and not as it was
    // asked for. The blank line in the file produces no command.
    ASSERT_TRUE(reader.LoadRecord("ALPHA"));
    EXPECT_EQ(recorder.lines,
              (std::vector<std::string>{"mission_begin alpha", "set_goal take the hill 3",
                                        "mission_end"}));
    // A percent sign is plain text, never a format.
    recorder.lines.clear();
    ASSERT_TRUE(reader.LoadRecord("beta"));
    EXPECT_EQ(recorder.lines[1], "set_goal 100%");
}

TEST_F(AsciiDatabaseReaderTest, CompiledDatabaseReplaysTheSameLines) {
    AsciiDatabaseReader loose("missions", root.Path());
    // The loose replay is the reference. It must be copied out before the recorder is cleared for
    // the compiled run.
    loose.LoadAllRecords();
    const std::vector<std::string> looseLines = recorder.lines;
    recorder.lines.clear();

    CompileMissions();
    AsciiDatabaseReader::SetLooseText(false);
    AsciiDatabaseReader compiled("missions", root.Path());
    EXPECT_TRUE(compiled.IsLoaded());
    EXPECT_EQ(compiled.GetRecordCount(), 2u);
    EXPECT_STREQ(compiled.GetBeginCommand().c_str(), "mission_begin");
    EXPECT_EQ(compiled.LoadAllRecords(), 2);
    // Comparing whole lists also requires the records to come out in the same order from both
    // forms.
    EXPECT_EQ(recorder.lines, looseLines);
    // The gamma file lies in the compiled folder, but its prefix does not match the section, so
    // the compiler must leave it out as the loose index does.
    EXPECT_FALSE(compiled.LoadRecord("gamma"));
}

TEST_F(AsciiDatabaseReaderTest, UnknownNameRunsNothing) {
    AsciiDatabaseReader reader("missions", root.Path());
    EXPECT_FALSE(reader.LoadRecord("nowhere"));
    // A failed lookup must be noticed before the begin line is sent, since that line alone would
    // already run a command.
    EXPECT_TRUE(recorder.lines.empty());
}

TEST_F(AsciiDatabaseReaderTest, MissingOrUnsafeStorageGivesAnEmptyIndex) {
    AsciiDatabaseReader::SetLooseText(false);
    // SetUp writes only loose files, so in compiled mode there is no missions.adb to find and the
    // index stays empty.
    AsciiDatabaseReader noFile("missions", root.Path());
    EXPECT_FALSE(noFile.IsLoaded());
    EXPECT_EQ(noFile.GetRecordCount(), 0u);
    EXPECT_FALSE(noFile.LoadRecord("alpha"));

    AsciiDatabaseReader::SetLooseText(true);
    // Separators, parent steps and an empty name must all be refused as section names. The setting
    // is loose again here, so the refusal does not come from the absent .adb file.
    for (const char* section : {"../missions", "mis/sions", "..", ""}) {
        AsciiDatabaseReader unsafe(section, root.Path());
        EXPECT_FALSE(unsafe.IsLoaded()) << section;
        EXPECT_EQ(unsafe.GetRecordCount(), 0u) << section;
    }
}

TEST_F(AsciiDatabaseReaderTest, CompiledEdgeCases) {
    AsciiDatabaseReader::SetLooseText(false);
    // "mission_begin\0" table "alpha\0beta\0set_goal\0x\0" at 0, 6, 11, 20.
    const std::string table = std::string("alpha\0beta\0set_goal\0x\0", 22);
    {
        // A record whose first word is 0 replays only its begin line; the
        // other's line runs from its first word index.
        WriteAdb(Payload("\r\nmission_begin", table, {{0, 0}, {6, 1}}, {0, 2, 11, 20, 0}));
        // Words are {0, 2, 11, 20, 0}. Alpha starts at index 0 and meets the closing zero at once.
        // Beta starts at index 1: a count of 2, offset 11 for set_goal, offset 20 for x, then the
        // closing zero. The line break stored ahead of mission_begin must not appear in the
        // replayed line.
        AsciiDatabaseReader reader("missions", root.Path());
        EXPECT_TRUE(reader.IsLoaded());
        reader.LoadRecord("alpha");
        EXPECT_EQ(recorder.lines, (std::vector<std::string>{"mission_begin alpha"}));
        recorder.lines.clear();
        reader.LoadRecord("beta");
        EXPECT_EQ(recorder.lines, (std::vector<std::string>{"mission_begin beta", "set_goal x"}));
        recorder.lines.clear();
    }
    {
        // A name offset equal to the table size stops the build; the records
        // read before stay usable.
        WriteAdb(Payload("mission_begin", table, {{0, 0}, {22, 0}, {6, 0}}, {0}));
        // The table has 22 bytes, so 21 is the last offset inside it. Beta's own offset of 6 is
        // good, but it comes after the bad record and is therefore never indexed.
        AsciiDatabaseReader reader("missions", root.Path());
        EXPECT_FALSE(reader.IsLoaded());
        EXPECT_TRUE(reader.HasRecord("alpha"));
        EXPECT_FALSE(reader.HasRecord("beta"));
        EXPECT_TRUE(reader.LoadRecord("alpha"));
    }
    {
        // No records and no words: valid.
        WriteAdb(Payload("mission_begin", "", {}, {}));
        AsciiDatabaseReader reader("missions", root.Path());
        // An empty section still counts as loaded, which tells it apart from a missing one that
        // also has no records.
        EXPECT_TRUE(reader.IsLoaded());
        EXPECT_EQ(reader.GetRecordCount(), 0u);
    }
}

TEST_F(AsciiDatabaseReaderTest, BadWordStreamsStopTheReplayWithoutReadingOutside) {
    AsciiDatabaseReader::SetLooseText(false);
    const std::string table = std::string("alpha\0set_goal\0", 15);
    // One damaged word stream, with the index at which the record alpha starts in it.
    struct Case {
        const char* what;
        std::vector<uint32_t> words;
        uint32_t first;
    };
    // The table is 15 bytes with set_goal at 6. In {5, 6} five words are promised and one follows;
    // 0xFFFFFFFF is -1 as a signed count; in {1, 15, 0} the offset equals the table size; {1, 6}
    // is one good line with nothing after it.
    const std::vector<Case> cases = {
        {"first word past the end", {0}, 7},     {"count past the end", {5, 6}, 0},
        {"negative count", {0xFFFFFFFFu, 6}, 0}, {"offset past the table", {1, 15, 0}, 0},
        {"no closing zero", {1, 6}, 0},
    };
    for (const Case& c : cases) {
        recorder.lines.clear();
        WriteAdb(Payload("mission_begin", table, {{0, c.first}}, c.words));
        AsciiDatabaseReader reader("missions", root.Path());
        // The result says that the record was found, not that its stream was sound, so it is true
        // for every case.
        EXPECT_TRUE(reader.LoadRecord("alpha")) << c.what;
        // Fatal, because the next check indexes the first line.
        ASSERT_FALSE(recorder.lines.empty()) << c.what;
        EXPECT_EQ(recorder.lines[0], "mission_begin alpha") << c.what;
        if (std::string(c.what) == "no closing zero") {
            EXPECT_EQ(recorder.lines.size(), 2u);  // its one line runs, then the stream ends
        } else {
            EXPECT_EQ(recorder.lines.size(), 1u) << c.what;
        }
    }
}

TEST_F(AsciiDatabaseReaderTest, EveryTruncationOfAPayloadIsRefusedSafely) {
    DbCompiler compiler("mission_begin");
    compiler.AddFolder(root.Join("missions"), "missions");
    const std::vector<uint8_t> payload = compiler.BuildPayload();
    // Only the length passed in is shortened. Cut 0 is an empty payload and the last cut lacks one
    // byte, so every field of the layout is broken off somewhere.
    for (size_t cut = 0; cut < payload.size(); ++cut) {
        AsciiDatabaseReader reader("unused_section", root.Path());
        EXPECT_FALSE(reader.ReadCompiled(payload.data(), cut)) << cut;
    }
    AsciiDatabaseReader reader("unused_section", root.Path());
    EXPECT_TRUE(reader.ReadCompiled(payload.data(), payload.size()));
    EXPECT_EQ(reader.GetRecordCount(), 2u);
    // Sizes that claim more than is there, or are negative as signed values.
    for (uint32_t bad : {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        // Bytes 0 and 1 are "b" and its zero, so the table size occupies bytes 2 to 5, low byte
        // first. It is 1 before being overwritten.
        std::vector<uint8_t> p = Payload("b", "x", {}, {});
        p[2] = uint8_t(bad);
        p[3] = uint8_t(bad >> 8);
        p[4] = uint8_t(bad >> 16);
        p[5] = uint8_t(bad >> 24);
        AsciiDatabaseReader damaged("unused_section", root.Path());
        EXPECT_FALSE(damaged.ReadCompiled(p.data(), p.size())) << bad;
    }
}

TEST_F(AsciiDatabaseReaderTest, RecordsLoadingEachOtherAreBounded) {
    root.Write("missions/missions_loop.lst", "mission_begin loop\nset_goal again\n");
    AsciiDatabaseReader reader("missions", root.Path());
    int runs = 0;
    // The callback holds the local reader and counter by reference, while the recorder belongs to
    // the fixture, so no line may be replayed after this test body ends.
    recorder.onLine = [&](const ArgList& args) {
        if (args[0] == "set_goal" && args[1] == "again") {
            ++runs;
            reader.LoadRecord("loop");
        }
    };
    EXPECT_TRUE(reader.LoadRecord("loop"));
    // The outermost load counts towards the limit. Each load that replays adds one run, and the
    // call made from the deepest one runs nothing, which ends the recursion.
    EXPECT_EQ(runs, AsciiDatabaseReader::kMaxNestedLoads);
}

TEST_F(AsciiDatabaseReaderTest, StartupChoosesCompiledWhenAPackOrGameObjectsAdbExists) {
    TempFolder other;
    // A folder with neither a pack nor the .adb file means loose text. The one-byte files below
    // show that presence decides, not content, and that the case of the name is ignored.
    EXPECT_TRUE(AsciiDatabaseReader::DetectLooseText(other.Path()));
    other.Write("Game_Objects.ADB", "x");
    EXPECT_FALSE(AsciiDatabaseReader::DetectLooseText(other.Path()));
    TempFolder packed;
    packed.Write("startup.pak", "x");
    EXPECT_FALSE(AsciiDatabaseReader::DetectLooseText(packed.Path()));
    // SetUp had set this to true, so detection also stores its answer as the current setting.
    EXPECT_FALSE(AsciiDatabaseReader::IsLooseText());
}

TEST_F(AsciiDatabaseReaderTest, CompiledSectionIsReadFromAPack) {
    AsciiDatabaseReader loose("missions", root.Path());
    // Taken before the database is switched to the packed folder, as the loose replay is again the
    // reference.
    loose.LoadAllRecords();
    const std::vector<std::string> looseLines = recorder.lines;
    recorder.lines.clear();

    DbCompiler compiler("mission_begin");
    ASSERT_TRUE(compiler.AddFolder(root.Join("missions"), "missions"));
    PackWriter writer;
    // The pack holds the whole file including its chunk, and its upper case name must still be
    // found for the section missions.
    ASSERT_TRUE(writer.AddFile("Missions.ADB", compiler.BuildFile()));
    TempFolder packed;
    ASSERT_TRUE(writer.Write(packed.Join("content.pak")));
    // A damaged copy on disk beside the pack is never read: loose reads are off.
    packed.Write("missions.adb", "not a database");
    DataBaseManager& assets = DataBaseManager::CreateInstance(packed.Path());
    ASSERT_TRUE(assets.OpenPack("content"));

    AsciiDatabaseReader::SetLooseText(false);
    AsciiDatabaseReader compiled("missions");
    EXPECT_TRUE(compiled.IsLoaded());
    EXPECT_EQ(compiled.GetRecordCount(), 2u);
    EXPECT_EQ(compiled.LoadAllRecords(), 2);
    EXPECT_EQ(recorder.lines, looseLines);

    // Without the pack the section is missing, whatever the disk holds.
    assets.ClosePack("content");
    // A new reader is needed here, because the earlier one has already built its index from the
    // pack.
    AsciiDatabaseReader gone("missions");
    EXPECT_FALSE(gone.IsLoaded());
    EXPECT_EQ(gone.GetRecordCount(), 0u);
}

}  // namespace
