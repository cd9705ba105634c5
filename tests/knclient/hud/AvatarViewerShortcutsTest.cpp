// The shortcut bar's rows as the player's avatar viewer writes them into the
// shared data source the bar's grid shows.
#include <memory>
#include <string>
#include <vector>

#include "InventoryTestSupport.h"
#include "core/text/TextConversion.h"
#include "knclient/hud/views/AvatarViewer.h"
#include "knclient/hud/windows/HUDShortcutsOverlay.h"
#include "knobjects/shared/avatar/ImplantNameTable.h"
#include "knobjects/shared/avatar/Implants.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIGrid.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIText.h"

namespace hudtest {
namespace {

class AvatarViewerShortcutsTest : public InventoryFixture {
protected:
    UIGrid* BarGrid() const {
        auto* bar = hud->GetWindowAs<HUDShortcutsOverlay>(HUDRole::kShortcutPage);
        return bar != nullptr ? bar->GetGrid() : nullptr;
    }
    UIDataSource* Rows() const {
        UIGrid* grid = BarGrid();
        return grid != nullptr ? grid->GetDataSource() : nullptr;
    }
    // The row at the bar's column (-2 for the extra entry); null when none.
    UIData* RowAt(int32_t column) const {
        UIDataSource* rows = Rows();
        const std::u16string want = ToWideString(std::to_string(column) + ",0");
        for (int32_t i = 0, n = rows != nullptr ? rows->GetChildCount() : 0; i < n; ++i) {
            std::u16string at;
            UIData* row = rows->GetChildByIndex(i);
            if (row->GetProperty("L", at) && at == want) {
                return row;
            }
        }
        return nullptr;
    }
    // An empty text is kept as no property: both read as empty.
    static std::u16string Read(UIData* row, const char* name) {
        std::u16string value;
        return row != nullptr && row->GetProperty(name, value) ? value : std::u16string();
    }
    static Shortcut Entry(int32_t kind, const char* name, const std::u16string& text = u"") {
        Shortcut shortcut;
        shortcut.kind = kind;
        shortcut.name = name;
        shortcut.text = text;
        return shortcut;
    }
};

TEST_F(AvatarViewerShortcutsTest, TheBarsGridShowsThePlayersEntriesOfTheCurrentBank) {
    ASSERT_NE(BarGrid(), nullptr);
    ASSERT_NE(Rows(), nullptr);
    ASSERT_NE(hud->GetAvatarViewer(), nullptr);
    EXPECT_EQ(hud->GetAvatarViewer()->GetAvatar(), player);
    Carry("medkit", 20, kFirst, 3);
    Carry("medkit", 21, kFirst + 1);
    player->SetShortcut(Entry(0, "medkit"), 0);
    player->SetShortcut(Entry(0, "rifle"), 2);
    player->SetShortcut(Entry(1, "heal", u"Heal up"), 5);
    player->SetSpecialShortcut(Entry(1, "wave", u"A\u4E2DB"));
    player->SetShortcutAt(Entry(0, "medkit"), 8 + 3);  // bank 2
    struct Case {
        int32_t column;
        const char16_t* label;
        const char16_t* opacity;
        const char16_t* textColour;
        const char16_t* name;
    };
    // Two medkits carried (stack counts aside); no rifle: dimmed, no count;
    // a macro shows three letters of its text, two when one is wide.
    const Case cases[] = {
        {0, u"2", u"1.000000", u"#000000", u"medkit"},
        {2, u"", u"0.500000", u"#000000", u"rifle"},
        {5, u"Hea", u"1.000000", u"#ffffff", u"heal"},
        {-2, u"A\u4E2D", u"1.000000", u"#ffffff", u"wave"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        UIData* row = RowAt(c.column);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(Read(row, "label"), c.label);
        EXPECT_EQ(Read(row, "opacity"), c.opacity);
        EXPECT_EQ(Read(row, "textcolor"), c.textColour);
        EXPECT_EQ(Read(row, "name"), c.name);
        EXPECT_EQ(Read(row, "tooltip"), u"@" + std::u16string(c.name));
        EXPECT_EQ(Read(row, "E"), u"1,1");
        EXPECT_EQ(Read(row, "T"), u"/Icons.shortcut");
        EXPECT_EQ(Read(row, "imagecolor"), u"#FFFFFF");
    }
    EXPECT_EQ(Read(RowAt(5), "guid"), u"5");
    EXPECT_EQ(Read(RowAt(-2), "guid"), u"8");
    EXPECT_EQ(Rows()->GetChildCount(), 4);
    // Bank 2 holds one entry, in its slot 3.
    player->SetShortcutBank(1);
    EXPECT_EQ(Rows()->GetChildCount(), 2);
    EXPECT_EQ(Read(RowAt(3), "label"), u"2");
    EXPECT_NE(RowAt(-2), nullptr);
}

// The sample bar's cell for an item: the picture of the item's class and
// the count, whole inside the 22-pixel tile; an item without a picture
// shows its tile and count alone.
TEST_F(AvatarViewerShortcutsTest, TheSampleCellShowsTheItemsPictureAndItsWholeCount) {
    objects.AddRecords({{"sample_rifle", {{"type", "inventoryobject"}}}});
    Carry("sample_rifle", 20, kFirst);
    Carry("medkit", 21, kFirst + 3);
    player->SetShortcut(Entry(0, "sample_rifle"), 0);
    player->SetShortcut(Entry(0, "medkit"), 1);
    struct Case {
        int32_t column;
        bool picture;
    };
    for (const Case c : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(c.column);
        UIData* row = RowAt(c.column);
        ASSERT_NE(row, nullptr);
        const auto* cell = BarGrid()->GetItemWidgets(row);
        ASSERT_NE(cell, nullptr);
        std::vector<UIImage*> pictures;
        std::vector<UIText*> texts;
        UIObjectList open;
        for (const UIRef<UIWidget>& widget : *cell) {
            open.push_back(widget.Get());
        }
        while (!open.empty()) {
            UIBaseObject* object = open.back();
            open.pop_back();
            if (object->IsA(UITypeId::Image)) {
                pictures.push_back(static_cast<UIImage*>(object));
            } else if (object->IsA(UITypeId::Text)) {
                texts.push_back(static_cast<UIText*>(object));
            }
            object->GetChildren(open);
        }
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(pictures[0]->GetStyle() != nullptr, c.picture);
        // One text, the count: no class name cut to its first letters.
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->GetLocalText(), u"1");
        EXPECT_LE(texts[0]->GetLocation().y + texts[0]->GetHeight(), 22);
        EXPECT_LE(texts[0]->GetLocation().x + texts[0]->GetWidth(), 22);
    }
}

TEST_F(AvatarViewerShortcutsTest, AnItemLeavingIsNotCountedWhileItsNoticeRuns) {
    InventoryObject* medkit = Carry("medkit", 20, kFirst);
    Carry("medkit", 21, kFirst + 1);
    player->SetShortcut(Entry(0, "medkit"), 0);
    ASSERT_EQ(Read(RowAt(0), "label"), u"2");
    player->RemoveChild(medkit);
    EXPECT_EQ(Read(RowAt(0), "label"), u"1");
    player->RemoveChild(player->GetChildAt(kFirst + 1));
    // The last one gone: the entry stays on the bar, dimmed and uncounted.
    EXPECT_EQ(Read(RowAt(0), "label"), u"");
    EXPECT_EQ(Read(RowAt(0), "opacity"), u"0.500000");
}

TEST_F(AvatarViewerShortcutsTest, ImplantEntriesAreDimmedUnlessTheAvatarHoldsThem) {
    // Neither an implant's name nor one the soldier has.
    player->SetShortcut(Entry(2, "not_an_implant"), 0);
    player->SetShortcut(Entry(2, "shadowsight_vision"), 1);
    EXPECT_EQ(Read(RowAt(0), "opacity"), u"0.500000");
    EXPECT_EQ(Read(RowAt(1), "opacity"), u"0.500000");
    EXPECT_EQ(Read(RowAt(1), "textcolor"), u"#ffffff");
}

TEST_F(AvatarViewerShortcutsTest, AnImplantBeingSwitchedOnIsColouredAtFullOpacity) {
    objects.AddRecords({{ImplantNameFromType(1).c_str(), {{"type", "implant"}}}});
    ASSERT_TRUE(player->SetMaxImplants(1));
    ASSERT_TRUE(player->SetImplant(0, 1));
    player->SetShortcut(Entry(2, ImplantNameFromType(1).c_str()), 0);
    // Installed but not switched on: dimmed.
    EXPECT_EQ(Read(RowAt(0), "opacity"), u"0.500000");
    ASSERT_TRUE(player->SetImplantEnabled(0, true));
    player->GetImplants()->BeginActivation(0);
    ASSERT_EQ(player->GetImplants()->GetState(0), Implants::kStateActivating);
    hud->GetAvatarViewer()->RefreshShortcuts(nullptr);
    EXPECT_EQ(Read(RowAt(0), "opacity"), u"1.000000");
    EXPECT_EQ(Read(RowAt(0), "imagecolor"), u"#F8F810");
    EXPECT_EQ(Read(RowAt(0), "label"), u"");
}

TEST_F(AvatarViewerShortcutsTest, ANewPlayerGetsOneViewerAndItsOwnRows) {
    player->SetShortcut(Entry(0, "medkit"), 0);
    ASSERT_NE(RowAt(0), nullptr);
    Avatar* next = MakePlayer(11);
    ASSERT_NE(hud->GetAvatarViewer(), nullptr);
    EXPECT_EQ(hud->GetAvatarViewer()->GetAvatar(), next);
    EXPECT_EQ(Rows()->GetChildCount(), 0);
    // The old soldier's changes reach nobody's bar.
    player->SetShortcut(Entry(0, "rifle"), 1);
    EXPECT_EQ(Rows()->GetChildCount(), 0);
    next->SetShortcut(Entry(0, "rifle"), 1);
    EXPECT_EQ(Read(RowAt(1), "name"), u"rifle");
}

// Grenades held when a viewer binds report their ammunition to it; one
// picked up later only its quantity and trade marks. Removal drops the
// quantity and trade subscriptions alone, the destructor the rest.
TEST_F(AvatarViewerShortcutsTest, OnlyGrenadesHeldAtBindingReportTheirAmmunition) {
    objects.AddRecords({{"grenade", {{"type", "hand_grenade"}}}});
    InventoryObject* held = Carry("grenade", 30, 2);
    InventoryObject* medkit = Carry("medkit", 31, kFirst);
    ASSERT_NE(held, nullptr);
    auto viewer = std::make_unique<AvatarViewer>(nullptr);
    viewer->BindAvatar(player);
    InventoryObject* later = Carry("grenade", 32, 3);
    ASSERT_NE(later, nullptr);
    struct Case {
        GameObject* item;
        int32_t quantity;
        int32_t ammunition;
    };
    const Case cases[] = {{held, 1, 1}, {medkit, 1, 0}, {later, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item->GetGuid());
        EXPECT_EQ(Subscriptions(*viewer, c.item, InventoryObject_QuantityChanged), c.quantity);
        EXPECT_EQ(Subscriptions(*viewer, c.item, InventoryObject_InTradeChanged), c.quantity);
        EXPECT_EQ(Subscriptions(*viewer, c.item, Weapon_AmmunitionChanged), c.ammunition);
    }
    player->RemoveChild(held);
    EXPECT_EQ(Subscriptions(*viewer, held, InventoryObject_QuantityChanged), 0);
    EXPECT_EQ(Subscriptions(*viewer, held, Weapon_AmmunitionChanged), 1);
    viewer.reset();
    const auto* left = held->FindObservers(Weapon_AmmunitionChanged);
    EXPECT_TRUE(left == nullptr || left->empty());
}

}  // namespace
}  // namespace hudtest
