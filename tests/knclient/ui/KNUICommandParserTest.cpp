/*
 * Runs console lines through a CommandParser and checks what KNUICommandParser changes in
 * response: flag words in ClientSettings, the music volume, the sound system, the quit handler,
 * dialogs and page properties. The fixture never hands the command owner to its parser; the two
 * meet through command registration, so the owner must be alive while a line runs. Settings and
 * sound are process-wide, and TearDown puts back the flag words and the sound switch that the
 * tests change.
 */
#include "knclient/ui/KNUICommandParser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "knclient/engine/ClientSettings.h"
#include "knclient/sound/MusicManager.h"
#include "knclient/sound/SoundSystem.h"
#include "knclient/ui/KorvaneUI.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"

namespace {

// The global console, the UI module and its command owner over a root page
// with a "Dialogs" page of two dialogs.
class KNUICommandParserTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui = std::make_unique<KorvaneUI>(1, nullptr);
        commands = std::make_unique<KNUICommandParser>(*ui);
        // Collects each status instead of ending the process, so a test can see both the value and
        // the number of requests.
        ui->SetQuitHandler([this](int32_t status) { quits.push_back(status); });
        root->SetName("Root");
        dialogs = AddPage(root.Get(), "Dialogs");
        AddPage(dialogs, "First")->SetVisible(false);
        AddPage(dialogs, "Second")->SetVisible(false);
        ui->AttachPage(root.Get());
        saved = settings();
    }
    void TearDown() override {
        settings().stateFlags = saved.stateFlags;
        settings().optionFlags = saved.optionFlags;
        settings().systemFlags = saved.systemFlags;
        SoundSystem::GetInstance().SetSoundOff(false);
        // The command owner was built on a reference to the module, so it is destroyed before the
        // module, and the UI manager goes after both.
        commands.reset();
        ui.reset();
        UIManager::DestroyInstance();
    }
    static ClientSettings& settings() { return ClientSettings::Get(); }
    // The local reference ends on return; the raw pointer stays usable because the parent holds
    // the page from AddChild on.
    static UIPage* AddPage(UIPage* parent, const char* name) {
        UIRef<UIPage> page = MakeUIRef<UIPage>();
        page->SetName(name);
        EXPECT_TRUE(parent->AddChild(page.Get()));
        return page.Get();
    }
    void Run(const char* line) { parser.ExecuteText(line); }

    struct Flags {
        uint32_t stateFlags = 0;
        uint32_t optionFlags = 0;
        uint32_t systemFlags = 0;
        // Lets SetUp write saved = settings() while copying just the three words that TearDown
        // restores.
        Flags& operator=(const ClientSettings& s) {
            stateFlags = s.stateFlags;
            optionFlags = s.optionFlags;
            systemFlags = s.systemFlags;
            return *this;
        }
    } saved;
    CommandParser parser;
    std::unique_ptr<KorvaneUI> ui;
    std::unique_ptr<KNUICommandParser> commands;
    std::vector<int32_t> quits;
    UIRef<UIPage> root = MakeUIRef<UIPage>();
    UIPage* dialogs = nullptr;
};

TEST_F(KNUICommandParserTest, TheSwitchesSetTheirBitsFromTheArgument) {
    // A bit is cleared when the argument is the single word false, in lower or upper case. No
    // argument, another word such as maybe, or a second argument after false sets it. The rows run
    // in order on the same words, so the repeated false rows also show that a set bit is cleared
    // again.
    const struct {
        const char* line;
        // The mask 0x2 is used in both stateFlags and optionFlags, so a row has to name its word
        // as well as its bit.
        uint32_t ClientSettings::*word;
        uint32_t bit;
        bool on;
    } cases[] = {
        {"showcollision false", &ClientSettings::stateFlags, 0x2, false},
        {"showcollision", &ClientSettings::stateFlags, 0x2, true},
        {"showcollision false", &ClientSettings::stateFlags, 0x2, false},
        {"showcollision maybe", &ClientSettings::stateFlags, 0x2, true},
        {"showcollision FALSE", &ClientSettings::stateFlags, 0x2, false},
        {"showcollision false again", &ClientSettings::stateFlags, 0x2, true},
        {"showbfmdamage", &ClientSettings::optionFlags, 0x2, true},
        {"showfootsteps true", &ClientSettings::systemFlags, 0x8, true},
        {"showhitspheres false", &ClientSettings::optionFlags, 0x4000000, false},
    };
    for (const auto& c : cases) {
        Run(c.line);
        EXPECT_EQ((settings().*c.word & c.bit) != 0, c.on) << c.line;
    }
}

