// The zone-marker chat command over the real name display and its marker
// file: placing at given points or at the soldier, and the three removals.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/hud/radar/NameDisplayManager.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"

namespace hudtest {
namespace {

// The zone the player is in; nothing else of the name display is drawn.
class ZoneOnly : public NameTagSource {
public:
    void GetNearby(std::vector<GameObject*>&) override {}
    bool Describe(GameObject&, GameObject&, NameTagFacts&) override { return false; }
    // The zone number becomes part of the marker file's name, so it must agree with the
    // "paintball_zone4.txt" read in File().
    int32_t GetZone() override { return 4; }
    bool IsTrainingZone() override { return false; }
    bool HasTargetingImplant() override { return false; }
    uint32_t Now() override { return 0; }
    void SetReticuleUnderCrosshair(bool) override {}
};

// The command's number, handed straight to ExecuteChatCommand, so these tests do not depend on
// command words being built or typed text being split.
constexpr int32_t kPaintball = 307;

// Installs a real name display whose marker file lies in the fixture's folder. The game's managers
// own the display; `markers` only points at it and is valid until the destructor installs null in
// its place.
class ChatMarkerCommandTest : public HUDFixture {
protected:
    ChatMarkerCommandTest() : manager(ClientChatManager::Instance()) {
        // The command is a game master's.
        ClientChatManager::SetGMClient(true);
        auto display = std::make_unique<NameDisplayManager>(std::make_unique<ZoneOnly>(), nullptr,
                                                            folder.Path());
        // Has to be taken before the move below, which leaves `display` empty.
        markers = display.get();
        EXPECT_TRUE(
            game->Managers().InstallManager(SessionManagerKind::kNameDisplay, std::move(display)));
    }
    ~ChatMarkerCommandTest() override {
        // The test manager's own client object is released with the soldier.
        if (soldier != nullptr) {
            // PlaceSoldier put `client` in this slot, but the unique_ptr owns that one. The object
            // it displaced goes back, so the soldier is released with the one it came with.
            soldier->SetClientObject(recorder);
        }
        (void)game->Managers().InstallManager(SessionManagerKind::kNameDisplay, nullptr);
        ClientChatManager::SetGMClient(false);
    }

    // The first word is the command itself, so the arguments start at the second.
    void Run(const ClientChatManager::Words& words) {
        manager.ExecuteChatCommand(kPaintball, words);
    }
    std::u16string LastSystem() const {
        const auto& lines = manager.GetSystemLines();
        if (lines.empty()) {
            return {};
        }
        const std::u16string& line = lines.back();
        // Without the leading colour code.
        return line.size() >= 8 && line[0] == u'\\' ? line.substr(8) : line;
    }
    static std::u16string Text(const char* key) { return StringTable::GetInstance().Lookup(key); }
    // Reads the whole marker file. A file that cannot be opened also gives an empty string, so ""
    // does not tell an empty file from an absent one.
    std::string File() const {
        std::ifstream in(std::filesystem::path(folder.Path()) / "paintball_zone4.txt");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The player's soldier with its client object, standing at `at`.
    void PlaceSoldier(const Vector3d& at) {
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord()});
        soldier = MakePlayer(7);
        soldier->SetPosition(at);
        client = std::make_unique<ClientGameObject>(soldier, nullptr);
        // Remembers the object already in the slot before it is replaced; the destructor needs it.
        recorder = soldier->GetClientObject();
        soldier->SetClientObject(client.get());
    }

    ClientChatManager& manager;
    NameDisplayManager* markers = nullptr;
    Avatar* soldier = nullptr;
    std::unique_ptr<ClientGameObject> client;
    void* recorder = nullptr;
};

TEST_F(ChatMarkerCommandTest, MarkersArePlacedAtAPointWithOrWithoutAColourAndSavedAtOnce) {
    // The three numbers are the point and "#FF0000" the colour; the remaining words are joined
    // with a space into "base gate". "ADD" is accepted in capitals.
    Run({u"/paintball", u"ADD", u"10", u"20", u"30", u"#FF0000", u"base", u"gate"});
    EXPECT_EQ(LastSystem(), Text("@CMT_PAINTBALL_add"));
    // Without a colour word the rest is the label and the colour stays zero.
    Run({u"/paintball", u"add", u"1.5", u"2", u"3", u"north", u"tower"});
    const auto& list = markers->GetZoneMarkers().GetMarkers();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->label, u"base gate");
    // Compares the low 24 bits only, so the top byte of a given colour is left open. The marker
    // without a colour is compared whole, with 0.
    EXPECT_EQ(list[0]->colour & 0xFFFFFFu, 0xFF0000u);
    EXPECT_FLOAT_EQ(list[0]->z, 30.0f);
    EXPECT_EQ(list[1]->label, u"north tower");
    EXPECT_EQ(list[1]->colour, 0u);
    const std::string saved = File();
    // The file is read while the display is still alive, which shows that saving does not wait for
    // shutdown. Coordinates are written with two decimals.
    EXPECT_NE(saved.find("10.00 20.00 30.00"), std::string::npos) << saved;
    EXPECT_NE(saved.find("north tower"), std::string::npos) << saved;
}

