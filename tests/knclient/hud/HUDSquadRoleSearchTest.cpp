// The squad finder's search page on the sample markup: the mode boxes act as
// radio buttons, the certification lists apply only in the two
// certification modes, and the criteria reach the squad-definition manager.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "knclient/hud/squads/HUDSquadRoleSearch.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/squads/ClientSquadDefinitionManager.h"
#include "knobjects/shared/avatar/CertificationTable.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIDropdownbox.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UITextbox.h"

namespace hudtest {
namespace {

// Exercises the search page by attaching a HUDSquadRoleSearch to the sample markup, then toggling
// boxes, selecting rows and calling its handlers directly. Choices gather in the page object until
// a search hands them to the squad-definition manager, and LoadCriteria brings them back from
// there. Row ids in the certification lists double as certification numbers, which ties the lists,
// the certification table and the criteria's bits together. SetUp must find the page before it can
// attach, and TearDown detaches it again.
class HUDSquadRoleSearchTest : public HUDFixture {
protected:
    void SetUp() override {
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord()});
        MakePlayer(7);
        host.worldConnected = true;
        page = hudPage->GetObjectFromPathTyped("SquadSearchPage", UITypeId::Page);
        ASSERT_NE(page, nullptr);
        search.Attach(static_cast<UIWidget*>(page));
        // Counts the returns to the list, so a test can tell that the callback ran and how often.
        search.SetReturnToList([this] { ++backToList; });
    }
    void TearDown() override {
        search.Detach();
        // The certification tables are reached through free functions and outlive the fixture;
        // without the reset, a conflict added in one test would carry over into the next.
        ResetCertificationTables();
    }
    // The cast is unchecked, so the type id passed in has to match T.
    template <class T>
    T* Widget(const char* path, int32_t type) const {
        return static_cast<T*>(page->GetObjectFromPathTyped(path, type));
    }
    // The mode is the index into the paths and must be 0 to 3: the first two boxes sit on the left
    // page, the last two on the right.
    UICheckbox* ModeBox(int32_t mode) const {
        const char* paths[] = {"LeftCertReqPage.AnyMatchingPositionCheckbox",
                               "LeftCertReqPage.AnyAvailablePositionCheckbox",
                               "RightCertReqPage.AnySpecifiedCertificationCheckbox",
                               "RightCertReqPage.AllSpecifiedCertificationsCheckbox"};
        return Widget<UICheckbox>(paths[mode], UITypeId::Checkbox);
    }
    UIListbox* Available() const {
        return Widget<UIListbox>("LeftCertReqPage.CertificationsListbox", UITypeId::Listbox);
    }
    UIListbox* Specified() const {
        return Widget<UIListbox>("RightCertReqPage.SpecifiedCertificationsListbox",
                                 UITypeId::Listbox);
    }
    // Row ids of a list, headings (46 and up) left out.
    static std::vector<int32_t> Ids(const UIListbox* list) {
        std::vector<int32_t> out;
        UIObjectList rows;
        list->GetDataSource()->GetChildren(rows);
        for (UIBaseObject* row : rows) {
            const int32_t id = static_cast<UIData*>(row)->GetId();
            if (id < kCertificationCount) {
                out.push_back(id);
            }
        }
        return out;
    }
    // Selects the row with the id in the list and returns its index.
    static void Select(UIListbox* list, int32_t id) {
        UIObjectList rows;
        list->GetDataSource()->GetChildren(rows);
        // The index counts heading rows too, so it can differ from the position of the same id in
        // Ids(). An id that is not in the list leaves the selection as it was.
        for (size_t i = 0; i < rows.size(); ++i) {
            if (static_cast<UIData*>(rows[i])->GetId() == id) {
                list->SetSelectedItemIndex(static_cast<int32_t>(i));
            }
        }
    }
    // The first two certifications that need a purchase.
    static std::vector<int32_t> Purchasable() {
        std::vector<int32_t> out;
        // Walks the numbers upwards and stops at two, so the result is in ascending order and
        // holds fewer when the table has fewer.
        for (int32_t n = 0; n < kCertificationCount && out.size() < 2; ++n) {
            if (!IsDefaultCertification(GetCertificationName(n))) {
                out.push_back(n);
            }
        }
        return out;
    }
    ClientSquadDefinitionManager& Manager() const {
        return *game->Managers().GetSquadDefinitions();
    }

