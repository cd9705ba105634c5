#include "core/files/Resource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/files/DataBaseManager.h"
#include "core/text/CommandParser.h"
#include "dbcompiler/DbCompiler.h"
#include "support/TempFolder.h"

namespace {

class ResourceTest : public ::testing::TestWithParam<bool> {
protected:
    CommandParser parser;
    TempFolder root;
    bool savedLoose = AsciiDatabaseReader::IsLooseText();

    void SetUp() override {
        root.Write("game_objects/game_objects_base.lst",
                   "add_resource base\nadd_property base hp 10\nadd_property base Name Grunt\n"
                   "add_property base speed 2.5\n");
        root.Write("game_objects/game_objects_child.lst",
                   "add_resource child\nset_resource_parent child parent base\n"
                   "add_property child armor 3\nadd_property child hp\n"
                   "add_property child tags Red green\n");
        root.Write("game_objects/game_objects_grandchild.lst",
                   "add_resource grandchild\nset_resource_parent a b child\n");
        root.Write("game_objects/game_objects_orphan.lst",
                   "add_resource orphan\nset_resource_parent a b nobody\n"
                   "add_property orphan hp 1\n");
        const bool loose = GetParam();
        if (!loose) {
            DbCompiler compiler("add_resource");
            ASSERT_TRUE(compiler.AddFolder(root.Join("game_objects"), "game_objects"));
            ASSERT_TRUE(compiler.Write(root.Join("game_objects.adb")));
            // The compiled database comes through the asset database.
            DataBaseManager::CreateInstance(root.Path()).allowLooseReads = true;
        }
        AsciiDatabaseReader::SetLooseText(loose);
    }
    void TearDown() override {
        DataBaseManager::DestroyInstance();
        AsciiDatabaseReader::SetLooseText(savedLoose);
    }
};

TEST_P(ResourceTest, ChildAnswersItsParentsValueAndParentIsLoadedOnDemand) {
    Resource resource("game_objects", root.Path());
    ASSERT_TRUE(resource.GetReader().IsLoaded());
    EXPECT_EQ(resource.GetRecordCount(), 0u);

    ResourceRecord* child = resource.FindRecord("child");
    ASSERT_NE(child, nullptr);
    // set_resource_parent loaded base, and the lines after it still filled child.
    EXPECT_EQ(resource.GetRecordCount(), 2u);
    ASSERT_NE(child->GetParent(), nullptr);
    EXPECT_STREQ(child->GetParent()->GetName().c_str(), "base");
    EXPECT_EQ(resource.GetCurrentRecord(), child);

    int armor = 0;
    int hp = 0;
    EXPECT_TRUE(child->GetIntProperty("armor", armor));
    EXPECT_EQ(armor, 3);
    // "add_property child hp" stored an empty list: the parent answers.
    EXPECT_TRUE(child->GetIntProperty("HP", hp));
    EXPECT_EQ(hp, 10);
    std::string name;
    EXPECT_TRUE(child->GetStringProperty("name", name));
    EXPECT_EQ(name, "Grunt");
    std::vector<StringRef> tags;
    EXPECT_TRUE(child->GetPropertyValues("tags", tags));
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[1], InternName("GREEN"));

    ResourceRecord* grandchild = resource.FindRecord("grandchild");
    ASSERT_NE(grandchild, nullptr);
    float speed = 0;
    EXPECT_TRUE(grandchild->GetFloatProperty("speed", speed));
    EXPECT_FLOAT_EQ(speed, 2.5f);
    int untouched = -7;
    EXPECT_FALSE(grandchild->GetIntProperty("missing_key", untouched));
    EXPECT_EQ(untouched, -7);
}

TEST_P(ResourceTest, MissingRecordIsNullAndChangesNothing) {
    Resource resource("game_objects", root.Path());
    resource.FindRecord("base");
    EXPECT_EQ(resource.FindRecord("no_such_thing"), nullptr);
    EXPECT_EQ(resource.GetRecordCount(), 1u);

    ResourceRecord* orphan = resource.FindRecord("orphan");
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(orphan->GetParent(), nullptr);
    int hp = 0;
    EXPECT_TRUE(orphan->GetIntProperty("hp", hp));
    EXPECT_EQ(hp, 1);
}

TEST_P(ResourceTest, LoadAllRecordsLoadsTheWholeSection) {
    Resource resource("game_objects", root.Path());
    EXPECT_EQ(resource.LoadAllRecords(), 4);
    EXPECT_EQ(resource.GetRecordCount(), 4u);
}

TEST_P(ResourceTest, EachResourceKeepsTheRecordsItsOwnLoadsReplay) {
    // The program holds more than one "game_objects" resource; the one made
    // first owns the commands, the others must still fill from their loads.
    auto first = std::make_unique<Resource>("game_objects", root.Path());
    Resource second("game_objects", root.Path());
    EXPECT_EQ(second.LoadAllRecords(), 4);
    EXPECT_EQ(second.GetRecordCount(), 4u);
    EXPECT_EQ(first->GetRecordCount(), 0u);
    ASSERT_NE(first->FindRecord("child"), nullptr);
    EXPECT_EQ(first->GetRecordCount(), 2u);  // the child and the parent it names
    EXPECT_EQ(second.GetRecordCount(), 4u);

    // With the owner gone the commands are taken up again by the next load.
    first.reset();
    Resource third("game_objects", root.Path());
    ASSERT_NE(third.FindRecord("grandchild"), nullptr);
    int hp = 0;
    EXPECT_TRUE(third.FindRecord("grandchild")->GetIntProperty("hp", hp));
    EXPECT_EQ(hp, 10);
}

