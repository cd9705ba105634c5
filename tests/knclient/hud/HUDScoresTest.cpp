// The score window on the sample markup: the rows of a score list highest
// first without empire 3 or nameless entries, the match time, the rows'
// width after a re-pack, and the list reaching it from the game session.
#include <string>
#include <vector>

#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/status/HUDScores.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/messages/TriggerEffectMessage.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/templates/UITemplate.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"

namespace hudtest {
namespace {

class HUDScoresTest : public HUDFixture {
protected:
    HUDScoresTest() {
        hudPage->SetVisible(true);
        game->SetHud(hud->GetGameHud());
    }
    HUDScores* Window() const { return hud->GetWindowAs<HUDScores>(HUDRole::kScores); }
    static void Fill(GameScoreUpdateMessage& message, uint32_t time,
                     const std::vector<GameScoreEntry>& entries) {
        message.mMode = 0;
        message.mTime = time;
        message.mEntries = entries;
    }
    // Each row as "name color score width", in list order.
    std::vector<std::string> Rows() const {
        std::vector<std::string> out;
        UIObjectList rows;
        Window()->GetScoreSource()->GetChildren(rows);
        for (const UIBaseObject* row : rows) {
            std::string line;
            for (const char* property : {"playername", "color", "score", "width"}) {
                std::string value;
                (void)row->GetPropertyNarrow(property, value);
                line += (line.empty() ? "" : " ") + value;
            }
            out.push_back(line);
        }
        return out;
    }
};

TEST_F(HUDScoresTest, AListShowsItsNamedPlayersHighestFirstUnderTitleAndTime) {
    ASSERT_NE(Window(), nullptr);
    ASSERT_NE(Window()->GetScoreSource(), nullptr) << "the sample list has no data source";
    EXPECT_FALSE(Window()->IsWidgetVisible());
    auto* help = static_cast<UIWidget*>(Window()->GetWidget()->GetObjectFromPath("HelpButton"));
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->IsVisible()) << "the help button is hidden";
    // The list box of the sample page is 284 wide: rows keep 50 of it.
    const std::string width = std::to_string(Window()->GetScoreList()->GetWidth() - 50);
    // Through the game session, as the server's list arrives.
    GameScoreUpdateMessage list;
    Fill(list, 3725,
         {{u"Ash", 0, 3},
          {u"", 1, 99},
          {u"Birch", 1, 10},
          {u"Ghost", 3, 50},
          {u"Cedar", 2, 7},
          {u"Dune", 0, 7}});
    game->Receiver().OnGameScoreUpdate(list);
    EXPECT_TRUE(Window()->IsWidgetVisible());
    EXPECT_EQ(Rows(),
              (std::vector<std::string>{"Birch #3030FF 10 " + width, "Cedar #FF00FF 7 " + width,
                                        "Dune #FF3030 7 " + width, "Ash #FF3030 3 " + width}));
    EXPECT_EQ(Window()->GetTitleText()->GetLocalText(),
              std::u16string(StringTable::GetInstance().Lookup("@RabbitScoreTitle")));
    EXPECT_EQ(Window()->GetTimeText()->GetLocalText(), u"1:02:05");

    // A list of another kind is not the score board; one with only unnamed
    // or empire-3 entries empties the list and keeps title and time.
    game->Receiver().OnGameScoreUpdate(GameScoreUpdateMessage{});
    EXPECT_EQ(Rows().size(), 4u);
    GameScoreUpdateMessage unnamed;
    Fill(unnamed, 90000, {{u"", 0, 1}, {u"Ghost", 3, 2}});
    EXPECT_TRUE(hud->GetGameHudHost().Windows().ShowScores(unnamed));
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(Window()->GetTimeText()->GetLocalText(), u"1:00:00") << "hours wrap at 24";

    auto* close = static_cast<UIButton*>(Window()->GetWidget()->GetObjectFromPath("CloseButton"));
    ASSERT_NE(close, nullptr);
    Window()->OnButtonPressed(close);
    EXPECT_FALSE(Window()->IsWidgetVisible());
}

TEST_F(HUDScoresTest, TheMatchTimeReadsHoursMinutesAndSeconds) {
    ASSERT_NE(Window(), nullptr);
    struct Case {
        uint32_t seconds;
        const char16_t* text;
    };
    const Case cases[] = {{0, u"0:00:00"},      {59, u"0:00:59"},    {3725, u"1:02:05"},
                          {86399, u"23:59:59"}, {90000, u"1:00:00"}, {0xFFFFFFFFu, u"6:28:15"}};
    for (const Case& c : cases) {
        GameScoreUpdateMessage message;
        Fill(message, c.seconds, {});
        Window()->SetScores(message);
        EXPECT_EQ(Window()->GetTimeText()->GetLocalText(), c.text) << c.seconds;
    }
}

TEST_F(HUDScoresTest, ARepackGivesTheTemplateAndEveryRowTheListsWidth) {
    ASSERT_NE(Window(), nullptr);
    GameScoreUpdateMessage message;
    Fill(message, 10, {{u"Ash", 0, 3}, {u"Birch", 1, 10}});
    Window()->SetScores(message);
    UIListbox* list = Window()->GetScoreList();
    list->SetWidth(200);
    auto* page = static_cast<UIPage*>(Window()->GetWidget());
    page->Pack();
    EXPECT_EQ(list->GetRowTemplate()->GetSize().x, 200);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Birch #3030FF 10 150", "Ash #FF3030 3 150"}));
    // Rows of a later list take the new width too.
    GameScoreUpdateMessage later;
    Fill(later, 10, {{u"Cedar", 2, 1}});
    Window()->SetScores(later);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Cedar #FF00FF 1 150"}));
}

}  // namespace
}  // namespace hudtest