    UIBaseObject* page = nullptr;
    HUDSquadRoleSearch search{KitContext()};
    int backToList = 0;
};

TEST_F(HUDSquadRoleSearchTest, TheModeBoxesKeepExactlyOneCheckedAndGateTheLists) {
    struct Case {
        int32_t mode;
        bool applies;
    };
    // The order alternates between modes with and without lists, so every step after the first has
    // to flip the widgets' state.
    const Case cases[] = {{2, true}, {0, false}, {3, true}, {1, false}};
    auto* title = Widget<UIWidget>("LeftCertReqPage.CertificationsTitleText", UITypeId::Widget);
    auto* add = Widget<UIButton>("LeftCertReqPage.AddCertificationButton", UITypeId::Button);
    ASSERT_NE(title, nullptr);
    ASSERT_NE(add, nullptr);
    search.RefreshCertificationLists();
    // The loop below takes the front of this list, which needs at least one certification in it.
    ASSERT_FALSE(Ids(Available()).empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ModeBox(c.mode)->Toggle(false);
        EXPECT_EQ(search.GetMode(), c.mode);
        for (int32_t other = 0; other < 4; ++other) {
            EXPECT_EQ(ModeBox(other)->IsChecked(), other == c.mode);
        }
        EXPECT_EQ(Available()->IsEnabled(), c.applies);
        EXPECT_EQ(title->IsEnabled(), c.applies);
        // Lists that do not apply are dimmed to half opacity as well as disabled.
        EXPECT_FLOAT_EQ(Available()->GetOpacity(), c.applies ? 1.0f : 0.5f);
        EXPECT_FLOAT_EQ(add->GetOpacity(), c.applies ? 1.0f : 0.5f);
        // A selection enables Add only while the lists apply.
        Select(Available(), Ids(Available()).front());
        // Select only sets the index; calling the handler here makes the page look at the new
        // selection whether or not the listbox reports it.
        search.OnListboxSelect(Available());
        EXPECT_EQ(add->IsEnabled(), c.applies);
    }
    // Clicking the checked box leaves it checked and the mode as it was.
    ModeBox(1)->Toggle(false);
    // The loop ended on mode 1, so this box was already checked; an ordinary checkbox would have
    // been switched off by the toggle.
    EXPECT_TRUE(ModeBox(1)->IsChecked());
    EXPECT_EQ(search.GetMode(), 1);
}

TEST_F(HUDSquadRoleSearchTest, AddingAReplacingCertificationDropsTheReplacedOne) {
    const std::vector<int32_t> two = Purchasable();
    ASSERT_EQ(two.size(), 2u);
    // Sets up the pair so that adding two[1] later pushes out two[0]. It has to be in place before
    // the additions.
    AddCertificationConflict(GetCertificationName(two[1]), GetCertificationName(two[0]));
    search.SetMode(HUDSquadRoleSearch::kAnySpecifiedCertification);
    search.RefreshCertificationLists();
    // Default certifications are in neither list.
    for (int32_t id : Ids(Available())) {
        EXPECT_FALSE(IsDefaultCertification(GetCertificationName(id))) << id;
    }
    Select(Available(), two[0]);
    search.AddSelectedCertification();
    EXPECT_EQ(Ids(Specified()), (std::vector<int32_t>{two[0]}));
    Select(Available(), two[1]);
    search.AddSelectedCertification();
    EXPECT_EQ(Ids(Specified()), (std::vector<int32_t>{two[1]}));
    const std::vector<int32_t> left = Ids(Available());
    // The replaced certification goes back to the available list, while the one just added leaves
    // it.
    EXPECT_NE(std::find(left.begin(), left.end(), two[0]), left.end());
    EXPECT_EQ(std::find(left.begin(), left.end(), two[1]), left.end());

    // A heading row adds nothing.
    Available()->SetSelectedItemIndex(0);
    search.AddSelectedCertification();
    EXPECT_EQ(Ids(Specified()), (std::vector<int32_t>{two[1]}));
    Select(Specified(), two[1]);
    // Works on the selection in the specified list, which is why that row is selected first.
    search.RemoveSelectedCertification();
    EXPECT_TRUE(Ids(Specified()).empty());
}

