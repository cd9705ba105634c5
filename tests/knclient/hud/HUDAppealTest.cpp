// The appeal dialog on the sample "Dialogs" page: its text, the address its
// button opens (handed to a recording opener that splits the query with
// Python's own parser, an independent reading) and the addresses it refuses.
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/windows/HUDAppeal.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/SessionTestSupport.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"

namespace hudtest {
namespace {

// A world session that knows its session key and account.
class AppealHost : public gametest::RecordingHost {
public:
    KorvaneComm* GetWorldSession() override { return &comm; }
    // The session is a member of the host, so the pointer handed out above is valid as long as the
    // host is.
    KorvaneComm comm;
};

// Letters and digits alone pass through percent encoding unchanged, so the same string can be
// looked for in the query and in the log lines.
constexpr const char* kSessionKey = "S3CR3TKEY0123456789abcdefXYZ";

// A press of the launch button runs a small script in place of the system's opener. The script
// writes the address and its parsed query to a file, and PressLaunch reads that file back as key
// and value pairs.
class HUDAppealTest : public HUDFixture {
protected:
    HUDAppealTest() {
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord(), {"game_properties", {{"type", "game"}}}});
        properties = objects.GetGameProperties();
        properties->appealUrl = "https://appeal.test.invalid/plain?from=game";
        properties->appealUrlRus = "https://appeal.test.invalid/plain_rus";
        properties->vaxoAppealUrl = "https://appeal.test.invalid/account";
        properties->vaxoAppealUrlRus = "https://appeal.test.invalid/account_rus";
        // The token has a fixed size and starts zeroed, so the bytes after the key stay zero. The
        // query test expects the bare key back, without that padding.
        uint8_t token[KorvaneComm::kTokenSize] = {};
        std::copy(kSessionKey, kSessionKey + std::char_traits<char>::length(kSessionKey), token);
        appealHost.comm.SetSessionToken(token);
        appealHost.comm.SetAccountNumber(4711);
        game->SetHost(&appealHost);
        opened = folder.Join("opened.txt");
        // The script derives its output path from its own name, so only the address has to be
        // passed to it. ADDRESS and BASE are written before the query is parsed, so they reach the
        // file even when strict parsing rejects the query.
        const std::string script = folder.Write(
            "opener.py",
            "#!/usr/bin/env python3\n"
            "import sys, urllib.parse\n"
            "parts = urllib.parse.urlsplit(sys.argv[1])\n"
            "with open(sys.argv[0] + '.out', 'w', encoding='utf-8') as out:\n"
            "    out.write('ADDRESS\\t' + sys.argv[1] + '\\n')\n"
            "    out.write('BASE\\t' + parts.scheme + '://' + parts.netloc + parts.path + '\\n')\n"
            "    for key, values in urllib.parse.parse_qs(parts.query, keep_blank_values=True,\n"
            "                                             strict_parsing=True).items():\n"
            "        for value in values:\n"
            "            out.write(key + '\\t' + value + '\\n')\n");
        opened = script + ".out";
        // The script is started as a program of its own, so its owner needs execute permission on
        // it.
        EXPECT_EQ(chmod(script.c_str(), 0700), 0);
        KorvaneUI::SetDocumentOpener(script);
        // The account flags are static and outlast a test, as does the document opener. Both are
        // set here and put back in the destructor.
        HUDAppeal::SetAccountFlags(0);
    }
    ~HUDAppealTest() override {
        // The dialog is closed while the host and the properties it was opened with are still
        // there. The game then gets the fixture's own host back, because appealHost is destroyed
        // right after this body.
        CloseAppealDialog();
        KorvaneUI::SetDocumentOpener("xdg-open");
        HUDAppeal::SetAccountFlags(0);
        game->SetHost(&host);
    }
    Avatar* Player(const std::u16string& name, const std::u16string& outfit, int32_t empire = 1,
                   int32_t sex = 2) {
        Avatar* avatar = MakePlayer(70);
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // here and the null check below guards the setters.
        EXPECT_NE(avatar, nullptr);
        if (avatar != nullptr) {
            avatar->SetName(name);
            avatar->SetOutfitName(outfit);
            // A neutral avatar is left as it was made instead of having its empire set. The query
            // then writes NE for it.
            if (empire != GameObject::kNeutralEmpire) {
                avatar->SetEmpire(empire);
            }
            avatar->SetSex(sex);
        }
        return avatar;
    }
    // Opens the dialog and presses its button; the opener's lines by key
    // (several values of a key joined with "|"), empty when nothing opened.
    std::multimap<std::string, std::string> PressLaunch() {
        // The file of an earlier press must go first. Otherwise a refused address would seem to
        // have opened, with the old lines read again.
        std::remove(opened.c_str());
        ShowAppealDialog();
        HUDAppeal* dialog = GetAppealDialog();
        EXPECT_NE(dialog, nullptr);
        if (dialog == nullptr || dialog->GetLaunchButton() == nullptr) {
            return {};
        }
        dialog->OnButtonPressed(dialog->GetLaunchButton());
        std::multimap<std::string, std::string> lines;
        // The file is read as soon as the handler returns, so the helper relies on the opener
        // having finished by then. A file that does not exist yields no lines, and the result is
        // empty.
        std::ifstream in(opened);
        std::string line;
        while (std::getline(in, line)) {
            const size_t tab = line.find('\t');
            lines.emplace(line.substr(0, tab),
                          tab == std::string::npos ? "" : line.substr(tab + 1));
        }
        return lines;
    }
    static std::string One(const std::multimap<std::string, std::string>& lines,
                           const std::string& key) {
        const auto range = lines.equal_range(key);
        // A key that is absent gives "(none)", while a key with an empty value gives an empty
        // string. The tests need both: a missing guild has no key at all, an unknown gender has a
        // key without a value.
        if (range.first == range.second) {
            return "(none)";
        }
        std::string joined;
        for (auto it = range.first; it != range.second; ++it) {
            joined += (joined.empty() ? "" : "|") + it->second;
        }
        return joined;
    }
    bool AnyLogHolds(const std::string& part) const {
        for (const auto& line : traffic.errors->lines) {
            if (line.text.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    sessiontest::RecordingLogs traffic;
    AppealHost appealHost;
    GameProperties* properties = nullptr;
    std::string opened;
};

TEST_F(HUDAppealTest, ThePlainAddressOpensUnchangedAndTheTextNamesIt) {
    ShowAppealDialog();
    HUDAppeal* dialog = GetAppealDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->GetPage(), nullptr);
    ASSERT_NE(dialog->GetText(), nullptr);
    EXPECT_TRUE(dialog->GetPage()->IsVisible());
    std::string text;
    ASSERT_TRUE(ToNarrowString(dialog->GetText()->GetLocalText(), text));
    EXPECT_NE(text.find("https://appeal.test.invalid/plain?from=game"), std::string::npos) << text;
    // PressLaunch shows the dialog again, which replaces the one held above, so that pointer is
    // not used from here on.
    const auto lines = PressLaunch();
    EXPECT_EQ(One(lines, "ADDRESS"), "https://appeal.test.invalid/plain?from=game");
    EXPECT_EQ(One(lines, "sessionId"), "(none)");
}

TEST_F(HUDAppealTest, TheQueryCarriesHostileNamesIntactThroughAnIndependentParser) {
    properties->gameFlags |= 1u << GameProperties::kUseVaxo;
    // The map is requested before the player is made, because a new zone starts without the
    // earlier avatar. It also gives the query a zone to name.
    ASSERT_TRUE(game->MapLoad().RequestLoadMap("testmap", "z4", 1, 1, 0, -1));
    // Unescaped, the name would end at the ampersand and add a key B with the value C, and the
    // hash would cut off the rest of the query as a fragment. The counts at the end check for the
    // added key.
    Player(u"A&B=C", u"x#y");
    const auto lines = PressLaunch();
    EXPECT_EQ(One(lines, "BASE"), "https://appeal.test.invalid/account");
    EXPECT_EQ(One(lines, "sessionId"), kSessionKey);
    EXPECT_EQ(One(lines, "Tavrin_ID"), "4711");
    EXPECT_EQ(One(lines, "Game"), "Korvane");
    EXPECT_EQ(One(lines, "Character"), "A&B=C");
    EXPECT_EQ(One(lines, "Character_Guild"), "x#y");
    EXPECT_EQ(One(lines, "Character_Race"), "OL");
    EXPECT_EQ(One(lines, "Character_Gender"), "F");
    EXPECT_NE(One(lines, "Character_Zone"), "(none)");
    // No name added or overrode a key.
    EXPECT_EQ(lines.count("B"), 0u);
    EXPECT_EQ(lines.count("Character"), 1u);
    // The session key and the address stay out of every log.
    EXPECT_FALSE(AnyLogHolds(kSessionKey));
    EXPECT_FALSE(AnyLogHolds("sessionId"));
}

TEST_F(HUDAppealTest, ACharacterWithoutAnOutfitGetsNoGuildKeyAndANeutralOneWritesNE) {
    properties->gameFlags |= 1u << GameProperties::kUseVaxo;
    // Sex 7 is neither of the known values. Its key is still written, with nothing after the
    // equals sign, and the script keeps such blank values.
    Player(u"Loner", u"", GameObject::kNeutralEmpire, 7);
    const auto lines = PressLaunch();
    EXPECT_EQ(One(lines, "Character"), "Loner");
    EXPECT_EQ(One(lines, "Character_Guild"), "(none)");
    EXPECT_EQ(One(lines, "Character_Race"), "NE");
    EXPECT_EQ(One(lines, "Character_Gender"), "");
}

TEST_F(HUDAppealTest, TheAccountFlagSwitchesBothAddressesToTheirOtherVariants) {
    HUDAppeal::SetAccountFlags(0x0800);
    EXPECT_EQ(One(PressLaunch(), "ADDRESS"), "https://appeal.test.invalid/plain_rus");
    std::string text;
    // The dialog is still open after the press, so its text can be compared with the address that
    // was just opened.
    ASSERT_TRUE(ToNarrowString(GetAppealDialog()->GetText()->GetLocalText(), text));
    EXPECT_NE(text.find("plain_rus"), std::string::npos) << text;
    properties->gameFlags |= 1u << GameProperties::kUseVaxo;
    Player(u"Ivan", u"");
    EXPECT_EQ(One(PressLaunch(), "BASE"), "https://appeal.test.invalid/account_rus");
    // Another bit of the flags changes nothing.
    HUDAppeal::SetAccountFlags(0x0008);
    EXPECT_EQ(One(PressLaunch(), "BASE"), "https://appeal.test.invalid/account");
}

TEST_F(HUDAppealTest, AnAddressThatIsNotHttpsOrTooLongOpensNothing) {
    struct Case {
        const char* plain;
        bool query;
        const char* name;
    };
    // The base alone is 28 + 1000 = 1028 characters, before the query is added.
    const std::string tooLong = "https://appeal.test.invalid/" + std::string(1000, 'a');
    const Case cases[] = {{"http://appeal.test.invalid/", false, "http"},
                          {"javascript:alert(1)", false, "script"},
                          {"", false, "empty"},
                          {"", true, "too long"}};
    properties->vaxoAppealUrl = tooLong;
    Player(u"Someone", u"Outfit");
    for (const Case& c : cases) {
        properties->appealUrl = c.plain;
        // The flag decides which address is used. The first three rows test the plain one, while
        // the last turns on the account address, which is the overlong one for the whole test.
        properties->gameFlags = c.query ? (1u << GameProperties::kUseVaxo) : 0u;
        // The count is taken before each press, so every refusal has to add a log line of its own
        // and cannot pass on one from an earlier row.
        const size_t logged = traffic.errors->lines.size();
        EXPECT_TRUE(PressLaunch().empty()) << c.name;
        EXPECT_GT(traffic.errors->lines.size(), logged) << c.name;
    }
    EXPECT_FALSE(AnyLogHolds(kSessionKey));
}

TEST_F(HUDAppealTest, PercentEncodingKeepsOnlyTheUnreservedCharacters) {
    EXPECT_EQ(HUDAppeal::PercentEncode("Az09-._~"), "Az09-._~");
    // A space becomes %20 and not a plus sign, and a real plus becomes %2B, so the two cannot be
    // confused when the query is read.
    EXPECT_EQ(HUDAppeal::PercentEncode("a b&c=d#e?f/g+h%"), "a%20b%26c%3Dd%23e%3Ff%2Fg%2Bh%25");
    EXPECT_EQ(HUDAppeal::PercentEncode("\xC3\xA9"), "%C3%A9");
    AppealFacts facts;
    facts.base = "https://x.invalid/a";
    std::string out;
    ASSERT_TRUE(HUDAppeal::BuildQueryAddress(facts, out));
    // rfind with position 0 only tries the start of the string, so this is a prefix test. Facts
    // that were never filled in still write an empty session key and account 0.
    EXPECT_EQ(out.rfind("https://x.invalid/a?sessionId=&Tavrin_ID=0&Game=Korvane", 0), 0u) << out;
    // The name alone already has the maximum length, so with the base in front the address must be
    // too long. A failed build also has to empty the output, which still holds the address from
    // the call before.
    facts.character = std::string(HUDAppeal::kMaxAddress, 'c');
    EXPECT_FALSE(HUDAppeal::BuildQueryAddress(facts, out));
    EXPECT_TRUE(out.empty());
}

TEST_F(HUDAppealTest, HidingThePageEndsTheDialogAndTheChatCommandOpensIt) {
    hud->OpenAppeal();
    HUDAppeal* dialog = GetAppealDialog();
    ASSERT_NE(dialog, nullptr);
    // Hiding the page is enough to end the dialog. The local pointer must not be used after this
    // line, and the check asks for the current dialog instead.
    dialog->GetPage()->SetVisible(false);
    EXPECT_EQ(GetAppealDialog(), nullptr);
    // Showing again replaces the dialog.
    ShowAppealDialog();
    ShowAppealDialog();
    EXPECT_NE(GetAppealDialog(), nullptr);
}

}  // namespace
}  // namespace hudtest
