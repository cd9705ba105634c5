// The certification and implant terminals: their rows from the shared
// certification and implant tables, answered per avatar as held and not held.
#include <algorithm>
#include <string>
#include <vector>

#include "MapObjectTestSupport.h"
#include "core/text/Utf8.h"
#include "knclient/objects/terminals/ClientCertificationTerminal.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/CertificationTable.h"
#include "knobjects/shared/avatar/ImplantNameTable.h"

using mapobjtest::MapObjectFixture;

namespace {

// Asks terminals for the rows they offer a given avatar and compares them with what that avatar
// holds. A request sorts the catalogue into two lists: GetAvailableRows has what the user holds
// and GetLockedRows what it does not. The flag kLocked is separate from both and marks a row that
// cannot be given back or bought at the moment. The lists show the avatar as it was at the
// request, so a test asks again after changing it.
class TerminalCertificationTest : public MapObjectFixture {
protected:
    TerminalCertificationTest()
        : MapObjectFixture({gametest::AvatarRecord(),
                            {"certs", {{"type", "cert_terminal"}}},
                            {"implants", {{"type", "implant_terminal_interface"}}},
                            {ImplantNameFromType(1).c_str(), {{"type", "implant"}}},
                            {ImplantNameFromType(2).c_str(), {{"type", "implant"}}}}) {
        // The certification tables are shared by the whole process and outlive the fixture. They
        // are reset here and again in the destructor, so neither an earlier test nor a later one
        // sees changed entries.
        ResetCertificationTables();
    }
    ~TerminalCertificationTest() override { ResetCertificationTables(); }

