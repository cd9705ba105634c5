// The mail pane on the authored markup: the inbox's order and its headings,
// the read colour, the item strip's indicator, the chime, and a mail that
// comes through the session's social router.
#include <memory>
#include <string>

#include "core/Services.h"
#include "core/files/DataBaseManager.h"
#include "knclient/hud/HUDSessionReceiver.h"
#include "knclient/hud/social/HUDMailPane.h"
#include "knclient/hud/status/HUDActiveItemOverlay.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/messages/ClockCalibrationMessage.h"
#include "knclient/session/SocialMessageRouter.h"
#include "knclient/session/SocialReceivers.h"
#include "knclient/sound/SoundSystem.h"
#include "knclient/ui/ColorManager.h"
#include "packwriter/PackWriter.h"
#include "platform/sound/NullAudioDevice.h"
#include "soundwriter/SoundWriter.h"
#include "ui/UIDataSource.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIListbox.h"

namespace hudtest {
namespace {

// The helpers fetch the pane, the strip and the rows from the HUD on each call, so nothing is
// cached between steps. Pane() and Strip() can return null, which is why each test asserts them
// before it goes on.
class HUDMailPaneTest : public HUDFixture {
protected:
    // The avatar record is registered for each test, though only the chime test goes on to make a
    // player.
    HUDMailPaneTest() {
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord()});
    }
    HUDMailPane* Pane() const { return hud->GetWindowAs<HUDMailPane>(HUDRole::kMailPane); }
    HUDActiveItemOverlay* Strip() const {
        return hud->GetWindowAs<HUDActiveItemOverlay>(HUDRole::kActiveItems);
    }
    // Pane and inbox are dereferenced unchecked here, so a test must have established both before
    // calling this.
    UIDataSource* Rows() const { return Pane()->GetInbox()->GetDataSource(); }
    // The receipt text is given explicitly to keep the order independent of the clock.
    // Year-month-day texts sort the same way as text and as dates. The pointer passed on refers to
    // a local string, which lives until AddMail has returned.
    void Mail(const char16_t* from, const char16_t* subject, const char16_t* received) {
        const std::u16string when = received;
        Pane()->AddMail(from, subject, u"text", &when);
    }
    // The senders in the list's order.
    std::u16string Senders() const {
        // Row numbers follow the current sort, not the arrival. The comma goes before each row but
        // the first, so an empty inbox gives an empty string.
        std::u16string out;
        for (int32_t row = 0; row < Pane()->GetMailCount(); ++row) {
            out += (row > 0 ? u"," : u"") + Pane()->GetMailProperty(row, "from");
        }
        return out;
    }
    // The ASSERT needs a void function and leaves only this helper: after a null button the
    // failure is recorded, but the calling test continues.
    void Press(UIButton* button) {
        ASSERT_NE(button, nullptr);
        Pane()->OnButtonPressed(button);
    }
};

TEST_F(HUDMailPaneTest, TheInboxIsNewestFirstAndEachHeadingSortsThenFlips) {
    ASSERT_NE(Pane(), nullptr);
    ASSERT_NE(Pane()->GetInbox(), nullptr);
    ASSERT_NE(Rows(), nullptr);
    EXPECT_EQ(Rows()->GetSortProperty(), "received");
    EXPECT_EQ(Rows()->GetSortOrder(), UIDataSource::kSortDescending);
    // The arrival order 02, 03, 01 is neither ascending nor descending, so the expected order can
    // only come from sorting.
    Mail(u"Brenn", u"bravo", u"2026-01-02");
    Mail(u"Aster", u"charlie", u"2026-01-03");
    Mail(u"Corin", u"alpha", u"2026-01-01");
    EXPECT_EQ(Senders(), u"Aster,Brenn,Corin");

    // One press and the sort state expected right after it.
    struct Click {
        UIButton* heading;
        const char* property;
        int32_t order;
        const char16_t* senders;
    };
    // The rows build on each other and must stay in this order. A heading that is not the current
    // sort starts in its own direction: ascending for sender and subject, descending for the
    // receipt time. Pressing it again flips it. Subjects ascending are alpha, bravo, charlie,
    // hence Corin, Brenn, Aster. The last row returns to the sender heading, which was left
    // descending, and expects ascending again.
    const Click clicks[] = {
        {Pane()->GetFromHeading(), "from", UIDataSource::kSortAscending, u"Aster,Brenn,Corin"},
        {Pane()->GetFromHeading(), "from", UIDataSource::kSortDescending, u"Corin,Brenn,Aster"},
        {Pane()->GetSubjectHeading(), "subject", UIDataSource::kSortAscending,
         u"Corin,Brenn,Aster"},
        {Pane()->GetReceivedHeading(), "received", UIDataSource::kSortDescending,
         u"Aster,Brenn,Corin"},
        {Pane()->GetReceivedHeading(), "received", UIDataSource::kSortAscending,
         u"Corin,Brenn,Aster"},
        {Pane()->GetFromHeading(), "from", UIDataSource::kSortAscending, u"Aster,Brenn,Corin"},
    };
    int step = 0;
    for (const Click& click : clicks) {
        Press(click.heading);
        EXPECT_EQ(Rows()->GetSortProperty(), click.property) << "click " << step;
        EXPECT_EQ(Rows()->GetSortOrder(), click.order) << "click " << step;
        EXPECT_EQ(Senders(), click.senders) << "click " << step;
        ++step;
    }
}