TEST_F(KNUICommandParserTest, TheNetworkDisplaysFollowTheLetterRule) {
    // The first letter decides, in either case: p gives players, v vehicles (velocity works too),
    // n neither. Another letter or no argument gives both.
    const uint32_t players = ClientSettings::kStateShowNetworkPlayers;
    const uint32_t vehicles = ClientSettings::kStateShowNetworkVehicles;
    const struct {
        const char* line;
        uint32_t expected;
    } cases[] = {{"shownetwork p", players}, {"shownetwork velocity", vehicles},
                 {"shownetwork none", 0},    {"shownetwork x", players | vehicles},
                 {"shownetwork N", 0},       {"shownetwork", players | vehicles}};
    for (const auto& c : cases) {
        Run(c.line);
        // Both bits are compared together, so a bit left over from the row before fails the check:
        // none has to clear what velocity set.
        EXPECT_EQ(settings().stateFlags & (players | vehicles), c.expected) << c.line;
    }
    Run("shownetworkpredict P");
    // The mask covers 0x800 and 0x1000; P may set the first of them only.
    EXPECT_EQ(settings().optionFlags & 0x1800u, 0x800u);
}

TEST_F(KNUICommandParserTest, MusicVolumeIsClampedAndAnythingElseChangesNothing) {
    MusicManager& music = MusicManager::GetInstance();
    // The number is a percentage: 40 becomes 0.4, and 250 is held at 1.0.
    Run("music_setvolume 40");
    EXPECT_FLOAT_EQ(music.GetVolume(), 0.4f);
    Run("music_setvolume 250");
    EXPECT_FLOAT_EQ(music.GetVolume(), 1.0f);
    Run("music_setvolume loud");
    EXPECT_FLOAT_EQ(music.GetVolume(), 1.0f);
    // Were the first of two numbers used, the volume would drop to 0.1; it stays at 1.0 from the
    // earlier line.
    Run("music_setvolume 10 20");
    EXPECT_FLOAT_EQ(music.GetVolume(), 1.0f);
    // A negative number is silence, not full volume.
    Run("music_setvolume -5");
    EXPECT_FLOAT_EQ(music.GetVolume(), 0.0f);
}

TEST_F(KNUICommandParserTest, AudioSwitchesMoveTheWordAndTheSoundSystemTogether) {
    Run("disableaudio");
    // The settings bit and the sound system each hold the off state, so both are checked after
    // each command.
    EXPECT_NE(settings().systemFlags & ClientSettings::kSystemAudioDisabled, 0u);
    EXPECT_TRUE(SoundSystem::GetInstance().IsSoundOff());
    Run("enableaudio");
    EXPECT_EQ(settings().systemFlags & ClientSettings::kSystemAudioDisabled, 0u);
    EXPECT_FALSE(SoundSystem::GetInstance().IsSoundOff());
}

TEST_F(KNUICommandParserTest, QuitAsksTheShellForStatusZero) {
    Run("quit");
    EXPECT_EQ(quits, std::vector<int32_t>{0});
}

TEST_F(KNUICommandParserTest, WrongCountsChangeNothingAndTheConsoleClosesTheTopDialog) {
    ASSERT_TRUE(ui->ShowDialog("First"));
    ASSERT_TRUE(ui->ShowDialog("Second"));
    // This command takes no argument; with one it must not push a page state.
    Run("ui_pushstate now");
    EXPECT_TRUE(ui->GetPageStates().empty());
    Run("ui_showpage");
    Run("ui_showpage First Second");
    // Second was opened last and is therefore on top, so it closes and First stays open.
    Run("ui_hidedialog");
    EXPECT_FALSE(static_cast<UIWidget*>(dialogs->GetChild("Second"))->IsVisible());
    EXPECT_TRUE(static_cast<UIWidget*>(dialogs->GetChild("First"))->IsVisible());
}

TEST_F(KNUICommandParserTest, TheWorldSessionsLinesRunUnderTheUIOwnerAlone) {
    // Another owner's command is refused while the restriction holds.
    struct Other : CommandParserInterface {
        bool HandleCommand(int, const ArgList&) override {
            ++runs;
            return true;
        }
        int runs = 0;
    } other;
    other.RegisterCommand(StringRef("other_command"), 0);
    {
        // The restriction lasts for this block, and the parser then accepts lines of the given
        // owner alone.
        CommandParser::OwnerRestriction only(parser, commands.get());
        // One text holds two lines with different owners: the first sets the property, the second
        // is refused and leaves runs at 0.
        parser.ExecuteText("ui_setprop Dialogs.First.Tag 0.5\nother_command\n");
    }
    std::u16string value;
    ASSERT_TRUE(root->GetProperty("Dialogs.First.Tag", value));
    EXPECT_EQ(value, u"0.5");
    EXPECT_EQ(other.runs, 0);
    EXPECT_EQ(KNUICommandParser::GetInstance(), commands.get());
}

}  // namespace