    template <class T>
    T* Terminal(const char* type, uint16_t guid) {
        auto* client = dynamic_cast<T*>(Client(Make(type, guid)));
        EXPECT_NE(client, nullptr) << type;
        return client;
    }
    Avatar* User(uint16_t guid, int32_t empire) {
        auto* avatar = static_cast<Avatar*>(Make("avatar", guid));
        EXPECT_NE(avatar, nullptr);
        avatar->SetActive(true);
        avatar->SetEmpire(empire);
        return avatar;
    }
    static const TerminalItem* Find(const ClientTerminal::Rows& rows, const char* name) {
        for (const TerminalItem* row : rows) {
            // Headings have a cost of -1, so this test skips them and only real rows can be found.
            // Null means that the list has no such row.
            if (row->cost >= 0 && row->typeName == StringRef(name)) {
                return row;
            }
        }
        return nullptr;
    }
    static size_t Count(const ClientTerminal::Rows& rows, const char* name) {
        return static_cast<size_t>(std::count_if(
            rows.begin(), rows.end(), [&](auto* row) { return row->typeName == StringRef(name); }));
    }
};

TEST_F(TerminalCertificationTest, EmpireTextsMakeOneRowPerEmpireAndTheUserSeesItsOwn) {
    auto* terminal = Terminal<ClientCertificationTerminal>("certs", 60);
    ASSERT_NE(terminal, nullptr);
    ASSERT_TRUE(IsEmpireSpecificCertification(StringRef("max_all")));
    // Three catalogue rows in the order "_ol", "_au", "_zu".
    std::vector<uint8_t> masks;
    // The mask is one bit per empire, 1 << empire. The order "_ol", "_au", "_zu" stands for
    // empires 1, 0 and 2, which gives 2, 1 and 4.
    for (size_t i = 0; i < terminal->GetCatalogueSize(); ++i) {
        const TerminalItem& item = terminal->GetCatalogueItem(i);
        if (item.typeName == StringRef("max_all")) {
            masks.push_back(item.empireMask);
        }
    }
    EXPECT_EQ(masks, (std::vector<uint8_t>{2, 1, 4}));
    for (int32_t empire = 0; empire < 3; ++empire) {
        EXPECT_TRUE(terminal->GetEmpireItems(empire).empty());
    }
    const struct {
        int32_t empire;
        uint8_t mask;
    } rows[] = {{0, 1}, {1, 2}, {2, 4}};
    uint16_t guid = 70;
    for (const auto& row : rows) {
        // A new avatar with its own guid is made for each empire, while the terminal stays the
        // same. This also shows that a request leaves no rows of the previous user behind.
        Avatar* user = User(guid++, row.empire);
        terminal->GetTerminalItems(user);
        // The two lists are counted together, so a row for another empire would be noticed in
        // whichever list it landed.
        EXPECT_EQ(Count(terminal->GetLockedRows(), "max_all") +
                      Count(terminal->GetAvailableRows(), "max_all"),
                  1u)
            << row.empire;
        const TerminalItem* found = Find(terminal->GetLockedRows(), "max_all");
        ASSERT_NE(found, nullptr) << row.empire;
        EXPECT_EQ(found->empireMask, row.mask) << row.empire;
    }
}

TEST_F(TerminalCertificationTest, HeldAndNotHeldRowsFollowTheGiveBackAndBuyRules) {
    auto* terminal = Terminal<ClientCertificationTerminal>("certs", 60);
    ASSERT_NE(terminal, nullptr);
    Avatar* user = User(70, 0);
    user->SetBattleRank(20);
    // Costs 0 (a soldier may hold it from the start).
    (void)user->AddCertification(StringRef("standard_assault"));
    // The result of AddCertification is ignored above because the soldier may hold this one
    // already. What matters is that it is held now, however it came about.
    ASSERT_TRUE(user->HasCertificationByName(StringRef("standard_assault"), false));
    ASSERT_TRUE(user->AddCertification(StringRef("medium_assault")));
    ASSERT_GT(user->GetAvailableCertificationPoints(), 1);
    terminal->GetTerminalItems(user);
    // The rows cover both reasons for a block: a held certification that gives no point back, and
    // one not held whose requirement is unmet. medium_assault and heavy_assault are the free
    // counterparts.
    const struct {
        const char* name;
        bool held;
        bool blocked;
    } rows[] = {
        {"standard_assault", true, true},  // below one point: cannot be given back
        {"medium_assault", true, false},
        {"heavy_assault", false, false},
        {"bfm_basic", false, true},  // needs the imprint
    };
    for (const auto& row : rows) {
        const TerminalItem* found =
            Find(row.held ? terminal->GetAvailableRows() : terminal->GetLockedRows(), row.name);
        ASSERT_NE(found, nullptr) << row.name;
        EXPECT_EQ(found->Test(TerminalItem::kLocked), row.blocked) << row.name;
    }
    // Imprinted: bfm_basic may be bought.  While the give-back timer runs no
    // held row may be given back.
    user->AssignAvatarFlag(Avatar::kImprinted, true);
    ASSERT_TRUE(user->SetCertificationCooldown(60));
    // The rows still show the state before the imprint and the timer, so the lists have to be
    // built again.
    terminal->GetTerminalItems(user);
    EXPECT_FALSE(Find(terminal->GetLockedRows(), "bfm_basic")->Test(TerminalItem::kLocked));
    EXPECT_TRUE(Find(terminal->GetAvailableRows(), "medium_assault")->Test(TerminalItem::kLocked));
}

TEST_F(TerminalCertificationTest, CategoriesGetOneHeadingBeforeTheirFirstRow) {
    auto* terminal = Terminal<ClientCertificationTerminal>("certs", 60);
    ASSERT_NE(terminal, nullptr);
    Avatar* user = User(70, 0);
    terminal->GetTerminalItems(user);
    const ClientTerminal::Rows& rows = terminal->GetLockedRows();
    ASSERT_FALSE(rows.empty());
    // Every row is preceded, at each change of category, by exactly one
    // heading of that category; categories ascend.
    int32_t category = -1;
    std::vector<int32_t> headings;
    for (size_t i = 0; i < rows.size(); ++i) {
        const TerminalItem* row = rows[i];
        // A heading costs -1 and carries no flags.
        if (row->cost == -1) {
            headings.push_back(row->subtype);
            EXPECT_EQ(row->flags, 0u);
            // A heading may not be the last row, and the row after it must be a real one of the
            // same category. Together these rule out a heading over an empty category and two
            // headings in a row.
            ASSERT_LT(i + 1, rows.size());
            EXPECT_EQ(rows[i + 1]->subtype, row->subtype);
            EXPECT_GE(rows[i + 1]->cost, 0);
            category = row->subtype;
            continue;
        }
        EXPECT_EQ(row->subtype, category) << row->typeName.c_str();
    }
    EXPECT_EQ(headings, (std::vector<int32_t>{0, 1, 2, 3}));
    // The headings' texts are the category titles (an unknown key reads as
    // itself).
    std::vector<std::string> titles;
    for (const TerminalItem* row : rows) {
        if (row->cost == -1) {
            titles.push_back(WideToUtf8(row->displayName));
        }
    }
    const char* keys[] = {"Cert_Title_Weapons", "Cert_Title_Armor", "Cert_Title_Vehicles",
                          "Cert_Title_Equipment"};
    ASSERT_EQ(titles.size(), 4u);
    for (size_t i = 0; i < titles.size(); ++i) {
        EXPECT_NE(titles[i].find(keys[i]), std::string::npos) << titles[i];
    }
    // A second request rebuilds the lists (the previous rows are deleted;
    // the sanitizer sees a use of them).
    const size_t before = rows.size();
    terminal->GetTerminalItems(user);
    EXPECT_EQ(terminal->GetLockedRows().size(), before);
}

TEST_F(TerminalCertificationTest, ImplantRowsLockWhileEverySlotIsTaken) {
    auto* terminal = Terminal<ClientImplantTerminalInterface>("implants", 60);
    ASSERT_NE(terminal, nullptr);
    ASSERT_EQ(terminal->GetCatalogueSize(), 10u);
    Avatar* user = User(70, 0);
    ASSERT_TRUE(user->SetMaxImplants(2));
    ASSERT_TRUE(user->SetImplant(0, 1));
    // The avatar has two slots and type 1 stays in the first. Filling the second with type 2
    // leaves 10 - 2 = 8 rows not held, all locked. Emptying it again gives 10 - 1 = 9, none
    // locked, so the third case shows that the lock is lifted once a slot is free.
    const struct {
        bool fillSecond;
        size_t held;
        bool locked;
    } rows[] = {{false, 1, false}, {true, 2, true}, {false, 1, false}};
    for (const auto& row : rows) {
        if (row.fillSecond) {
            ASSERT_TRUE(user->SetImplant(1, 2));
        } else {
            (void)user->RemoveImplant(1);
        }
        terminal->BuildImplantLists(user);
        EXPECT_EQ(terminal->GetAvailableRows().size(), row.held);
        EXPECT_EQ(terminal->GetLockedRows().size(), 10u - row.held);
        for (const TerminalItem* locked : terminal->GetLockedRows()) {
            EXPECT_EQ(locked->Test(TerminalItem::kLocked), row.locked) << locked->typeName.c_str();
        }
        if (row.held == 1) {
            EXPECT_EQ(terminal->GetAvailableRows().front()->typeName, ImplantNameFromType(1));
        }
    }
}

}  // namespace
