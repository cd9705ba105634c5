/*
 * Writes combined mesh files into a temporary content folder and loads them back through UberMesh,
 * UberMeshManager and the mesh factory. Systems or an UberFileWriter produces the bytes, Save
 * stores them, Open loads and keeps the file, and DemandLoad or LoadStep then turns directory
 * entries into mesh systems that Held looks up. Damaged copies are made by overwriting words in a
 * good file before it is saved. The tests share one manager and a fake clock, and the first file
 * opened becomes the main file, so the order of Open calls matters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "MeshSystemTestSupport.h"
#include "game_engine/mesh/MeshFactory.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/mesh/UberMesh.h"
#include "game_engine/mesh/UberMeshManager.h"
#include "game_engine/portal/PortalSystem.h"
#include "ubrwriter/UberEntryWriter.h"

namespace engine3d::test {
namespace {

// Overwrites four bytes in the host's byte order. There is no bounds check, so the caller must
// keep at + 4 within the buffer; memcpy makes any alignment acceptable.
void PutWord(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
}

// Combined files written by our writer into a content folder, read through
// a manager over the test's mesh factory.
class UberMeshFileTest : public MeshSystemFixture, public ::testing::Test {
protected:
    UberMeshFileTest() {
        std::filesystem::create_directories(Root());
        // Every reading moves time on by 30, so elapsed time depends on how often the code asks
        // for it and not on the speed of the machine.
        manager.SetClock([this] { return now += 30; });
        manager.SetFactory(&Factory());
        Factory().SetUberMeshManager(&manager);
    }
    // The files go first, while the manager still has its factory, and the factory is detached
    // afterwards. The factory belongs to the base fixture, which outlives this destructor body.
    ~UberMeshFileTest() override {
        files.clear();
        manager.SetFactory(nullptr);
    }

    std::string Root() const { return folder.Join("ubr"); }
    // Truncates, so a test can save a new variant under the same name. The stream closes on
    // return, which puts the bytes on disk before a following Load opens the file.
    void Save(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream out(Root() + "/" + name + ".ubr", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // A file of the named one-triangle systems.
    static std::vector<uint8_t> Systems(const std::vector<std::string>& names,
                                        uint32_t format = 4) {
        UberFileWriter writer;
        for (const std::string& n : names) {
            AddMeshSystem(writer, OneTriangleSystem(n, format));
        }
        return writer.Build();
    }
    // Keeps the file in the fixture even when the load fails, and leaves the result in last for
    // the test to check. The returned reference survives later calls, because the vector moves its
    // unique_ptrs and not the meshes they own.
    UberMesh& Open(const std::string& name, bool withOptionalParts = false) {
        auto& file = files.emplace_back(
            std::make_unique<UberMesh>(InternName(name.c_str()), &manager, Root()));
        last = file->Load(withOptionalParts);
        // Only the first file opened takes the main role; later ones are simply added beside it.
        if (manager.GetMainFile() == nullptr) {
            manager.SetMainFile(file.get());
        }
        return *file;
    }
    // Asks Contains first because LocateMeshSystem can read an entry on demand. Without that
    // check, looking whether a system is held could itself load it and hide the state under test.
    MeshSystem* Held(const char* name) {
        return Factory().Contains(InternName(name)) ? Factory().LocateMeshSystem(InternName(name))
                                                    : nullptr;
    }

    UberMeshManager manager;
    // Declared after the manager and so destroyed before it. Tests index this list in the order of
    // their Open calls, and mesh systems point back into it through combinedFile.
    std::vector<std::unique_ptr<UberMesh>> files;
    uint32_t now = 0;
    bool last = false;
};

// Damages one of the first three header words per round, at byte 0, 4 or 8, and leaves the rest
// intact, so a refusal can only come from that word. A refused file must not appear in the
// manager's list, yet it counts as attempted, as does a file that does not exist.
TEST_F(UberMeshFileTest, ABadMagicOrVersionIsRefusedAndTheAttemptRecorded) {
    struct Case {
        size_t at;
        uint32_t word;
    };
    const std::vector<uint8_t> good = Systems({"crate"});
    uint32_t notUber = 0;
    // Copying the characters into a word and letting PutWord copy the word back keeps their byte
    // order in the file on any host.
    std::memcpy(&notUber, "ubex", 4);
    for (const Case& c : {Case{0, notUber}, Case{4, 2}, Case{8, 2}}) {
        std::vector<uint8_t> bytes = good;
        PutWord(bytes, c.at, c.word);
        Save("bad", bytes);
        UberMesh file(InternName("bad"), &manager, Root());
        EXPECT_FALSE(file.Load(false)) << c.at;
        EXPECT_TRUE(file.IsLoadAttempted());
        EXPECT_FALSE(file.IsLoaded());
        EXPECT_TRUE(manager.GetFiles().empty());
    }
    UberMesh missing(InternName("absent"), &manager, Root());
    EXPECT_FALSE(missing.Load(false));
    EXPECT_TRUE(missing.IsLoadAttempted());
}

// Eight 20-bit values need 160 bits, which is 20 bytes or five words, while the size function
// reserves 40 bytes or ten words. Words 5 to 9 must therefore stay zero. The reserved size is part
// of the file layout, so reader and writer have to agree on 40 and not on the 20 in use.
TEST_F(UberMeshFileTest, EightPositionIndicesPackInto20BytesOf40) {
    EXPECT_EQ(UberMeshStreams::PackedIndexBytes(8), 40u);
    std::vector<uint32_t> words(UberMeshStreams::PackedIndexBytes(8) / 4, 0);
    // The values include both ends of the range, 0 and 0xFFFFF, next to each other's neighbours,
    // so bits that spill from one field into the next show up when the values are unpacked.
    const uint32_t values[8] = {0xFFFFF, 1, 0x12345, 0, 0xABCDE, 7, 0x80000, 0x7FFFF};
    for (uint32_t i = 0; i < 8; ++i) {
        UberMeshStreams::PackIndex(words, i, values[i]);
    }
    EXPECT_EQ(words[0], 0xFFFFF000u);  // the first index fills bits 31 to 12 of word 0
    for (size_t w = 5; w < words.size(); ++w) {
        EXPECT_EQ(words[w], 0u);
    }
    for (uint32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(UberMeshStreams::UnpackIndex(words, i), values[i]);
    }

    UberFileWriter writer;
    UberMeshSystem system = OneTriangleSystem("octo");
    // Three triangle vertices and five added ones make the eight position indices that the loaded
    // header must report.
    for (int i = 0; i < 5; ++i) {
        system.meshes[0].sections[0].vertices.push_back({});
    }
    AddMeshSystem(writer, system);
    Save("octo", writer.Build());
    UberMesh& file = Open("octo");
    ASSERT_TRUE(last);
    EXPECT_EQ(file.GetPositionIndexCount(), 8u);
    EXPECT_EQ(file.GetPackedIndexSize(), 40u);
}

// Both files hold an entry named "shared", and only the first vertex differs. An x of 9 therefore
// proves which file was read, and the loaded-name lists show that the other one was not used at
// all.
TEST_F(UberMeshFileTest, TheFileRegisteredLastSuppliesASharedName) {
    UberFileWriter first, second;
    UberMeshSystem a = OneTriangleSystem("shared");
    UberMeshSystem b = OneTriangleSystem("shared");
    b.meshes[0].sections[0].vertices[0].position = {9, 9, 9};
    AddMeshSystem(first, a);
    AddMeshSystem(second, b);
    Save("first", first.Build());
    Save("second", second.Build());
    Open("first");
    Open("second");
    ASSERT_TRUE(manager.DemandLoad(InternName("shared")));
    MeshSystem* system = Held("shared");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->combinedFile, files[1].get());
    Vector3d p;
    ASSERT_TRUE(system->FindMeshByIndex(1)->GetSection(0)->GetPosition(0, p));
    EXPECT_FLOAT_EQ(p.x, 9.0f);
    EXPECT_EQ(files[1]->GetLoadedNames().size(), 1u);
    EXPECT_TRUE(files[0]->GetLoadedNames().empty());
}

// Each normal component is a 10-bit field decoded as value / 512 - 1: 0 gives -1, 512 gives 0 and
// 1023 gives 0.998046875. These results are exact in a float, so plain equality is used. Note that
// +1 cannot be reached.
TEST_F(UberMeshFileTest, NormalsAndSkinRecordsDecode) {
    EXPECT_FLOAT_EQ(UberMeshStreams::DecodeNormal(0).x, -1.0f);
    const Vector3d top = UberMeshStreams::DecodeNormal(1023u << 20 | 1023u << 10 | 1023u);
    EXPECT_EQ(top.x, 0.998046875f);
    EXPECT_EQ(top.y, 0.998046875f);
    EXPECT_EQ(top.z, 0.998046875f);
    // The two top bits belong to no field.
    EXPECT_EQ(UberMeshStreams::DecodeNormal(0xC0000000u).x, -1.0f);

    UberFileWriter writer;
    UberMeshSystem system = OneTriangleSystem("skinned", 14);
    UberVertex& v = system.meshes[0].sections[0].vertices[0];
    const uint32_t uv = writer.AddUv(0.25f, 0.75f);
    // The fields run x, y, z from the high bits down, so this word decodes to -1, 0.998046875 and
    // 0. The second word is an index into the file's shared texture-coordinate table, not a
    // coordinate, and the third packs a signed weight with two bone numbers.
    v.rawRecords = std::vector<uint32_t>{0u << 20 | 1023u << 10 | 512u, uv,
                                         UberFileWriter::SkinRecord(-0.5f, 3, 4)};
    AddMeshSystem(writer, system);
    Save("skinned", writer.Build());
    Open("skinned");
    ASSERT_TRUE(manager.DemandLoad(InternName("skinned")));
    MeshSection* section = Held("skinned")->FindMeshByIndex(1)->GetSection(0);
    auto& pool = std::get<std::unique_ptr<DeformVertexPool>>(section->vertexPool);
    const DeformVertex& d = *pool->GetVertex(0);
    EXPECT_EQ(d.nx, -1.0f);
    EXPECT_EQ(d.ny, 0.998046875f);
    EXPECT_EQ(d.nz, 0.0f);
    EXPECT_EQ(d.u, 0.25f);
    EXPECT_EQ(d.v, 0.75f);
    EXPECT_EQ(d.bone0, 3);
    EXPECT_EQ(d.bone1, 4);
    EXPECT_EQ(d.weight, -0.5f);
    // Skinned indices stay in the entry's kept bulk block.
    EXPECT_EQ(files[0]->GetKeptBulkSize(InternName("skinned")), 6u);
    EXPECT_EQ(section->indexCount, 3);
    EXPECT_EQ(section->flags & 0x60u, 0x60u);
}

// Here the section owns an index array of its own, so the entry has no bulk bytes to keep after
// loading. This is the opposite of the skinned case, where the indices stay in the kept block and
// its size is 6. Each of the three vertices takes 32 bytes.
TEST_F(UberMeshFileTest, UnlitSectionsLeaveNothingInTheKeptBlock) {
    Save("plain", Systems({"rock"}, 2));
    Open("plain");
    ASSERT_TRUE(manager.DemandLoad(InternName("rock")));
    EXPECT_EQ(files[0]->GetKeptBulkSize(InternName("rock")), 0u);
    MeshSection* section = Held("rock")->FindMeshByIndex(1)->GetSection(0);
    ASSERT_NE(section->indices, nullptr);
    EXPECT_EQ(section->indices[2], 2);
    EXPECT_EQ(section->vertexCount, 3);
    EXPECT_EQ(section->vertexBytes, 3 * 32);
}

// Follows one name with the unload rule through two map loads and compares it with names that have
// no rule. The background steps pass over it, an explicit request loads it, and it survives only
// the end of a map load in which it was requested.
TEST_F(UberMeshFileTest, UnloadOnZoneNamesFollowTheMapLoads) {
    Save("zone", Systems({"alpha", "tower", "wall"}));
    Open("zone");
    manager.SetMeshRule(UberMeshManager::kUnloadOnZone, InternName("tower"));

    manager.BeginMapLoad();
    float fraction = 0;
    // The body is empty because LoadStep does the work and returns false when nothing is left. The
    // fraction must then be 1 even though "tower" was skipped.
    while (manager.LoadStep(fraction)) {
    }
    EXPECT_EQ(fraction, 1.0f);
    EXPECT_NE(Held("alpha"), nullptr);
    EXPECT_NE(Held("wall"), nullptr);
    EXPECT_FALSE(Factory().Contains(InternName("tower")));  // skipped by the steps

    // Requested during the map load: loaded, and kept at its end.
    bool loaded = false;
    EXPECT_NE(Factory().LocateMeshSystem(InternName("tower"), loaded), nullptr);
    EXPECT_TRUE(loaded);
    manager.EndMapLoad();
    EXPECT_EQ(manager.GetMode(), LMSM_DemandLoad);
    EXPECT_NE(Held("tower"), nullptr);

    // A map load that does not ask for it releases it.
    manager.BeginMapLoad();
    manager.EndMapLoad();
    EXPECT_FALSE(Factory().Contains(InternName("tower")));
    EXPECT_NE(Held("alpha"), nullptr);

    // After the map load it may not load again.
    EXPECT_THROW((void)manager.DemandLoad(InternName("tower")), FatalError);
}

// Five systems and the end entry make six directory entries. Five calls return true and the sixth
// returns false, which is why the count is raised once more after the loop.
TEST_F(UberMeshFileTest, LoadStepsRunFiftyMillisecondsAndSkipHeldNames) {
    Save("steps", Systems({"a1", "a2", "a3", "a4", "a5"}));
    Open("steps");
    float fraction = 0;
    // 30 ms a reading of the clock: one entry fits a step, and the end
    // entry "." takes its place in the directory's order.
    int steps = 1;
    EXPECT_TRUE(manager.LoadStep(fraction));
    EXPECT_LT(fraction, 1.0f);
    while (manager.LoadStep(fraction)) {
        ++steps;
    }
    EXPECT_EQ(++steps, 6);  // the sixth answers that nothing is left
    EXPECT_EQ(fraction, 1.0f);
    for (const char* n : {"a1", "a2", "a3", "a4", "a5"}) {
        EXPECT_NE(Held(n), nullptr) << n;
    }

    // Every entry already held: a fresh file finishes in one step.
    Save("again", Systems({"a1", "a2", "a3", "a4", "a5"}));
    Open("again");
    // With the clock fixed at 0 no time ever passes, so the 50 ms limit cannot end the step early
    // and progress reaches the full entry count in one call. Starting progress at -1 shows that
    // the call wrote it.
    manager.SetClock([] { return 0u; });
    int32_t progress = -1;
    files[1]->LoadStep(progress);
    EXPECT_EQ(progress, files[1]->GetEntryCount());
}

// The rows have lengths 2, 3 and 4. A loader that normalised the basis would turn each of them
// into 1, so the checks prove that the stored scale reaches the bone unchanged.
TEST_F(UberMeshFileTest, ASkeletonKeepsItsStoredBasisRows) {
    UberFileWriter writer;
    UberMeshSystem system = OneTriangleSystem("rig");
    system.flags |= UberMeshSystem::kSkeletons;
    MeshFileSkeleton skeleton;
    skeleton.name = "body";
    MeshFileBone bone;
    bone.name = "root";
    bone.basis = {2, 0, 0, 0, 3, 0, 0, 0, 4};
    skeleton.bones.push_back(bone);
    system.skeletons.push_back(skeleton);
    AddMeshSystem(writer, system);
    Save("rig", writer.Build());
    Open("rig");
    ASSERT_TRUE(manager.DemandLoad(InternName("rig")));
    MeshSystem* rig = Held("rig");
    ASSERT_EQ(rig->skeletons.size(), 1u);
    const Skeleton& loaded = *rig->skeletons.begin()->second;
    ASSERT_EQ(loaded.boneCount, 1);
    EXPECT_EQ(loaded.bones[0].basis[0][0], 2.0f);
    EXPECT_EQ(loaded.bones[0].basis[1][1], 3.0f);
    EXPECT_EQ(loaded.bones[0].basis[2][2], 4.0f);
}

// Raises seven header totals one at a time, at bytes 12 to 36. The first grows by 1000 and the
// others by 0x10000000, so each claims more than the file can contain. The refusal must log one
// line, leave no entry that can be opened and leave the already registered file and its system
// alone.
TEST_F(UberMeshFileTest, HeaderTotalsBeyondTheFileAreRefusedAndLoadedSystemsStay) {
    Save("good", Systems({"kept"}));
    Open("good");
    ASSERT_TRUE(manager.DemandLoad(InternName("kept")));

    const std::vector<uint8_t> bytes = Systems({"other"});
    // Each total in turn one more than the file holds.
    for (size_t at : {12u, 16u, 20u, 24u, 28u, 32u, 36u}) {
        std::vector<uint8_t> bad = bytes;
        uint32_t word = 0;
        std::memcpy(&word, bad.data() + at, 4);
        PutWord(bad, at, at == 12 ? word + 1000 : word + 0x10000000u);
        Save("bad", bad);
        LogLines log;
        UberMesh file(InternName("bad"), &manager, Root());
        EXPECT_FALSE(file.Load(true)) << at;
        EXPECT_EQ(log.Count("refused"), 1) << at;
        EXPECT_FALSE(file.BeginEntry(InternName("other")));
    }
    EXPECT_EQ(manager.GetFiles().size(), 1u);
    EXPECT_NE(Held("kept"), nullptr);
}

// Patches the directory entry with index 2, so two good entries come before it and the log must
// name the right one. An entry is a 64-byte name followed by words at 64, 68, 72 and 76. Offsets
// may not fall from one entry to the next, and each range must end inside its region.
TEST_F(UberMeshFileTest, BadDirectoryEntriesFailWithOneLine) {
    UberFileWriter writer;
    AddMeshSystem(writer, OneTriangleSystem("one"));
    AddMeshSystem(writer, OneTriangleSystem("two"));
    AddMeshSystem(writer, OneTriangleSystem("three"));
    const std::vector<uint8_t> bytes = writer.Build();
    const size_t third = UberFileWriter::kHeaderBytes + 2 * UberFileWriter::kEntryBytes;
    struct Case {
        const char* what;
        size_t at;
        uint32_t word;
    };
    const Case cases[] = {
        {"main offset going back", third + 76, 1},
        {"bulk offset going back", third + 72, 1},
        {"bulk beyond its region", third + 72, 1000},
        {"records beyond their region", third + 68, 1000},
        {"indices beyond their region", third + 64, 1000},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = bytes;
        PutWord(bad, c.at, c.word);
        Save("dir", bad);
        LogLines log;
        UberMesh file(InternName("dir"), &manager, Root());
        EXPECT_FALSE(file.Load(false)) << c.what;
        EXPECT_EQ(log.Count("directory entry 2"), 1) << c.what;
    }
    // A name that fills its 64 bytes has no terminator.
    std::vector<uint8_t> unterminated = bytes;
    // Fills the whole name field of entry 0. Read as a C string it would run on into the offset
    // words, so the reader has to look for the terminator within the 64 bytes.
    std::memset(unterminated.data() + UberFileWriter::kHeaderBytes, 'n', 64);
    Save("dir", unterminated);
    LogLines log;
    UberMesh file(InternName("dir"), &manager, Root());
    EXPECT_FALSE(file.Load(false));
    EXPECT_EQ(log.Count("directory entry 0"), 1);
}

// The entry claims six vertices but holds three, and the next entry's data follows in the same
// file-wide tables. A check against the table size alone would let the read through, so the limit
// must be the entry's own range. The failed entry leaves nothing in the factory, and "honest"
// still reads its own third vertex with x = 2.
TEST_F(UberMeshFileTest, VerticesBeyondTheirEntryFailThatEntryOnly) {
    UberFileWriter writer;
    UberMeshSystem greedy = OneTriangleSystem("greedy", 1);
    greedy.meshes[0].sections[0].declaredVertexCount = 6;  // three belong to the next entry
    AddMeshSystem(writer, greedy);
    AddMeshSystem(writer, OneTriangleSystem("honest", 1));
    Save("cursor", writer.Build());
    Open("cursor", true);
    ASSERT_TRUE(last);
    LogLines log;
    EXPECT_FALSE(manager.DemandLoad(InternName("greedy")));
    EXPECT_EQ(log.Count("beyond the entry"), 1);
    EXPECT_EQ(Held("greedy"), nullptr);
    ASSERT_TRUE(manager.DemandLoad(InternName("honest")));
    Vector3d p;
    ASSERT_TRUE(Held("honest")->FindMeshByIndex(1)->GetSection(0)->GetPosition(2, p));
    EXPECT_FLOAT_EQ(p.x, 2.0f);
}

// The second raw word is the texture-coordinate index, and 9999 lies far past the few coordinates
// this small file stores. The index comes from vertex data, so it is found while the entry is
// decoded; opening the file does not catch it.
TEST_F(UberMeshFileTest, ATextureIndexBeyondTheTableFailsTheEntry) {
    UberFileWriter writer;
    UberMeshSystem system = OneTriangleSystem("stray", 1);
    system.meshes[0].sections[0].vertices[1].rawRecords = std::vector<uint32_t>{0xFFu, 9999u};
    AddMeshSystem(writer, system);
    Save("stray", writer.Build());
    Open("stray");
    LogLines log;
    EXPECT_FALSE(manager.DemandLoad(InternName("stray")));
    EXPECT_EQ(log.Count("texture-coordinate index beyond the table"), 1);
}

// This case throws FatalError, whereas the short or out-of-range entries in the neighbouring tests
// log a line and make DemandLoad return false. Callers that handle the false result do not cover
// this one.
TEST_F(UberMeshFileTest, AnAnnouncedBoxTreeWithoutItsRootRecordIsFatal) {
    UberFileWriter writer;
    UberMeshSystem system = OneTriangleSystem("treeless");
    system.flags = 0;
    AddMeshSystem(writer, system);
    Save("treeless", writer.Build());
    Open("treeless");
    EXPECT_THROW((void)manager.DemandLoad(InternName("treeless")), FatalError);
}

// The mesh declares 40 sections without the data for them. The count is compared with what is left
// of the entry, so the load ends with one log line.
TEST_F(UberMeshFileTest, AShortMainStreamFailsTheEntry) {
    UberFileWriter writer;
    UberMeshSystem system = OneTriangleSystem("short");
    system.meshes[0].declaredSectionCount = 40;
    AddMeshSystem(writer, system);
    Save("short", writer.Build());
    Open("short");
    LogLines log;
    EXPECT_FALSE(manager.DemandLoad(InternName("short")));
    EXPECT_EQ(log.Count("section count beyond the entry"), 1);
}

// EndMapLoad releases the file's tables, and without them a new entry cannot be decoded. The
// answer is a plain false, not an exception, and systems loaded earlier stay because they no
// longer need the tables for their own existence.
TEST_F(UberMeshFileTest, ADemandLoadAfterTheTablesWereFreedReturnsFalse) {
    Save("map", Systems({"early", "late"}));
    Open("map");
    manager.BeginMapLoad();
    ASSERT_TRUE(manager.DemandLoad(InternName("early")));
    manager.EndMapLoad();
    EXPECT_FALSE(files[0]->AreTablesLoaded());
    EXPECT_FALSE(manager.DemandLoad(InternName("late")));
    EXPECT_NE(Held("early"), nullptr);
    // The next map load brings them back.
    manager.BeginMapLoad();
    EXPECT_TRUE(manager.DemandLoad(InternName("late")));
    manager.EndMapLoad();
}

// Code elsewhere may keep MeshSystem pointers, so a second read must refill the same object and
// not replace it. The address stays equal while the contents and combinedFile change to the second
// file. CreateMeshSystem runs between BeginEntry and EndEntry, which select the entry and let it
// go.
TEST_F(UberMeshFileTest, AnEntryReadAgainFromAnotherFileKeepsTheMeshSystemsPlace) {
    UberFileWriter first, second;
    UberMeshSystem b = OneTriangleSystem("shared");
    b.meshes[0].sections[0].vertices[0].position = {9, 9, 9};
    AddMeshSystem(first, OneTriangleSystem("shared"));
    AddMeshSystem(second, b);
    Save("first", first.Build());
    Save("second", second.Build());
    Open("first");
    ASSERT_TRUE(manager.DemandLoad(InternName("shared")));
    MeshSystem* held = Held("shared");
    ASSERT_NE(held, nullptr);
    UberMesh& other = Open("second");
    ASSERT_TRUE(other.BeginEntry(InternName("shared")));
    EXPECT_EQ(Factory().CreateMeshSystem(InternName("shared"), other), held);
    other.EndEntry();
    EXPECT_EQ(Held("shared"), held);
    EXPECT_EQ(held->combinedFile, &other);
    Vector3d p;
    ASSERT_TRUE(held->FindMeshByIndex(1)->GetSection(0)->GetPosition(0, p));
    EXPECT_FLOAT_EQ(p.x, 9.0f);
}

// Before the main file is loaded, a request yields an empty but valid system with loaded set to
// false, and callers may already hold its address. Creating the system later has to fill that same
// object. The flag starts as true so that the test sees it being written.
TEST_F(UberMeshFileTest, APlaceholderIsFilledInPlace) {
    Save("main", Systems({"barrel"}));
    // This is a reference to the vector's element, so adding another file to the list while it is
    // in use could leave it dangling.
    auto& main =
        files.emplace_back(std::make_unique<UberMesh>(InternName("main"), &manager, Root()));
    manager.SetMainFile(main.get());
    bool loaded = true;
    MeshSystem* placeholder = Factory().LocateMeshSystem(InternName("barrel"), loaded);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(placeholder->IsOk());
    EXPECT_TRUE(placeholder->meshes.empty());
    ASSERT_TRUE(main->Load(false));
    ASSERT_TRUE(main->BeginEntry(InternName("barrel")));
    EXPECT_EQ(Factory().CreateMeshSystem(InternName("barrel"), *main), placeholder);
    main->EndEntry();
    EXPECT_EQ(placeholder->meshes.size(), 1u);
    // Loaded now: a request reads an entry on demand.
    EXPECT_EQ(Factory().LocateMeshSystem(InternName("nothing"), loaded), nullptr);
}

// The folder and file on disk differ in case from the requested name, and the leading "./" is
// dropped, yet the file must be found. The refused names show that any step upwards counts:
// "../ubr/patch1" would come back into the root and is still turned down, as are a climb in the
// middle and an absolute path.
TEST_F(UberMeshFileTest, NamesStayUnderTheContentRoot) {
    std::filesystem::create_directories(Root() + "/Patch1");
    {
        std::ofstream out(Root() + "/Patch1/PATCH1.UBR", std::ios::binary);
        const auto bytes = Systems({"patched"});
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    UberMesh patch(InternName("./patch1/patch1"), &manager, Root());
    EXPECT_TRUE(patch.Load(false));
    for (const char* name : {"../ubr/patch1", "patch1/../../x", "/etc/passwd"}) {
        LogLines log;
        UberMesh refused(InternName(name), &manager, Root());
        EXPECT_FALSE(refused.Load(false)) << name;
        EXPECT_EQ(log.Count("refused combined mesh name"), 1) << name;
    }
}

}  // namespace
}  // namespace engine3d::test

namespace engine3d::test {
namespace {

// Adds nothing to the fixture; it gives the portal tests a suite name of their own.
class UberPortalTest : public UberMeshFileTest {};

// Loads a portal system stored inside a mesh entry and checks that its parts are linked. The
// region finds its mesh by the shared name "house", and the outside portal finds its frame item.
// The item's model is in no file here, and the load must succeed all the same.
TEST_F(UberPortalTest, APortalSystemComesOutOfACombinedFileWithItsItems) {
    UberFileWriter writer;
    UberMeshSystem house = OneTriangleSystem("house");
    house.meshes[0].name = "house";
    house.flags |= UberMeshSystem::kPortals | UberMeshSystem::kContours;
    // Contours are read after the portals, so finding z = 3 shows that the portal reader consumed
    // exactly its own bytes.
    house.contours = {{{1, 2, 3}}};
    PortalFile portals;
    portals.name = "house";
    PortalFileRegion hall;
    hall.id = 2;
    hall.name = "house";
    hall.hulls.push_back(BoxHull(2, hall.bounds));
    portals.regions.push_back(hall);
    portals.outsidePortals.push_back(SquarePortal(14, 2, 0));
    portals.outsidePortals[0].group = 4;
    PortalFileItem frame;
    frame.number = 4;
    frame.group = 14;
    frame.kind = 2;
    frame.meshSystem = "ancient_window_frame";
    portals.items.push_back(frame);
    portals.names = {"wood"};
    house.portals = portals;
    AddMeshSystem(writer, house);
    // Flagged without a copy: presence word 0, the system loads without one.
    UberMeshSystem shed = OneTriangleSystem("shed");
    shed.flags |= UberMeshSystem::kPortals;
    AddMeshSystem(writer, shed);
    Save("interiors", writer.Build());
    Open("interiors");

    ASSERT_TRUE(manager.DemandLoad(InternName("house")));
    MeshSystem* loaded = Held("house");
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->portalSystem, nullptr);
    PortalSystem& p = *loaded->portalSystem;
    ASSERT_NE(p.FindRegion(2), nullptr);
    EXPECT_EQ(p.FindRegion(2)->mesh, loaded->FindMesh(InternName("house")));
    EXPECT_EQ(p.LocateRegion({0.5f, 0.5f, 0.5f}), p.FindRegion(2));
    // The result is the item's position in the list, 0, and not its number, 4.
    EXPECT_EQ(p.outsidePortals.at(0).frameItem, 0);
    EXPECT_EQ(p.outsidePortals.at(0).regionB, 39);
    // What follows the portal system is still found.
    ASSERT_EQ(loaded->contours.size(), 1u);
    EXPECT_EQ(loaded->contours[0][0].z, 3.0f);

    ASSERT_TRUE(manager.DemandLoad(InternName("shed")));
    ASSERT_NE(Held("shed"), nullptr);
    EXPECT_EQ(Held("shed")->portalSystem, nullptr);
    // The flag is cleared along with the absent data, so code that tests MSF_PORTALS can rely on
    // portalSystem being set.
    EXPECT_EQ(Held("shed")->flags & msf::MSF_PORTALS, 0u);
}

// Only "house" is requested. Its item names "chair", a separate entry of the same file, so
// resolving the item has to bring that system in during or right after the first load, and the
// item must end with a usable pointer.
TEST_F(UberPortalTest, ADemandLoadedInteriorsItemsFindTheirModels) {
    UberFileWriter writer;
    UberMeshSystem house = OneTriangleSystem("house");
    house.meshes[0].name = "house";
    house.flags |= UberMeshSystem::kPortals;
    PortalFile portals;
    portals.name = "house";
    PortalFileRegion hall;
    hall.id = 2;
    hall.name = "house";
    hall.hulls.push_back(BoxHull(2, hall.bounds));
    portals.regions.push_back(hall);
    PortalFileItem chair;
    chair.number = 1;
    chair.group = 2;
    chair.meshSystem = "chair";
    portals.items.push_back(chair);
    portals.names = {"wood"};
    house.portals = portals;
    AddMeshSystem(writer, house);
    AddMeshSystem(writer, OneTriangleSystem("chair"));
    Save("furnished", writer.Build());
    Open("furnished");

    ASSERT_TRUE(manager.DemandLoad(InternName("house")));
    ASSERT_NE(Held("house"), nullptr);
    PortalSystem& p = *Held("house")->portalSystem;
    ASSERT_EQ(p.itemCount, 1);
    ASSERT_NE(p.items[0].meshSystem, nullptr);
    EXPECT_STREQ(p.items[0].meshSystem->name.c_str(), "chair");
}

}  // namespace
}  // namespace engine3d::test