TEST_F(HUDSquadRoleSearchTest, SearchHandsTheCriteriaToTheManagerOrClearsTheSearch) {
    const std::vector<int32_t> two = Purchasable();
    auto* role = Widget<UITextbox>("RoleTextbox", UITypeId::Textbox);
    ASSERT_NE(role, nullptr);
    search.SetMode(HUDSquadRoleSearch::kAllSpecifiedCertifications);
    search.RefreshCertificationLists();
    Select(Available(), two[0]);
    search.AddSelectedCertification();
    role->SetLocalText(u"%s medic");
    search.OnButtonPressed(Widget<UIButton>("SearchButton", UITypeId::Button));
    EXPECT_EQ(Manager().GetSearchCriteria().role, u"%s medic");
    // Mode 3 is kAllSpecifiedCertifications, the same number that ModeBox uses as its index.
    EXPECT_EQ(Manager().GetSearchCriteria().mode, 3u);
    // No location was picked, so the criteria carry 0, the id of the dropdown's first row.
    EXPECT_EQ(Manager().GetSearchCriteria().location, 0u);
    // The criteria keep certifications as bits, indexed by certification number.
    EXPECT_TRUE(Manager().GetSearchCriteria().certifications.test(static_cast<size_t>(two[0])));
    EXPECT_TRUE(Manager().TestFlag(ClientSquadDefinitionManager::kFlagSearching));
    EXPECT_EQ(backToList, 1);

    // An empty role anywhere in mode 1 clears the search.
    role->SetLocalText(u"");
    search.SetMode(HUDSquadRoleSearch::kAnyAvailablePosition);
    search.Search();
    // The earlier search had set this flag, so finding it unset shows that this call cleared it.
    EXPECT_FALSE(Manager().TestFlag(ClientSquadDefinitionManager::kFlagSearching));

    // Showing again loads the manager's criteria.
    role->SetLocalText(u"typed");
    search.SetMode(HUDSquadRoleSearch::kAnyMatchingPosition);
    // The typed role and mode 0 were never searched for, so loading must overwrite them with the
    // values of the last Search call: an empty role and mode 1.
    search.LoadCriteria();
    EXPECT_EQ(role->GetLocalText(), u"");
    EXPECT_EQ(search.GetMode(), 1);
    EXPECT_TRUE(search.GetSpecified().test(static_cast<size_t>(two[0])));
}

TEST_F(HUDSquadRoleSearchTest, TheLocationsOfferAnywhereFirst) {
    auto* locations = Widget<UIDropdownbox>("LocationDropdown", UITypeId::Dropdownbox);
    ASSERT_NE(locations, nullptr);
    UIObjectList rows;
    locations->GetDataSource()->GetChildren(rows);
    ASSERT_FALSE(rows.empty());
    auto* first = static_cast<UIData*>(rows.front());
    EXPECT_EQ(first->GetId(), 0);
    std::u16string any;
    // The property holds text, so the flag is compared with the string true and not with a
    // boolean.
    EXPECT_TRUE(first->GetProperty("IsAny", any));
    EXPECT_EQ(any, u"true");
}

}  // namespace
}  // namespace hudtest