TEST_F(ChatMarkerCommandTest, AMarkerWithoutAPointNeedsTheSoldierAndGoesToItsCentre) {
    // "#00FF00" is not a number, so no point is given and the soldier's is needed. There is none
    // yet: the command answers with the error text and places nothing.
    Run({u"/paintball", u"add", u"#00FF00", u"here"});
    EXPECT_EQ(LastSystem(), Text("@CMT_PAINTBALL_noavatar"));
    EXPECT_TRUE(markers->GetZoneMarkers().GetMarkers().empty());

    PlaceSoldier(Vector3d(100.0f, 200.0f, 10.0f));
    Run({u"/paintball", u"add", u"#00FF00", u"here"});
    EXPECT_EQ(LastSystem(), Text("@CMT_PAINTBALL_add"));
    const auto& list = markers->GetZoneMarkers().GetMarkers();
    // Exactly one marker, so the refused attempt left nothing behind.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->label, u"here");
    EXPECT_EQ(list[0]->colour & 0xFFFFFFu, 0x00FF00u);
    Vector3d centre;
    // The expected point comes from the client object's centre, which need not equal the position
    // passed to PlaceSoldier.
    client->GetCenter(centre);
    EXPECT_FLOAT_EQ(list[0]->x, centre.x);
    EXPECT_FLOAT_EQ(list[0]->z, centre.z);
}

TEST_F(ChatMarkerCommandTest, RemovalsByNearestLabelAndAll) {
    // With the soldier at the origin the markers lie 5, 50 and 60 away, so a bare "remove" must
    // take "near".
    PlaceSoldier(Vector3d(0.0f, 0.0f, 0.0f));
    Run({u"/paintball", u"add", u"5", u"0", u"0", u"near"});
    Run({u"/paintball", u"add", u"50", u"0", u"0", u"far"});
    Run({u"/paintball", u"add", u"60", u"0", u"0", u"other", u"one"});
    Run({u"/paintball", u"remove"});
    EXPECT_EQ(LastSystem(), Text("@CMT_PAINTBALL_removenearest"));
    ASSERT_EQ(markers->GetZoneMarkers().GetMarkers().size(), 2u);
    // The other markers keep their order, so "far" moves up to the front.
    EXPECT_EQ(markers->GetZoneMarkers().GetMarkers()[0]->label, u"far");

    // A label no marker has still answers with the match text.
    Run({u"/paintball", u"remove", u"nothing", u"here"});
    EXPECT_EQ(LastSystem(), Text("@CMT_PAINTBALL_removematch"));
    Run({u"/paintball", u"remove", u"other", u"one"});
    // One count covers both removals by label: of the two markers left, the unknown label took
    // none and "other one" took its own.
    ASSERT_EQ(markers->GetZoneMarkers().GetMarkers().size(), 1u);
    Run({u"/paintball", u"remove", u"ALL"});
    EXPECT_EQ(LastSystem(), Text("@CMT_PAINTBALL_removeall"));
    EXPECT_TRUE(markers->GetZoneMarkers().GetMarkers().empty());
    // Removing all also empties the saved file, so the markers would not come back from it.
    EXPECT_EQ(File(), "");
}

TEST_F(ChatMarkerCommandTest, NoWordOrAnUnknownWordOrABareAddShowsTheUsage) {
    for (const ClientChatManager::Words& words :
         {ClientChatManager::Words{u"/paintball"}, ClientChatManager::Words{u"/paintball", u"put"},
          ClientChatManager::Words{u"/paintball", u"add"}}) {
        Run(words);
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix. On failure the number of words is printed; the last two cases both print 2.
        EXPECT_EQ(LastSystem().rfind(u"Usage", 0), 0u) << static_cast<int>(words.size());
    }
    EXPECT_TRUE(markers->GetZoneMarkers().GetMarkers().empty());
}

}  // namespace
}  // namespace hudtest
