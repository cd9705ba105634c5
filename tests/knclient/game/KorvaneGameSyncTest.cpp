/*
 * Drives the comparison of the server's objects with the local ones through the receiver, as the
 * network would. A begin message carries the server's checksum, record messages follow, and a
 * report message prints the outcome to chat. An equal checksum leaves only a header and an end
 * line, so tests that need objects compared send the local checksum plus one. The last test covers
 * a separate message, the checksum of type names, where a difference resets the world connection
 * and shows the server selection.
 */
#include <cctype>

#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/messages/ClockCalibrationMessage.h"
#include "knobjects/shared/registry/GameObject.h"

using gametest::GameFixture;

namespace {

class KorvaneGameSyncTest : public GameFixture {
protected:
    // Has to come before Send and Report in each round, since its checksum decides whether objects
    // are compared at all.
    void Begin(uint32_t checksum) {
        SyncMessage message;
        message.SetKind(SyncMessage::kBegin, checksum);
        game->Receiver().OnSync(message);
    }
    void Send(const SyncObjectRecord& record) {
        SyncMessage message;
        message.SetKind(SyncMessage::kRecords, 0);
        message.AddRecord(record);
        game->Receiver().OnSync(message);
    }
    void Report() {
        SyncMessage message;
        message.SetKind(SyncMessage::kReport, 0);
        game->Receiver().OnSync(message);
    }
    // A record matching the local object except as the test changes it.
    SyncObjectRecord RecordOf(const GameObject& object) {
        SyncObjectRecord record;
        record.mName = object.GetClassName().c_str();
        record.mMapGuid = object.GetMapId();
        record.mGuid = object.GetGuid();
        record.mTypeId = object.GetTypeId();
        record.mPosition[0] = object.GetPosition().x;
        record.mPosition[1] = object.GetPosition().y;
        record.mPosition[2] = object.GetPosition().z;
        return record;
    }
    int ObjectLines() const {
        int count = 0;
        for (const std::string& line : host.chat) {
            // Searching backwards from position 0 can match only at the start of the line, so
            // headers and lines that merely contain the text don't count.
            count += line.rfind("Name(", 0) == 0 ? 1 : 0;
        }
        return count;
    }
};

TEST_F(KorvaneGameSyncTest, EqualChecksumsPrintOnlyHeaderAndEnd) {
    Begin(objects.ComputeMapObjectChecksum());
    Report();
    ASSERT_EQ(host.chat.size(), 2u);
    EXPECT_NE(host.chat[0].find("Checksum Valid\n"), std::string::npos);
    EXPECT_NE(host.chat[1].find("End Report \n"), std::string::npos);
    // The report also ends the round: no sync record is left behind.
    EXPECT_EQ(game->GetSyncRecord(), nullptr);
}

TEST_F(KorvaneGameSyncTest, PositionDifferenceOfOneIsReportedAndBelowOneIsNot) {
    GameObject* object = objects.Create("crate", 30, 7);
    ASSERT_NE(object, nullptr);
    struct Case {
        float offset;
        int lines;
    };
    for (const Case& c : {Case{1.0f, 1}, Case{0.99f, 0}}) {
        // Chat lines pile up over the rounds, so without this the second case would also count the
        // first one's line.
        host.chat.clear();
        // One more than the local sum is sure to differ, even though the object lists agree.
        Begin(objects.ComputeMapObjectChecksum() + 1);
        SyncObjectRecord record = RecordOf(*object);
        record.mPosition[1] += c.offset;
        Send(record);
        Report();
        EXPECT_EQ(ObjectLines(), c.lines) << c.offset;
    }
}

TEST_F(KorvaneGameSyncTest, EmptyServerNameAndCaseOfNamesAreNotReported) {
    GameObject* object = objects.Create("crate", 31, 8);
    ASSERT_NE(object, nullptr);
    Begin(objects.ComputeMapObjectChecksum() + 1);
    SyncObjectRecord empty = RecordOf(*object);
    empty.mName.clear();
    // The type differs too, yet no line appears: an empty server name keeps that difference out of
    // the report.
    empty.mTypeId += 1;
    Send(empty);
    Report();
    EXPECT_EQ(ObjectLines(), 0);
    host.chat.clear();
    Begin(objects.ComputeMapObjectChecksum() + 1);
    SyncObjectRecord upper = RecordOf(*object);
    for (char& c : upper.mName) {
        // The cast matters because toupper is undefined for negative values other than EOF, which
        // a plain char can hold.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // Guards the test itself: a class name without letters would come through unchanged and prove
    // nothing.
    ASSERT_NE(upper.mName, object->GetClassName().c_str());
    Send(upper);
    Report();
    EXPECT_EQ(ObjectLines(), 0);
}

TEST_F(KorvaneGameSyncTest, OnlyObjectsWithTheServerFlagShowAsOnlyOnClient) {
    GameObject* plain = objects.Create("crate", 40);
    GameObject* served = objects.Create("crate", 41);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(served, nullptr);
    // Guid 40 differs from 41 only in lacking this flag, so it must stay out of the report
    // although the server sent neither.
    served->AssignFlag(GameObject::kFlagAuxState, true);
    Begin(objects.ComputeMapObjectChecksum() + 1);
    Report();
    ASSERT_EQ(ObjectLines(), 1);
    // After a checksum mismatch two lines come before the objects, so the first object line is at
    // index 2.
    EXPECT_NE(host.chat[2].find("Guid( 41 )"), std::string::npos);
    EXPECT_NE(host.chat[2].find("ONLY ON CLIENT"), std::string::npos);
}

TEST_F(KorvaneGameSyncTest, ServerNamesAreTextNeverFormats) {
    Begin(objects.ComputeMapObjectChecksum() + 1);
    SyncObjectRecord record;
    // As a printf format these would read arguments that don't exist, and %n would write through
    // one. The text has to reach both chat and log unchanged.
    record.mName = "%n%s%s";
    record.mGuid = 900;
    Send(record);
    Report();
    ASSERT_EQ(ObjectLines(), 1);
    EXPECT_EQ(host.chat[2].rfind("Name( %n%s%s ) MapGuid( 0 ) Guid( 900 )", 0), 0u);
    EXPECT_NE(host.chat[2].find("ONLY ON SERVER"), std::string::npos);
    EXPECT_EQ(logs.log->CountContaining("Name( %n%s%s )"), 1);
}

TEST_F(KorvaneGameSyncTest, DataChecksumMismatchEndsTheSession) {
    struct Host : gametest::RecordingHost {
        void ResetWorldConnection() override { ++resets; }
        void ShowServerSelection(const char* key) override { shown = key ? key : ""; }
        int resets = 0;
        std::string shown;
    } host2;
    game->SetHost(&host2);
    SyncMessage same;
    same.SetKind(SyncMessage::kDataChecksum, objects.GetTypeNamesChecksum());
    game->Receiver().OnSync(same);
    EXPECT_EQ(host2.resets, 0);
    SyncMessage other;
    other.SetKind(SyncMessage::kDataChecksum, objects.GetTypeNamesChecksum() + 1);
    game->Receiver().OnSync(other);
    EXPECT_EQ(host2.resets, 1);
    EXPECT_EQ(host2.shown, "@InvalidDataChecksumMessage");
    // host2 dies with this test body while the hub lives on in the fixture, so the fixture's host
    // goes back in first.
    game->SetHost(&host);
}

}  // namespace
