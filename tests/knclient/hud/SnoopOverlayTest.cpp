// The snoop window: its lines on screen and in the log file of the server
// and the watched player, with safe file names and local time stamps.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "core/GameClock.h"
#include "core/text/Utf8.h"
#include "knclient/hud/HUDSessionReceiver.h"
#include "knclient/hud/chat/SnoopOverlay.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/ui/ColorManager.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"

namespace hudtest {
namespace {

// Runs the test in the fixture's temp folder: the log goes to the working
// folder.
class SnoopOverlayTest : public HUDFixture {
protected:
    // The old folder is stored before the body changes it. The fixture's temp folder belongs to
    // the base class, so it already exists here.
    SnoopOverlayTest() : mOld(std::filesystem::current_path()) {
        std::filesystem::current_path(folder.Path());
    }
    // Runs before the base class is destroyed, so the process has left the temp folder by the time
    // the fixture lets go of it.
    ~SnoopOverlayTest() override { std::filesystem::current_path(mOld); }

    // Binary mode keeps the bytes as written. A file that cannot be opened reads as an empty
    // string, so a search for expected text in it fails.
    static std::string Read(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Both names are set before the window is handed out because the log's file name is made from
    // them: Beta, an underscore and the cleaned watched name.
    static std::unique_ptr<SnoopOverlay> Window(const std::u16string& name) {
        auto window = std::make_unique<SnoopOverlay>();
        window->SetServerName(u"Beta");
        window->SetWatchedName(name);
        return window;
    }

private:
    std::filesystem::path mOld;
};

TEST_F(SnoopOverlayTest, LinesAppendToTheServerAndPlayerLogAcrossRuns) {
    // The window dies at the end of each pass, so the second pass meets a file that already exists
    // and must add to it rather than start it afresh.
    for (const char16_t* line : {u"first run", u"second run"}) {
        std::unique_ptr<SnoopOverlay> window = Window(u"Alpha");
        window->AppendLine(line);
    }
    const std::string log = Read("Beta_Alpha.log");
    EXPECT_NE(log.find("  : first run\n"), std::string::npos) << log;
    EXPECT_NE(log.find("  : second run\n"), std::string::npos) << log;
    EXPECT_LT(log.find("first run"), log.find("second run"));
    struct stat info {};
    ASSERT_EQ(::stat("Beta_Alpha.log", &info), 0);
    // The mask drops the file type bits. Only the owner may read and write the log; a file created
    // with mode 0666 under the common umask 022 would show 0644 and fail.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(SnoopOverlayTest, NamesFromOutsideStayInTheFolder) {
    struct Case {
        const char16_t* name;
        const char* file;
    };
    // Each unsuitable character becomes one underscore: "../x" turns into "___x", which follows
    // the separator after Beta. Letters, digits, hyphens and underscores pass unchanged.
    const Case cases[] = {{u"../x", "Beta____x.log"},
                          {u"a/b", "Beta_a_b.log"},
                          // The low byte of U+012F would have been "/".
                          {u"\u012Fz", "Beta__z.log"},
                          {u"Mary-Ann_2", "Beta_Mary-Ann_2.log"}};
    for (const Case& c : cases) {
        EXPECT_EQ(SnoopOverlay::LogFileName(u"Beta", c.name), c.file);
        // The name function and the file really written are checked separately, so the writer
        // cannot drift away from the cleaned name.
        Window(c.name)->WriteLogLine(u"seen");
        EXPECT_TRUE(std::filesystem::exists(c.file)) << c.file;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/../x.log"));
    // Each part keeps at most 64 bytes.
    const std::string name = SnoopOverlay::LogFileName(std::u16string(100, u'q'), u"p");
    // The limit applies to each part, not to the whole name: 100 letters are cut to 64 and the
    // player's part still follows.
    EXPECT_EQ(name, std::string(64, 'q') + "_p.log");
}

TEST_F(SnoopOverlayTest, StampsUseTheLocalTimeOnATwelveHourClock) {
    const char* old = std::getenv("TZ");
    // Copied because the setenv below may invalidate the pointer from getenv. Afterwards the
    // pointer serves only to tell an unset variable from an empty one.
    const std::string saved = old != nullptr ? old : "";
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
    struct tm when {};
    // The year counts from 1900 and the month from 0, so 109 and 2 mean March 2009.
    when.tm_year = 109;
    when.tm_mon = 2;
    when.tm_mday = 2;
    when.tm_hour = 13;
    when.tm_min = 5;
    when.tm_sec = 9;
    // Reads the fields as UTC, which the zone set above makes the local time too. Hour 13 is
    // therefore stamped as 01.
    const time_t seconds = ::timegm(&when);
    EXPECT_EQ(SnoopOverlay::Stamp(seconds), "03/02/2009 01:05:09  : ");
    // Log lines take their stamp from this clock, so fixing it makes the whole content of the file
    // predictable.
    GameClock::Get()->wallSeconds = static_cast<uint32_t>(seconds);
    Window(u"Alpha")->WriteLogLine(u"at noon");
    EXPECT_EQ(Read("Beta_Alpha.log"), "03/02/2009 01:05:09  : at noon\n");
    if (old != nullptr) {
        ::setenv("TZ", saved.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

TEST_F(SnoopOverlayTest, WideLinesReadBackTheSame) {
    const std::u16string line = u"Привет, товарищ";
    Window(u"Alpha")->WriteLogLine(line);
    const std::string log = Read("Beta_Alpha.log");
    ASSERT_GE(log.size(), 2u);
    // The four characters skipped are the separator. The colons inside the time have no spaces
    // before them, so the search cannot stop there, and the length leaves out the final newline.
    const size_t start = log.find("  : ") + 4;
    EXPECT_EQ(Utf8ToWide(log.substr(start, log.size() - start - 1)), line);
}

TEST_F(SnoopOverlayTest, ALinkAtTheLogsNameIsNotFollowed) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // link points to it.
    std::ofstream("target.txt") << "kept";
    ASSERT_EQ(::symlink("target.txt", "Beta_Link.log"), 0);
    std::unique_ptr<SnoopOverlay> window = Window(u"Link");
    window->WriteLogLine(u"one");
    window->WriteLogLine(u"two");
    EXPECT_EQ(Read("target.txt"), "kept");
    // Two lines were tried but one message names the file, so the refusal is reported once and not
    // for each line.
    EXPECT_EQ(logs.log->CountContaining("Beta_Link.log"), 1);
}

TEST_F(SnoopOverlayTest, TheWindowShowsLinesAndItsCancelButtonHidesIt) {
    auto* page = static_cast<UIPage*>(hudPage->GetObjectFromPathTyped("Snoop", UITypeId::Page));
    ASSERT_NE(page, nullptr);
    std::unique_ptr<SnoopOverlay> window = Window(u"Alpha");
    ASSERT_TRUE(window->AttachWidget(page));
    ASSERT_NE(window->GetText(), nullptr);
    EXPECT_TRUE(window->SetVisible(true));
    // Both calls put their text on screen, each followed by a newline.
    window->AddLine(u"one");
    window->AppendLine(u"two");
    EXPECT_EQ(window->GetText()->GetLocalText(), u"one\ntwo\n");
    auto* cancel =
        static_cast<UIButton*>(page->GetObjectFromPathTyped("CancelButton", UITypeId::Button));
    ASSERT_NE(cancel, nullptr);
    // The handler is called directly, so no pointer input has to be simulated.
    window->OnButtonPressed(cancel);
    EXPECT_FALSE(window->IsWidgetVisible());
    // The log stays open while hidden.
    window->AppendLine(u"three");
    EXPECT_NE(Read("Beta_Alpha.log").find("three"), std::string::npos);
}

TEST_F(SnoopOverlayTest, TheSessionsSnoopLinesOpenOneWindowPerWatchedPlayer) {
    ClientChatManager& manager = ClientChatManager::Instance();
    HUDSessionReceiver& receiver = hud->GetSessionReceiver();
    SocialDisplayInterface& display = receiver;
    // Both messages carry the same name, so the second must find the window the first one opened
    // instead of adding another.
    for (const char16_t* line : {u"hello", u"again"}) {
        SnoopMsg message;
        message.mChatType = 26;
        message.mName = u"Alpha";
        message.SetWideText(line);
        display.DisplayIncomingChat(message);
    }
    ASSERT_EQ(manager.GetSnoopWindowCount(), 1u);
    SnoopOverlay* window = manager.GetSnoopWindow(u"Alpha");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsWidgetVisible());
    EXPECT_EQ(window->GetTitle()->GetLocalText(), u"Alpha");
    // Open chat's lines: its colour, the sender and the text.
    const std::u16string open = u"\\" + ColorManager::Instance().GetColorString(1);
    EXPECT_EQ(window->GetText()->GetLocalText(),
              open + u"Alpha: hello\n" + open + u"Alpha: again\n");
    // Without a world session the logs are the "world" server's.
    EXPECT_NE(Read("world_Alpha.log").find("Alpha: again"), std::string::npos);
}

}  // namespace
}  // namespace hudtest