TEST_F(HUDMailPaneTest, KeysAreLocalisedAndPlayersTextsKeptAsTheyCame) {
    ASSERT_NE(Pane(), nullptr);
    // The sender is a string key and comes back as its text. The subject holds markup and a %s
    // that must be neither expanded nor formatted, and the body begins with @ but is expected back
    // unchanged.
    Pane()->AddMail(u"@MailTitle", u"see ^$GA_ToggleMailPane~ %s", u"@NoSuchKeyAnywhere");
    ASSERT_EQ(Pane()->GetMailCount(), 1);
    EXPECT_EQ(Pane()->GetMailProperty(0, "from"), u"Mail");
    EXPECT_EQ(Pane()->GetMailProperty(0, "subject"), u"see ^$GA_ToggleMailPane~ %s");
    EXPECT_EQ(Pane()->GetMailProperty(0, "text"), u"@NoSuchKeyAnywhere");
    EXPECT_EQ(Pane()->GetMailProperty(0, "icon"), u"/HUD.Mail.Icons.Generic");
    // Without a receipt text the mail is stamped with the local time.
    EXPECT_FALSE(Pane()->GetMailProperty(0, "received").empty());
}

TEST_F(HUDMailPaneTest, TheSelectedMailIsReadAndANewOneKeepsTheSelection) {
    ASSERT_NE(Pane(), nullptr);
    const std::u16string unread = ColorManager::Instance().GetColorString(83);
    const std::u16string read = ColorManager::Instance().GetColorString(82);
    // With equal colours the checks below could not tell a read mail from an unread one.
    ASSERT_NE(unread, read);
    // The first mail is selected at once, and so read.
    Mail(u"Aster", u"one", u"2026-01-01");
    EXPECT_EQ(Pane()->GetInbox()->GetSelectedItemIndex(), 0);
    EXPECT_EQ(Pane()->GetMailProperty(0, "color"), read);
    Mail(u"Brenn", u"two", u"2026-01-02");
    // The newer mail sorts above; the selection stays on the first.
    EXPECT_EQ(Senders(), u"Brenn,Aster");
    // The selection is checked through the item's sender, because Aster's mail has moved from row
    // 0 to row 1.
    ASSERT_NE(Pane()->GetInbox()->GetSelectedItem(), nullptr);
    std::u16string selected;
    ASSERT_TRUE(Pane()->GetInbox()->GetSelectedItem()->GetProperty("from", selected));
    EXPECT_EQ(selected, u"Aster");
    // Row 0 is now Brenn's mail, which has not been selected yet; selecting it below turns it to
    // the read colour.
    EXPECT_EQ(Pane()->GetMailProperty(0, "color"), unread);
    Pane()->GetInbox()->SetSelectedItemIndex(0);
    EXPECT_EQ(Pane()->GetMailProperty(0, "color"), read);
    // The world session closes: the inbox empties.
    hud->ClearMail();
    EXPECT_EQ(Pane()->GetMailCount(), 0);
}

