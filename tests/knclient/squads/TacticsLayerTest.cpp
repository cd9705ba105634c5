/*
 * Feeds hand-packed replication streams to the tactics layer, then checks the cells, the calls
 * made on the container observer and the notices with code 8. Apply rereads only the bytes that
 * were written, so a truncated stream really runs out. A stream that parses ends in one container
 * call and one notice, while a corrupt one throws before any notice goes out. Clearing the layer
 * directly is the quiet path: it empties the cells without calling the observer.
 */
#include "knclient/squads/TacticsLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "knclient/squads/SquadDefinitionTestSupport.h"

namespace squaddeftest {

// Flattens every callback into one list of lines, so a single comparison checks the order across
// the different kinds of call.
class RecordingContainerObserver : public AutoReplication::ContainerObserver {
public:
    void OnElementChanged(AutoReplication::VectorBase&, uint32_t index) override {
        calls.push_back("changed " + std::to_string(index));
    }
    void OnElementRemoved(AutoReplication::VectorBase&, uint32_t index) override {
        calls.push_back("removed " + std::to_string(index));
    }
    void OnCleared(AutoReplication::VectorBase&) override { calls.push_back("cleared"); }
    void OnContainerChanged(AutoReplication::VectorBase&) override { calls.push_back("container"); }
    std::vector<std::string> calls;
};

class TacticsLayerTest : public ::testing::Test {
public:
    void Apply(const BitStream& written) {
        BitStream in(written.GetData(), written.GetBytesWritten());
        TacticsMessage message;
        layer.HandleTacticsMessage(message, in);
    }

    // Order matters here: the object manager exists before the recorder and the layer that take
    // it, and the layer is destroyed before the observer it may still point to.
    EmptyObjectManager objects;
    NoticeRecorder notices{objects, {8}};
    RecordingContainerObserver observer;
    TacticsLayer layer{objects};
};

TEST_F(TacticsLayerTest, FullListReplacesTheCellsAndTellsTheDisplay) {
    layer.SetObserver(&observer);
    TacticsVector source;
    TacticsCell cell;
    cell.mActive.mValue = true;
    // A raw 15 in the third level is read back below as 1.0 through GetLevel(2), whose index
    // counts from zero.
    cell.mThirdLevel.mValue = 15;
    source.Append(cell);
    source.Append(TacticsCell());
    BitStream full(32);
    source.Pack(full, 0);
    Apply(full);
    ASSERT_EQ(layer.GetVector().GetCount(), 2u);
    EXPECT_TRUE(layer.GetVector().At(0).IsActive());
    EXPECT_NEAR(layer.GetVector().At(0).GetLevel(2), 1.0f, 1e-5f);
    EXPECT_EQ(observer.calls,
              (std::vector<std::string>{"cleared", "changed 0", "changed 1", "container"}));
    EXPECT_EQ(notices.Count(8), 1);

    // Only an empty elements section: no cell changes, the display and the
    // watchers still hear of it.
    observer.calls.clear();
    BitStream quiet(4);
    quiet.WriteUInt32(AutoReplication::Elements, 3);
    quiet.WriteUInt32(0, 1);
    // 0xFF in the index position ends the section, so this stream names no cell at all.
    quiet.WriteUInt32(0xFF, 8);
    Apply(quiet);
    EXPECT_EQ(layer.GetVector().GetCount(), 2u);
    EXPECT_EQ(observer.calls, (std::vector<std::string>{"container"}));
    EXPECT_EQ(notices.Count(8), 2);
}

TEST_F(TacticsLayerTest, ClearThenAnEmptyFullList) {
    layer.SetObserver(&observer);
    BitStream one(8);
    one.WriteUInt32(AutoReplication::Elements, 3);
    one.WriteUInt32(0, 1);
    // Index 0 is one past the end of the empty vector, which appends a cell: the count goes from 0
    // to 1.
    one.WriteUInt32(0, 8);
    one.WriteUInt32(0, 1);
    one.WriteUInt32(0xFF, 8);
    Apply(one);
    ASSERT_EQ(layer.GetVector().GetCount(), 1u);
    observer.calls.clear();
    const uint64_t before = AutoReplication::CurrentStamp();
    layer.Clear();
    EXPECT_EQ(layer.GetVector().GetCount(), 0u);
    EXPECT_TRUE(observer.calls.empty());
    // Clearing must lift the change log's floor above the stamp taken beforehand, even though the
    // observer hears nothing.
    EXPECT_GT(layer.GetVector().GetChangeLog().mFloor, before);

    BitStream empty(4);
    empty.WriteUInt32(AutoReplication::Full, 3);
    // A count of zero still counts as a full replacement, so "cleared" is reported although the
    // vector was already empty.
    empty.WriteUInt32(0, 16);
    Apply(empty);
    EXPECT_EQ(layer.GetVector().GetCount(), 0u);
    EXPECT_EQ(observer.calls, (std::vector<std::string>{"cleared", "container"}));

    // Without a display the shared default observer takes the calls.
    layer.SetObserver(nullptr);
    EXPECT_EQ(layer.GetVector().GetObserver(),
              &AutoReplication::DefaultContainerObserver::Shared());
    observer.calls.clear();
    Apply(empty);
    EXPECT_TRUE(observer.calls.empty());
}

TEST_F(TacticsLayerTest, CorruptStreamSendsNoNotice) {
    BitStream gap(4);
    gap.WriteUInt32(AutoReplication::Elements, 3);
    gap.WriteUInt32(0, 1);
    // Index 3 on an empty vector would leave cells 0 to 2 undefined, so the stream is rejected,
    // unlike index 0 in the test above.
    gap.WriteUInt32(3, 8);
    EXPECT_THROW(Apply(gap), AutoReplication::EStreamCorrupt);
    BitStream cut(1);
    // The three header bits leave five spare bits in the single byte, too few for what an insert
    // has to read next.
    cut.WriteUInt32(AutoReplication::Insert, 3);
    EXPECT_THROW(Apply(cut), BitStream::EBufferUnderflow);
    EXPECT_EQ(notices.Count(8), 0);
}

}  // namespace squaddeftest
