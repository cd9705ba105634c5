/*
 * The tests write small ini files, run IniFile's readers and writers on them and compare either
 * the value returned or the file's raw bytes. Reads fall back to the caller's default, and refused
 * arguments set errno to EINVAL. Writes must keep unrelated lines and line ends, and must replace
 * the file as a whole or leave it alone. The checked readers go further than the plain ones: they
 * also log a warning that names the file, line and entry.
 */
#include "core/files/IniFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "RecordedWarnings.h"
#include "core/FileLocal.h"
#include "core/files/FileAttributes.h"
#include "core/files/IniFileCheck.h"
#include "support/UnreadableFile.h"

namespace {
namespace FILE_LOCAL {

// Gives a test its own folder, named after the process and the test, so that parallel runs do not
// meet. The ini file itself is not created, as several tests need it missing.
class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("inifile-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a broken-off run with the same process number may have left.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        path_ = (dir_ / "machine.ini").string();
        ini_.SetPath(path_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    void WriteRaw(const std::string& text) {
        // Binary mode keeps "\r\n" and "\n" as written. The stream closes at the end of the
        // function, so the text is on file before IniFile opens it.
        std::ofstream out(path_, std::ios::binary);
        out << text;
    }
    std::string ReadRaw() const {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path dir_;
    std::string path_;
    IniFile ini_;
};

TEST_F(IniFileTest, UnreadableLinesAreFoundByTheirNumbers) {
    WriteRaw(
        "stray=1\r\n; comment\r\n\r\n[network]\r\nlogin0=host:7000\r\n"
        "garbage line\r\n=7\r\n[video\r\n[]\r\n  width = 800  \r\n#hash\r\n");
    struct Expected {
        int line;
        const char* text;
        const char* what;
    };
    const Expected expected[] = {
        {1, "stray=1", "an entry before the first [section] heading"},
        {6, "garbage line", "neither a [section] heading nor a key=value entry"},
        {7, "=7", "an entry without a key"},
        {8, "[video", "a section heading without its closing ']'"},
        {9, "[]", "a section heading without a name"},
        {11, "#hash", "neither a [section] heading nor a key=value entry"},
    };
    const std::vector<IniLineProblem> problems = FindUnreadableIniLines(path_);
    // Stops the test on a wrong count, as the loop below would otherwise read past the end of the
    // expected table.
    ASSERT_EQ(problems.size(), std::size(expected));
    for (size_t i = 0; i < problems.size(); ++i) {
        EXPECT_EQ(problems[i].line, expected[i].line) << i;
        EXPECT_EQ(problems[i].text, expected[i].text) << i;
        EXPECT_STREQ(problems[i].what, expected[i].what) << i;
    }
    // The entries around them still read.
    EXPECT_EQ(ini_.ReadString("network", "login0", ""), "host:7000");
    EXPECT_TRUE(FindUnreadableIniLines((dir_ / "missing.ini").string()).empty());
}

TEST_F(IniFileTest, BoolTexts) {
    WriteRaw("[Video]\nA=YES\nB=on\nC=No\nD=1\nE=0\nF=\nG=TRUE\n");
    struct Case {
        const char* key;
        bool defaultValue;
        bool expected;
    };
    // "on" and an empty value are not recognised and give the default, like the absent key Z. They
    // are listed with both defaults, since one alone could match by chance.
    const Case cases[] = {
        {"A", false, true}, {"B", false, false}, {"B", true, true},   {"C", true, false},
        {"D", false, true}, {"E", true, false},  {"F", true, true},   {"F", false, false},
        {"G", false, true}, {"Z", true, true},   {"Z", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ini_.ReadBool("video", c.key, c.defaultValue), c.expected)
            << c.key << " default " << c.defaultValue;
    }
}

TEST_F(IniFileTest, NumbersParseFromTheStart) {
    // The plain readers take the longest number at the start and ignore the rest: "12abc" gives 12
    // and "2.5e3x" gives 2500. Text without a leading number gives the default, and so does
    // 99999999999, which does not fit an int.
    WriteRaw("[Net]\r\nport = 12abc\r\nname=abc\r\nneg=-40\r\nrate=2.5e3x\r\nbig=99999999999\r\n");
    EXPECT_EQ(ini_.ReadInt("Net", "port", 7), 12);
    EXPECT_EQ(ini_.ReadInt("Net", "name", 7), 7);
    EXPECT_EQ(ini_.ReadInt("Net", "missing", 7), 7);
    EXPECT_EQ(ini_.ReadInt("Net", "neg", 7), -40);
    EXPECT_EQ(ini_.ReadInt("Net", "big", 7), 7);
    EXPECT_DOUBLE_EQ(ini_.ReadFloat("Net", "rate", 1.0), 2500.0);
    EXPECT_DOUBLE_EQ(ini_.ReadFloat("Net", "name", 0.25), 0.25);
}

TEST_F(IniFileTest, WritesNumbersAsStreamText) {
    EXPECT_TRUE(ini_.WriteFloat("Sound", "Volume", 0.5));
    EXPECT_TRUE(ini_.WriteFloat("Sound", "Far", 100000000.0));
    EXPECT_TRUE(ini_.WriteInt("Sound", "Offset", -12));
    EXPECT_TRUE(ini_.WriteBool("Sound", "Enabled", true));
    // Floats are written with the stream's usual six significant digits, so 100000000 turns into
    // "1e+08", which ReadFloat takes back. A file created by the first write uses plain "\n" line
    // ends.
    EXPECT_EQ(ReadRaw(), "[Sound]\nVolume=0.5\nFar=1e+08\nOffset=-12\nEnabled=true\n");
    EXPECT_DOUBLE_EQ(ini_.ReadFloat("sound", "far", 0.0), 1e8);
}

TEST_F(IniFileTest, ReplacesValuesAndKeepsOtherLines) {
    WriteRaw("; machine settings\r\n[Video]\r\nWidth=800\r\n\r\n[Sound]\r\nVolume=3\r\n");
    // Names match without regard to case. The entry keeps its place but takes the key's spelling
    // from the caller, so "Width" becomes "width".
    EXPECT_TRUE(ini_.WriteString("VIDEO", "width", "1024"));
    EXPECT_TRUE(ini_.WriteString("Video", "Height", "768"));
    EXPECT_TRUE(ini_.WriteString("Input", "Mouse", "on"));
    // A new key goes after the last entry of its section, ahead of the blank line, and a new
    // section goes to the end. Added lines take on the file's "\r\n".
    EXPECT_EQ(ReadRaw(),
              "; machine settings\r\n[Video]\r\nwidth=1024\r\nHeight=768\r\n\r\n[Sound]\r\n"
              "Volume=3\r\n[Input]\r\nMouse=on\r\n");
    EXPECT_EQ(ini_.ReadString("video", "WIDTH", "x"), "1024");
    // Width exists in [Video] only; a lookup must not run on into another section.
    EXPECT_EQ(ini_.ReadString("Sound", "Width", "x"), "x");
}

TEST_F(IniFileTest, DeletesEverySectionOfTheNameAndKeepsTheRest) {
    WriteRaw(
        "; "
        "windows\r\n[Chat1]\r\nx=1\r\n[Chat2]\r\nx=2\r\ny=3\r\n[chat2]\r\nx=4\r\n[Chat3]\r\nx="
        "5\r\n");
    // Matches both [Chat2] and [chat2]. A section goes with its entries up to the next heading,
    // and the comment at the top stays.
    EXPECT_TRUE(ini_.DeleteSection("CHAT2"));
    EXPECT_EQ(ReadRaw(), "; windows\r\n[Chat1]\r\nx=1\r\n[Chat3]\r\nx=5\r\n");
    // A section that is not there, or no file at all, leaves things as
    // they are; a missing name is refused.
    EXPECT_TRUE(ini_.DeleteSection("Chat9"));
    EXPECT_EQ(ReadRaw(), "; windows\r\n[Chat1]\r\nx=1\r\n[Chat3]\r\nx=5\r\n");
    EXPECT_FALSE(ini_.DeleteSection(""));
    EXPECT_FALSE(ini_.DeleteSection(nullptr));
    // With no file there is nothing to delete, which counts as success and must not create one.
    IniFile missing((dir_ / "none.ini").string());
    EXPECT_TRUE(missing.DeleteSection("Chat1"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "none.ini"));
}

TEST_F(IniFileTest, RefusesEmptyValuesAndNames) {
    // errno is set to 0 before the calls because success does not reset it; an EINVAL left from an
    // earlier call would otherwise satisfy the check.
    errno = 0;
    EXPECT_FALSE(ini_.WriteString("Video", "Width", ""));
    EXPECT_EQ(errno, EINVAL);
    // The refusal comes before the file is touched, so none is created.
    EXPECT_FALSE(FileExists(path_.c_str()));
    errno = 0;
    EXPECT_FALSE(ini_.WriteInt("", "Width", 3));
    EXPECT_EQ(errno, EINVAL);
    errno = 0;
    EXPECT_EQ(ini_.ReadString("Video", "", "dflt"), "dflt");
    EXPECT_EQ(errno, EINVAL);
    errno = 0;
    // A null default cannot be returned as a string, so the result is an empty one, with EINVAL to
    // mark the misuse.
    EXPECT_EQ(ini_.ReadString("Video", "Width", nullptr), "");
    EXPECT_EQ(errno, EINVAL);
    IniFile noPath;
    errno = 0;
    EXPECT_EQ(noPath.ReadInt("Video", "Width", 5), 5);
    EXPECT_EQ(errno, EINVAL);
}

TEST_F(IniFileTest, WriteMakesReadOnlyFileWritable) {
    WriteRaw("[Options]\nFast=false\n");
    ASSERT_TRUE(SetFileReadOnly(path_.c_str(), true));
    EXPECT_TRUE(IsFileReadOnly(path_.c_str()));
    EXPECT_TRUE(ini_.WriteBool("Options", "Fast", true));
    // The write lifts the read-only mark and does not put it back.
    EXPECT_FALSE(IsFileReadOnly(path_.c_str()));
    EXPECT_EQ(ReadRaw(), "[Options]\nFast=true\n");
}

// A file that is there but cannot be read is never started afresh: writing
// the one new entry over it would lose every other line.
TEST_F(IniFileTest, AFileThatCannotBeReadIsNotWrittenOver) {
    const std::string text = "[video]\nwidth=1280\n[user]\nlastserver=korvane-alpha\n";
    WriteRaw(text);
    EXPECT_FALSE(RunWithUnreadableFile(
        path_, [this] { return ini_.WriteString("user", "lastserver", "korvane-beta"); }));
    // Deleting a section rewrites the file as well, so it has to fail in the same way. The
    // comparison below covers both attempts.
    EXPECT_FALSE(RunWithUnreadableFile(path_, [this] { return ini_.DeleteSection("user"); }));
    EXPECT_EQ(ReadRaw(), text);
}

// The new text goes into a file of its own that is renamed over the old one:
// nothing is left beside it, and a link to the old file keeps the old text.
TEST_F(IniFileTest, AWriteReplacesTheFileWhole) {
    WriteRaw("[video]\nwidth=1280\n");
    const std::string kept = (dir_ / "kept.ini").string();
    // A hard link is a second name for the same file data. Writing in place would change the text
    // under both names, while a rename gives only path_ the new data.
    ASSERT_EQ(::link(path_.c_str(), kept.c_str()), 0);
    EXPECT_TRUE(ini_.WriteInt("video", "width", 1024));
    EXPECT_EQ(ReadRaw(), "[video]\nwidth=1024\n");
    std::ifstream old(kept, std::ios::binary);
    std::stringstream oldText;
    oldText << old.rdbuf();
    EXPECT_EQ(oldText.str(), "[video]\nwidth=1280\n");
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_)) {
        ++files;
    }
    // The two are the ini file and the link; a leftover temporary file would make three.
    EXPECT_EQ(files, 2u);
}

// A value the checked readers cannot take is named with its file, line and
// entry and the value used in its place; a good one passes without a word.
TEST_F(IniFileTest, CheckedReadersNameABadValueWithItsLineAndTheValueUsed) {
    WriteRaw(
        "; settings\n[video]\nfullscreen=maybe\nwidth=-100\nheight=768\nframecap=12abc\n"
        "gamma=nan\ncontrast=0.5\nbig=99999999999\nsync=No\n");
    // Has to exist before the first read, since it collects the warnings checked below.
    RecordedWarnings warnings;
    struct Case {
        // Turning results into text lets bool, int and float readers share one table;
        // std::to_string makes true "1".
        std::function<std::string()> read;
        std::string value;
        std::string warning;  // empty: none
    };
    const std::string at = path_ + ", line ";
    // A number out of range moves to the nearer limit, not to the default: -100 gives 320 although
    // the default is 1024. Text that is no number gives the default, so "12abc" is refused here
    // although ReadInt would take 12. An absent key returns its default without a warning, even 7
    // for the range 0 to 5.
    const Case cases[] = {
        {[&] { return std::to_string(ini_.ReadBoolChecked("video", "fullscreen", true)); }, "1",
         at + "3: fullscreen=maybe in [video] is neither true nor false; true is used"},
        {[&] { return std::to_string(ini_.ReadBoolChecked("video", "sync", true)); }, "0", ""},
        {[&] { return std::to_string(ini_.ReadIntInRange("video", "width", 1024, 320, 16384)); },
         "320", at + "4: width=-100 in [video] is out of range (320 to 16384); 320 is used"},
        {[&] { return std::to_string(ini_.ReadIntInRange("video", "height", 600, 200, 16384)); },
         "768", ""},
        {[&] { return std::to_string(ini_.ReadIntInRange("video", "framecap", 120, 0, 1000)); },
         "120", at + "6: framecap=12abc in [video] is no whole number; 120 is used"},
        {[&] { return std::to_string(ini_.ReadIntInRange("video", "big", 5, 0, 10)); }, "10",
         at + "9: big=99999999999 in [video] is out of range (0 to 10); 10 is used"},
        {[&] { return IniFile::FormatFloat(ini_.ReadFloatInRange("video", "gamma", 1, -10, 10)); },
         "1", at + "7: gamma=nan in [video] is no finite number; 1 is used"},
        {[&] {
             return IniFile::FormatFloat(ini_.ReadFloatInRange("video", "contrast", 0, -10, 10));
         },
         "0.5", ""},
        {[&] { return std::to_string(ini_.ReadIntInRange("video", "absent", 7, 0, 5)); }, "7", ""},
    };
    for (const Case& c : cases) {
        // Empties the record so that a case is judged by its own warnings alone.
        warnings.Clear();
        EXPECT_EQ(c.read(), c.value) << c.warning;
        const std::vector<std::string> logged = warnings.Warnings();
        if (c.warning.empty()) {
            EXPECT_TRUE(logged.empty()) << c.value;
        } else {
            ASSERT_EQ(logged.size(), 1u) << c.warning;
            EXPECT_EQ(logged[0], "Warning|IniFile|Read|" + c.warning);
        }
    }
}

TEST_F(IniFileTest, LongValueIsReadWhole) {
    // Long enough to show a reader that cuts values to a short fixed buffer.
    const std::string value(200, 'v');
    EXPECT_TRUE(ini_.WriteString("Text", "Long", value.c_str()));
    EXPECT_EQ(ini_.ReadString("Text", "Long", ""), value);
}

TEST_F(IniFileTest, QuotedValueAndMissingFile) {
    EXPECT_EQ(ini_.ReadString("Login", "Server", "dflt"), "dflt");
    // The quotes around the value belong to the file's notation and are not part of the result.
    WriteRaw("[Login]\nServer=\"login.example\"\n");
    EXPECT_EQ(ini_.ReadString("Login", "Server", "dflt"), "login.example");
}

TEST_F(IniFileTest, WriteFailsInMissingFolder) {
    // Neither folder exists, and the writer does not create them. The errno must come from the
    // failed file access and differ from EINVAL, so that a caller can tell it from a refused
    // argument.
    IniFile ini((dir_ / "no" / "such" / "client.ini").string());
    errno = 0;
    EXPECT_FALSE(ini.WriteInt("A", "B", 1));
    EXPECT_NE(errno, 0);
    EXPECT_NE(errno, EINVAL);
}

TEST_F(IniFileTest, FileAttributes) {
    EXPECT_FALSE(FileExists(path_.c_str()));
    // A missing file is reported as not read-only, so a false result does not show that the file
    // exists. Setting the mark on it fails.
    EXPECT_FALSE(IsFileReadOnly(path_.c_str()));
    EXPECT_FALSE(SetFileReadOnly(path_.c_str(), true));
    WriteRaw("x");
    EXPECT_TRUE(FileExists(path_.c_str()));
    // A folder counts as existing too.
    EXPECT_TRUE(FileExists(dir_.string().c_str()));
    EXPECT_FALSE(IsFileReadOnly(path_.c_str()));
    EXPECT_TRUE(SetFileReadOnly(path_.c_str(), true));
    EXPECT_TRUE(IsFileReadOnly(path_.c_str()));
    EXPECT_TRUE(SetFileReadOnly(path_.c_str(), false));
    EXPECT_FALSE(IsFileReadOnly(path_.c_str()));
}

}  // namespace FILE_LOCAL
}  // namespace
