// The world server's shortcut entries and bank choice (opcodes 40 and 41), as
// written on the wire, reach the avatar they name through the session's
// dispatcher and the hub.
#include <string>
#include <vector>

#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/messages/CreateShortcutMessage.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/SessionReceivers.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "testpeer/TestPeer.h"

using gametest::GameFixture;
using testpeer::Bytes;
using testpeer::TestPeer;

namespace {

// The route runs from bytes through comm to game's receiver and on to the avatars: 70 is the
// player's, 71 another soldier's, and 72 is a crate, an object that is no avatar.
class KorvaneGameShortcutDispatchTest : public GameFixture {
protected:
    KorvaneGameShortcutDispatchTest() {
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord()});
        player = MakePlayer(70);
        other = MakeActiveAvatar(71);
        crate = objects.Create("crate", 72);
        SessionReceivers receivers;
        receivers.game = &game->Receiver();
        comm.SetReceivers(receivers);
    }
    // Initialize is checked here and not in the constructor because a fatal assertion needs a void
    // function; if it fails, the test body is skipped.
    void SetUp() override { ASSERT_TRUE(comm.Initialize(false)); }
    void Receive(const Bytes& packet) {
        comm.OnReceive(packet.data(), static_cast<uint32_t>(packet.size()));
    }
    // The guid belongs to the message and not to the shortcut, so it is set after the message is
    // built. A kind of -1 stands for an empty entry.
    static Bytes Entry(uint16_t guid, uint16_t position, int32_t kind, const std::string& name,
                       const std::u16string& label = u"", const std::u16string& text = u"") {
        Shortcut shortcut;
        shortcut.position = position;
        shortcut.kind = kind;
        shortcut.name = name;
        shortcut.label = label;
        shortcut.text = text;
        CreateShortcutMessage message(shortcut);
        message.mGuid = guid;
        return TestPeer::Serialise(message);
    }
    static Bytes Bank(uint16_t guid, uint32_t bank) {
        ChangeShortcutBankMessage message;
        message.mGuid = guid;
        message.mBank = bank;
        return TestPeer::Serialise(message);
    }

    KorvaneComm comm;
    Avatar* player = nullptr;
    Avatar* other = nullptr;
    GameObject* crate = nullptr;
};

TEST_F(KorvaneGameShortcutDispatchTest, EntriesLandAtTheirPositionOnTheAvatarTheyName) {
    struct Case {
        const char* what;
        uint16_t guid;
        uint16_t position;
        int32_t kind;
        std::u16string label;
        std::u16string text;
        // The entry read back: index into the 64-entry table, -1 the extra one.
        int32_t index;
        std::u16string labelKept;
    };
    // Positions count from 1 across banks of eight, and the table index is one less: bank 2, slot
    // 3 is 8 + 3 = 11, read back at index 10. Position 64 gives 63, the table's last index.
    const std::vector<Case> cases = {
        {"bank 1, slot 1: an item", 70, 1, 0, u"", u"", 0, u""},
        {"bank 2, slot 3: a macro, its label cut to three", 70, 11, 1, u"Heals", u"Heal up", 10,
         u"Hea"},
        {"the last entry of the last bank", 70, 64, 2, u"", u"", 63, u""},
        {"position 0: the extra entry", 70, 0, 0, u"", u"", -1, u""},
        {"another soldier's own bar", 71, 5, 0, u"", u"", 4, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Receive(Entry(c.guid, c.position, c.kind, "sample_rifle", c.label, c.text));
        const Avatar* avatar = c.guid == 70 ? player : other;
        const Shortcut& got = c.index >= 0 ? avatar->GetShortcutAt(static_cast<uint32_t>(c.index))
                                           : avatar->GetSpecialShortcut();
        EXPECT_EQ(got.kind, c.kind);
        EXPECT_EQ(got.name, "sample_rifle");
        EXPECT_EQ(got.label, c.labelKept);
        EXPECT_EQ(got.text, c.text);
        EXPECT_EQ(got.position, c.position);
    }
    // Each entry went to its own soldier only.
    EXPECT_EQ(other->GetShortcutAt(0).kind, -1);
    // Index 4 was written for avatar 71 alone; the player's entries went to indexes 0, 10, 63 and
    // the extra one.
    EXPECT_EQ(player->GetShortcutAt(4).kind, -1);
}

TEST_F(KorvaneGameShortcutDispatchTest, AnEntryWithoutContentEmptiesItsPlace) {
    Receive(Entry(70, 3, 0, "sample_rifle"));
    // The entry has to be there first, or the checks below would pass on a place that was empty
    // all along.
    ASSERT_EQ(player->GetShortcutAt(2).kind, 0);
    // "present" clear: no kind and no texts follow on the wire.
    Receive(Entry(70, 3, -1, ""));
    EXPECT_EQ(player->GetShortcutAt(2).kind, -1);
    EXPECT_TRUE(player->GetShortcutAt(2).name.empty());
}

TEST_F(KorvaneGameShortcutDispatchTest, TheBankFollowsTheServerWithinTheEightBanks) {
    // Bank and entry in one packet, in order: the bar's slot 1 of bank 4
    // is entry 25.
    Bytes packet = Bank(70, 3);
    const Bytes entry = Entry(70, 25, 0, "sample_rifle");
    // Both messages sit back to back in one buffer, so the dispatcher has to go on reading after
    // the first one ends.
    packet.insert(packet.end(), entry.begin(), entry.end());
    Receive(packet);
    EXPECT_EQ(player->GetShortcutBank(), 3u);
    // GetShortcut counts within the current bank: bank 3, counted from zero, starts at 3 * 8 = 24,
    // which is position 25. The check fails if either message was lost.
    EXPECT_EQ(player->GetShortcut(0).name, "sample_rifle");
    // Four bits carry banks up to 15; the avatar keeps eight.
    Receive(Bank(70, 9));
    // Bank 9 is ignored, neither cut to the highest bank, 7, nor wrapped to 1; the earlier choice
    // stands.
    EXPECT_EQ(player->GetShortcutBank(), 3u);
}

TEST_F(KorvaneGameShortcutDispatchTest, MessagesNamingNoAvatarChangeNothing) {
    // Guid 72 is an object of the wrong kind and 999 names no object made here, so both the failed
    // lookup and the failed kind check are covered.
    for (const uint16_t guid : {uint16_t{72}, uint16_t{999}}) {
        SCOPED_TRACE(guid);
        Receive(Entry(guid, 1, 0, "sample_rifle"));
        Receive(Bank(guid, 2));
    }
    EXPECT_EQ(player->GetShortcutAt(0).kind, -1);
    EXPECT_EQ(player->GetShortcutBank(), 0u);
    // Without the crate, guid 72 would be just a second unknown guid and the wrong-kind case would
    // go untested.
    EXPECT_NE(crate, nullptr);
}

}  // namespace