TEST_F(HUDMailPaneTest, OnlyAMailWhileThePaneIsHiddenRaisesTheIndicator) {
    ASSERT_NE(Pane(), nullptr);
    ASSERT_NE(Strip(), nullptr);
    // Open, with a row selected: no indicator.
    ASSERT_TRUE(Pane()->SetVisible(true));
    Mail(u"Aster", u"one", u"2026-01-01");
    // Guards the setup: the second mail must arrive while a row is already selected in an open
    // pane.
    ASSERT_EQ(Pane()->GetInbox()->GetSelectedItemIndex(), 0);
    Mail(u"Brenn", u"two", u"2026-01-02");
    EXPECT_FALSE(Strip()->IsMailIndicatorShown());
    // Hidden: the indicator goes on, and showing the pane takes it off.
    Pane()->Hide();
    Mail(u"Corin", u"three", u"2026-01-03");
    EXPECT_TRUE(Strip()->IsMailIndicatorShown());
    ASSERT_TRUE(Pane()->SetVisible(true));
    EXPECT_FALSE(Strip()->IsMailIndicatorShown());
    // The close button hides the pane, the help button asks for its topic.
    RecordingScreens screens;
    HUDEscapeLinks links;
    links.screens = &screens;
    hud->SetEscapeLinks(links);
    // Help is pressed while the pane is still open, since the close button hides it.
    Press(Pane()->GetHelpButton());
    EXPECT_EQ(screens.calls, std::vector<std::string>{"help HUDMailPane"});
    Press(Pane()->GetCloseButton());
    EXPECT_FALSE(Pane()->IsWidgetVisible());
}

// The chime plays from the asset database's packs on a device that records
// what it was asked to play.
TEST_F(HUDMailPaneTest, TheChimeWaitsForThePlayersAvatar) {
    ASSERT_NE(Pane(), nullptr);
    PackWriter pack;
    // Rate, bit depth and channel count are given twice, once for the samples and once for the WAV
    // header, and have to agree.
    pack.AddFile("mail_notify.wav",
                 soundwriter::BuildWav(soundwriter::MakeTone(22050, 16, 1, 100), 22050, 16, 1));
    // The pack must be on disk before it is opened, and it is opened by its name without the
    // extension.
    ASSERT_TRUE(pack.Write(folder.Join("sounds.pak")));
    ASSERT_TRUE(DataBaseManager::CreateInstance(folder.Path()).OpenPack("sounds"));
    auto madeDevice = std::make_unique<platform::sound::NullAudioDevice>();
    // The raw pointer is taken before ownership moves into the sound system; it stays usable for
    // the counts below because that system lives to the end of the test.
    platform::sound::NullAudioDevice* device = madeDevice.get();
    SoundSystem sound(std::move(madeDevice), folder.Path());
    // Declared after the sound system, so the registration ends before the system is destroyed.
    ScopedService<SoundSystem> scoped(&sound);

    // Loading: no avatar yet.
    Mail(u"Aster", u"one", u"2026-01-01");
    EXPECT_EQ(device->CountCalls("PlaySample"), 0);
    MakePlayer(10)->SetEmpire(1);
    Mail(u"Brenn", u"two", u"2026-01-02");
    // One call, not two: the mail that came before the avatar is not chimed for afterwards.
    EXPECT_EQ(device->CountCalls("PlaySample"), 1);
    DataBaseManager::DestroyInstance();
}

TEST_F(HUDMailPaneTest, AMailMessageThroughTheSocialRouterReachesThePane) {
    ASSERT_NE(Pane(), nullptr);
    SocialReceivers receivers;
    // Only the display receiver is filled in, as it is the one this mail has to reach.
    receivers.display = &hud->GetSessionReceiver();
    SocialMessageRouter router(receivers);
    MailMessage message;
    message.SetMail("Aster", "Orders", "Meet at the tower");
    router.Handle(message);
    ASSERT_EQ(Pane()->GetMailCount(), 1);
    EXPECT_EQ(Pane()->GetMailProperty(0, "from"), u"Aster");
    EXPECT_EQ(Pane()->GetMailProperty(0, "subject"), u"Orders");
    EXPECT_EQ(Pane()->GetMailProperty(0, "text"), u"Meet at the tower");
    // Nothing in this test opens the pane, so the mail arrives while it is hidden and the
    // indicator goes on.
    EXPECT_TRUE(Strip()->IsMailIndicatorShown());
}

}  // namespace
}  // namespace hudtest