TEST_P(ResourceTest, OnlyChangesToKnownRecordsRaiseTheChangedFlag) {
    Resource resource("game_objects", root.Path());
    // Its own loads, on demand (a parent included) and of the whole section
    // (which replays the records known already), change nothing.
    ASSERT_NE(resource.FindRecord("child"), nullptr);
    EXPECT_EQ(resource.LoadAllRecords(), 4);
    EXPECT_FALSE(resource.IsChanged());
    struct Case {
        const char* lines;
        bool changed;
    };
    const Case cases[] = {
        {"add_resource fresh", false},           // a new record
        {"add_property fresh hp 4", true},       // a line outside a load
        {"set_resource_parent a b base", true},  // likewise
        {"add_resource base", true},             // a known record restarted
        {"add_property", false},                 // ignored line
    };
    for (const Case& c : cases) {
        resource.ClearChanged();
        parser.ExecuteText(c.lines);
        EXPECT_EQ(resource.IsChanged(), c.changed) << c.lines;
    }
    // Lines replayed from the section by anyone but the resource itself, as
    // a batch file would, restart the record: a reload.
    resource.ClearChanged();
    ASSERT_TRUE(resource.GetReader().LoadRecord(InternName("orphan")));
    EXPECT_TRUE(resource.IsChanged());
}

INSTANTIATE_TEST_SUITE_P(LooseAndCompiled, ResourceTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Loose" : "Compiled"; });

class ResourceCommandTest : public ::testing::Test {
protected:
    CommandParser parser;
    TempFolder root;
    bool savedLoose = AsciiDatabaseReader::IsLooseText();
    void SetUp() override { AsciiDatabaseReader::SetLooseText(true); }
    void TearDown() override { AsciiDatabaseReader::SetLooseText(savedLoose); }
};

TEST_F(ResourceCommandTest, CommandsCheckTheirArgumentsAndReAddingEmptiesARecord) {
    Resource resource("game_objects", root.Path());
    // No current record yet: ignored.
    parser.ExecuteText("add_property x hp 5\nset_resource_parent a b c");
    EXPECT_EQ(resource.GetRecordCount(), 0u);
    parser.ExecuteText("add_resource");
    parser.ExecuteText("add_resource a b");
    EXPECT_EQ(resource.GetRecordCount(), 0u);

    parser.ExecuteText("add_resource tank\nadd_property ignored hp 50 60\nadd_property hp");
    ResourceRecord* tank = resource.FindRecord("TANK");
    ASSERT_NE(tank, nullptr);
    std::vector<StringRef> values;
    EXPECT_TRUE(tank->GetPropertyValues("hp", values));
    EXPECT_EQ(values.size(), 2u);

    parser.ExecuteText("add_resource base\nadd_resource tank\nset_resource_parent x y base");
    EXPECT_TRUE(tank->GetProperties().empty());
    EXPECT_EQ(tank->GetParent(), resource.FindRecord("base"));
    parser.ExecuteText("set_resource_parent x base");  // wrong count: parent kept
    EXPECT_NE(tank->GetParent(), nullptr);
}

TEST_F(ResourceCommandTest, TypedReadsConvertTheFirstValue) {
    Resource resource("game_objects", root.Path());
    parser.ExecuteText(
        "add_resource r\nadd_property r a 12abc\nadd_property r b -3\n"
        "add_property r c abc\nadd_property r d 99999999999\nadd_property r e 1e2");
    ResourceRecord* r = resource.FindRecord("r");
    ASSERT_NE(r, nullptr);
    const std::vector<std::pair<const char*, int>> ints = {
        {"a", 12}, {"b", -3}, {"c", 0}, {"d", 2147483647}};
    for (const auto& [key, expected] : ints) {
        int value = -1;
        EXPECT_TRUE(r->GetIntProperty(key, value)) << key;
        EXPECT_EQ(value, expected) << key;
    }
    float f = 0;
    EXPECT_TRUE(r->GetFloatProperty("e", f));
    EXPECT_FLOAT_EQ(f, 100.0f);
}

TEST_F(ResourceCommandTest, ParentLoopsEndTheLookup) {
    Resource resource("game_objects", root.Path());
    parser.ExecuteText(
        "add_resource a\nadd_resource b\nset_resource_parent x y a\n"
        "add_resource a\nset_resource_parent x y b");
    ResourceRecord* a = resource.FindRecord("a");
    ASSERT_NE(a, nullptr);
    int value = 5;
    EXPECT_FALSE(a->GetIntProperty("hp", value));
    EXPECT_EQ(value, 5);
}

TEST_F(ResourceCommandTest, OnlyTheFirstResourceReceivesTheCommands) {
    Resource first("game_objects", root.Path());
    Resource second("other", root.Path());
    parser.ExecuteText("add_resource thing");
    EXPECT_EQ(first.GetRecordCount(), 1u);
    EXPECT_EQ(second.GetRecordCount(), 0u);
}

}  // namespace
