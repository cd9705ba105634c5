/*
 * Loads mesh system files through the factory and checks what they leave in a MeshSystem: sections
 * with their vertices, bounds, flags, level slots, skeletons and optional chunks. A test usually
 * describes a MeshFile, stores it with Write, adds side records with Record, calls Serve and then
 * looks the system up by name. The factory keeps one entry per name, so a second lookup returns
 * the same system without reading the file again. Loading can end in three ways: a system, a null
 * that may come with a log line, or a fatal error, which arrives here as a thrown
 * test::FatalError.
 */
#include "game_engine/mesh/MeshSystem.h"

#include <gtest/gtest.h>

#include "MeshSystemTestSupport.h"
#include "game_engine/mesh/MeshSystemAABB.h"
#include "game_engine/resources/Skeleton.h"

namespace engine3d {
namespace {

class MeshSystemTest : public ::testing::Test, public test::MeshSystemFixture {
protected:
    // Takes the first mesh in the map without checking that there is one, so use it only on
    // systems that loaded a mesh. The section may still be null.
    MeshSection* FirstSection(MeshSystem& system) {
        Mesh* mesh = system.meshes.begin()->second.get();
        return mesh->GetSection(0);
    }
    // Counts lines containing the text, not occurrences within a line. Where older output could
    // interfere, the tests call EngineLogLines() once beforehand and ignore its result.
    int CountLines(const std::string& text) {
        int n = 0;
        for (const std::string& line : EngineLogLines()) {
            n += line.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }
};

TEST_F(MeshSystemTest, VersionTwoLoadsSectionsWithTheirVertices) {
    Write("crate", OneSection("crate"));
    Serve();
    MeshSystem* crate = Factory().LocateMeshSystem("crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_TRUE(crate->IsOk());
    ASSERT_EQ(crate->meshes.size(), 1u);
    MeshSection* section = FirstSection(*crate);
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->vertexFormat, 1);
    EXPECT_EQ(section->vertexCount, 3);
    EXPECT_EQ(section->vertexStride, 24);
    // Three vertices of 24 bytes each.
    EXPECT_EQ(section->vertexBytes, 72);
    EXPECT_EQ(section->indexCount, 3);
    EXPECT_EQ(section->meshKind, 14);
    EXPECT_TRUE(section->IsVisible());
    Vector3d p;
    // Vertex 2 is read back from the pool, which shows that the positions were stored and not just
    // counted.
    ASSERT_TRUE(section->GetPosition(2, p));
    EXPECT_EQ(p.x, 2.0f);
    EXPECT_EQ(p.z, 2.0f);
}

TEST_F(MeshSystemTest, EveryVertexFormatReadsItsFields) {
    // The columns are format, floats per vertex and expected stride. Formats 2, 3, 4 and 6 are
    // four bytes a float, such as 8 * 4 = 32; formats 5 and 14 come out 8 bytes longer, as in 10 *
    // 4 + 8 = 48. A stride of 0 marks the format that has no vertex pool.
    const struct {
        uint32_t format;
        int floats;
        int32_t stride;
    } cases[] = {{2, 8, 32},  {3, 5, 20},  {4, 3, 12}, {5, 10, 48},
                 {6, 10, 40}, {14, 8, 40}, {8, 3, 0}};
    for (const auto& c : cases) {
        const std::string name = "format" + std::to_string(c.format);
        MeshFile f = OneSection(name, 4);
        MeshFileSection& s = f.meshes[0].sections[0];
        s.vertexFormat = c.format;
        // The vertices from OneSection are laid out for another format, so the payload is started
        // afresh.
        s.vertices = MeshChunkPayload();
        for (int v = 0; v < 3; ++v) {
            std::vector<float> fields(size_t(c.floats), 0.5f);
            // Each vertex gets its own x, so reading vertex 2 back as 12 shows that the reader
            // stepped by the right number of bytes.
            fields[0] = float(v) + 10;
            fields[1] = 20;
            AppendVertex(s.vertices, c.format, fields, 1, 2, 0.25f);
        }
        Write(name, f);
    }
    Serve();
    for (const auto& c : cases) {
        const std::string name = "format" + std::to_string(c.format);
        MeshSystem* system = Factory().LocateMeshSystem(name.c_str());
        ASSERT_NE(system, nullptr) << name;
        MeshSection* section = FirstSection(*system);
        ASSERT_NE(section, nullptr) << name;
        EXPECT_EQ(section->vertexStride, c.stride) << name;
        Vector3d p;
        if (c.stride == 0) {
            // A format without a pool loads as an empty section.
            EXPECT_FALSE(section->HasVertexPool());
            EXPECT_EQ(section->vertexCount, 0);
            EXPECT_FALSE(section->GetPosition(0, p));
            continue;
        }
        EXPECT_EQ(section->vertexCount, 3) << name;
        EXPECT_EQ(section->vertexBytes, 3 * c.stride) << name;
        ASSERT_TRUE(section->GetPosition(2, p)) << name;
        EXPECT_EQ(p.x, 12.0f) << name;
        EXPECT_EQ(p.y, 20.0f) << name;
    }
}

// Format 7 stops the load, unlike format 8 in the test above, which merely leaves the section
// empty. The error names the mesh, "odd_mesh", and not the file.
TEST_F(MeshSystemTest, RefusedVertexFormatsAreFatal) {
    MeshFile f = OneSection("odd");
    f.meshes[0].sections[0].vertexFormat = 7;
    Write("odd", f);
    Serve();
    try {
        Factory().LocateMeshSystem("odd");
        // Reached only if the lookup returns normally; a lookup that gave null without throwing
        // would otherwise pass unnoticed.
        FAIL() << "no fatal error";
    } catch (const test::FatalError& e) {
        EXPECT_STREQ(e.what(), "Failed to load mesh section for root object: odd_mesh\n");
    }
}

// Versions 1.0, 1.2 and 2.1 give null and one log line each, not a fatal error, so the loop can go
// on to the next file.
TEST_F(MeshSystemTest, OtherVersionsAreRefusedByTheFileName) {
    const struct {
        uint8_t major, minor;
        const char* name;
    } refused[] = {{1, 0, "old10"}, {1, 2, "old12"}, {2, 1, "new21"}};
    for (const auto& r : refused) {
        MeshFile f = OneSection(r.name);
        f.major = r.major;
        f.minor = r.minor;
        Write(r.name, f);
    }
    // Looked up under its alias "shown". The log line must carry the name of the file that was
    // opened, target.msh.
    MeshFile aliased = OneSection("target");
    aliased.minor = 1;
    Write("target", aliased);
    Content("addendum.lst", AssetBytesOf("alias shown target\n"));
    Serve();
    ASSERT_TRUE(addenda.LoadAddendumFile());
    // Empties the log, so that each count below starts from the lookups and not from the setup.
    EngineLogLines();
    for (const auto& r : refused) {
        EXPECT_EQ(Factory().LocateMeshSystem(r.name), nullptr) << r.name;
        const std::string line =
            std::string("MeshSystem::Load: MeshSystem: ") + r.name + ".msh is the wrong version!";
        EXPECT_EQ(CountLines(line), 1) << line;
    }
    EXPECT_EQ(Factory().LocateMeshSystem("shown"), nullptr);
    EXPECT_EQ(CountLines("MeshSystem::Load: MeshSystem: target.msh is the wrong version!"), 1);
}

// Version 1.1 is accepted, but its meshes come out without sections even though the file describes
// one. A file with no meshes at all is also a valid system and is only warned about.
TEST_F(MeshSystemTest, VersionOneOneHasNoSectionsAndZeroMeshesStillLoad) {
    MeshFile old = OneSection("old11");
    old.major = 1;
    old.minor = 1;
    Write("old11", old);
    MeshFile empty;
    empty.name = "nothing";
    Write("nothing", empty);
    Serve();
    MeshSystem* loaded = Factory().LocateMeshSystem("old11");
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->meshes.size(), 1u);
    EXPECT_TRUE(loaded->meshes.begin()->second->sections.empty());

    EngineLogLines();
    MeshSystem* nothing = Factory().LocateMeshSystem("nothing");
    ASSERT_NE(nothing, nullptr);
    EXPECT_EQ(CountLines("MeshSystem::Load: WARNING: Null Mesh System (nothing), but we are going "
                         "to load it anyway!"),
              1);
}

TEST_F(MeshSystemTest, MapNamesAreRecentred) {
    // What counts is "map" or "lava" in lower case at the start, followed directly by two digits;
    // anything may come after. "map1x" has one digit, "maps01" and "lavaa1" have a letter in the
    // way, and "Map05" has a capital.
    const struct {
        const char* name;
        bool recentred;
    } cases[] = {{"map01", true},   {"map01_east", true}, {"lava12", true}, {"map1x", false},
                 {"maps01", false}, {"Map05", false},     {"lavaa1", false}};
    for (const auto& c : cases) {
        MeshFile f = OneSection(c.name);
        f.bounds = {100, 200, 0, 110, 230, 5};
        Write(c.name, f);
    }
    Serve();
    for (const auto& c : cases) {
        MeshSystem* s = Factory().LocateMeshSystem(c.name);
        ASSERT_NE(s, nullptr) << c.name;
        EXPECT_EQ((s->flags & msf::MSF_RECENTRED) != 0, c.recentred) << c.name;
        if (c.recentred) {
            // The lower corner of the bounds becomes the origin and is taken off in x and y: the
            // upper y of 230 becomes 230 - 200 = 30.
            EXPECT_EQ(s->originX, 100.0f);
            EXPECT_EQ(s->bounds.max[1], 30.0f);
            Vector3d p;
            ASSERT_TRUE(FirstSection(*s)->GetPosition(1, p));
            // The vertices are moved along with the bounds. Vertex 1 was stored at (1, 1) and ends
            // at (-99, -199); moving only one of the two would tear the mesh away from its box.
            EXPECT_EQ(p.x, 1.0f - 100.0f);
            EXPECT_EQ(p.y, 1.0f - 200.0f);
        } else {
            EXPECT_EQ(s->bounds.max[1], 230.0f) << c.name;
        }
    }
}

TEST_F(MeshSystemTest, TextureSetNumbersLoadAsSetTwo) {
    MeshFile f = OneSection("rocks");
    // Copied before the first material is set, so the two sections differ only in the material and
    // index given below.
    MeshFileSection second = f.meshes[0].sections[0];
    f.meshes[0].sections[0].material = "rock_ul07_ul11";
    second.material = "rock_ul7";
    second.sectionIndex = 1;
    f.meshes[0].sections.push_back(second);
    Write("rocks", f);
    Serve();
    MeshSystem* s = Factory().LocateMeshSystem("rocks");
    ASSERT_NE(s, nullptr);
    Mesh* mesh = s->meshes.begin()->second.get();
    // Each "_ul" followed by two digits turns into "_ul02", whatever the number was and however
    // often it occurs. A single digit, as in "rock_ul7", leaves the name alone.
    EXPECT_STREQ(mesh->GetSection(0)->materialName.c_str(), "rock_ul02_ul02");
    EXPECT_STREQ(mesh->GetSection(1)->materialName.c_str(), "rock_ul7");
}

// Kind 14 is the base mesh and goes to slot 0, and kind 1003 goes to slot 3. Two meshes claim slot
// 3, which holds one, so four meshes fill two slots.
TEST_F(MeshSystemTest, LevelOfDetailSlotsKeepTheFirstMeshOfEachKind) {
    MeshFile f;
    f.name = "tower";
    for (const auto& [name, kind] : std::vector<std::pair<std::string, uint32_t>>{
             {"a_base", 14}, {"b_lod3", 1003}, {"c_lod3", 1003}, {"d_lod9", 1009}}) {
        MeshFileMesh m;
        m.name = name;
        m.kind = kind;
        f.meshes.push_back(m);
    }
    Write("tower", f);
    // The slots depend on a curve record under the system's own name.
    Record("lodcurve", "tower", "lod_begin tower\nlod_curve 10 20\n");
    Serve();
    MeshSystem* s = Factory().LocateMeshSystem("tower");
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->lodCurve, nullptr);
    EXPECT_EQ(s->lodMeshes[0], s->FindMesh("a_base"));
    ASSERT_NE(s->lodMeshes[3], nullptr);
    EXPECT_EQ(s->lodMeshes[3]->kind, 1003);
    int filled = 0;
    for (Mesh* m : s->lodMeshes) {
        filled += m != nullptr ? 1 : 0;
    }
    EXPECT_EQ(filled, 2);  // kind 1009 has no slot
}

TEST_F(MeshSystemTest, SmallObjectsByDiagonalAndName) {
    const struct {
        const char* name;
        bool small;
    } cases[] = {{"crate", true}, {"vrtree_02", false}, {"rock_crp", false}};
    for (const auto& c : cases) {
        MeshFile f = OneSection(c.name);
        // 144 + 256 + 441 = 841, which is 29 squared. All three files share this size, so the two
        // that are not small are ruled out by their names.
        f.bounds = {0, 0, 0, 12, 16, 21};  // a diagonal of 29
        Write(c.name, f);
    }
    MeshFile big = OneSection("hangar");
    // 900 + 1 + 1 gives a diagonal just over 30, which is too long to be small.
    big.bounds = {0, 0, 0, 30, 1, 1};
    Write("hangar", big);
    Serve();
    for (const auto& c : cases) {
        MeshSystem* s = Factory().LocateMeshSystem(c.name);
        ASSERT_NE(s, nullptr) << c.name;
        EXPECT_EQ((s->flags & msf::MSF_SMALL) != 0, c.small) << c.name;
    }
    EXPECT_EQ(Factory().LocateMeshSystem("hangar")->flags & msf::MSF_SMALL, 0u);
}

TEST_F(MeshSystemTest, SkeletonsLoadWithTheMeshSystem) {
    MeshFile f = OneSection("soldier");
    // Added to the flags and not assigned: OneSection already announces the bounds there, and a
    // system without bounds or a box tree is a fatal error.
    f.flags |= MeshFile::kSkeletons;
    MeshFileSkeleton body;
    body.name = "body";
    // The number is the index of the parent bone, with -1 for the root. "ef_glow" is the bone that
    // earns the system its MSF_EFFECT_BONES flag.
    body.bones = {{"root", -1}, {"ef_glow", 0}};
    body.skins = {{"soldier_mesh", 3}};
    f.skeletons = {body};
    Write("soldier", f);
    Serve();
    MeshSystem* s = Factory().LocateMeshSystem("soldier");
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->skeletons.size(), 1u);
    Skeleton& k = *s->skeletons.begin()->second;
    EXPECT_EQ(k.boneCount, 2);
    EXPECT_NE(s->flags & msf::MSF_EFFECT_BONES, 0u);
    // The skin refers to its mesh by name, and loading resolves that to the mesh object itself.
    EXPECT_EQ(k.GetFirstSkinMesh(), s->FindMesh("soldier_mesh"));
}

TEST_F(MeshSystemTest, AnOverlongSkeletonKeepsWhatWasReadAndOthersStayUsable) {
    Write("first", OneSection("first"));
    MeshFile f = OneSection("greedy");
    f.flags |= MeshFile::kSkeletons;
    MeshFileSkeleton body;
    body.name = "body";
    // Fifty million bones are announced but only two follow, so the count cannot be used as it
    // stands to size the array or to go on reading.
    body.declaredBoneCount = 50000000;
    body.bones = {{"root", -1}, {"arm", 0}};
    f.skeletons = {body};
    Write("greedy", f);
    Serve();
    test::LogLines log;
    MeshSystem* first = Factory().LocateMeshSystem("first");
    ASSERT_NE(first, nullptr);
    MeshSystem* greedy = Factory().LocateMeshSystem("greedy");
    ASSERT_NE(greedy, nullptr);
    EXPECT_EQ(log.Count("bones do not fit"), 1);
    ASSERT_EQ(greedy->skeletons.size(), 1u);
    const Skeleton& k = *greedy->skeletons.begin()->second;
    // Only an upper limit, since how many of the two bones are kept is left open; the next check
    // needs at least the first.
    EXPECT_LE(k.bones.size(), 2u);
    EXPECT_STREQ(k.bones[0].name.c_str(), "root");
    EXPECT_EQ(Factory().LocateMeshSystem("first"), first);
    EXPECT_NE(FirstSection(*first), nullptr);
}

TEST_F(MeshSystemTest, FactoryRemembersFailuresAndNull) {
    Serve();
    bool loaded = false;
    EXPECT_EQ(Factory().LocateMeshSystem("ghost", loaded), nullptr);
    // The flag says that this call tried to load the file, not that it worked. The second lookup
    // finds the remembered failure, reports false and leaves the load count at 1.
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(Factory().Contains("ghost"));
    EXPECT_EQ(Factory().LocateMeshSystem("ghost", loaded), nullptr);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(Factory().GetFileLoads(), 1);

    // The name "null" is answered straight away: no file is tried and no entry is made.
    EXPECT_EQ(Factory().LocateMeshSystem("null", loaded), nullptr);
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(Factory().Contains("null"));
    EXPECT_EQ(Factory().GetFileLoads(), 1);

    // The result tells whether there was an entry to remove. The remembered failure of "ghost"
    // counts as one, and once it is gone the name is no longer known.
    EXPECT_FALSE(Factory().ReleaseMeshSystemByName("never"));
    EXPECT_TRUE(Factory().ReleaseMeshSystemByName("ghost"));
    EXPECT_FALSE(Factory().Contains("ghost"));
}

TEST_F(MeshSystemTest, FatalErrorsLeaveTheOtherMeshSystems) {
    Write("good", OneSection("good"));
    MeshFile noMesh = OneSection("broken");
    // Two meshes are announced and one is written, so reading the second one fails.
    noMesh.declaredMeshCount = 2;
    Write("broken", noMesh);
    MeshFile noBox = OneSection("boxless");
    // Clears the flag that announces the bounds, which leaves this system with neither bounds nor
    // a box tree.
    noBox.flags = 0;
    Write("boxless", noBox);
    Serve();
    MeshSystem* good = Factory().LocateMeshSystem("good");
    ASSERT_NE(good, nullptr);
    try {
        Factory().LocateMeshSystem("broken");
        FAIL() << "no fatal error";
    } catch (const test::FatalError& e) {
        EXPECT_STREQ(e.what(), "Failed to load mesh data from file broken.msh");
    }
    try {
        Factory().LocateMeshSystem("boxless");
        FAIL() << "no fatal error";
    } catch (const test::FatalError& e) {
        EXPECT_STREQ(e.what(), "ERROR: MeshSystem boxless missing ABB!|");
    }
    // A fatal error leaves no entry behind, whereas a file that is simply not found is remembered
    // as a failure.
    EXPECT_FALSE(Factory().Contains("broken"));
    EXPECT_EQ(Factory().LocateMeshSystem("good"), good);
}

// A file that announces a box tree loads it from its "mesh_bsp" chunk; one
// whose chunk names another mesh system has no tree, which is fatal.
TEST_F(MeshSystemTest, AnnouncedBoxTreeIsReadFromItsChunk) {
    const std::vector<MeshBspTriangle> triangles{{1, 0, 0, 1, 2}};
    MeshBspNode leaf;
    leaf.leaf = true;
    leaf.box[3] = leaf.box[4] = leaf.box[5] = 3;
    leaf.triangles = {0};
    MeshFile treed = OneSection("treed");
    // With the bounds flag off, the box tree is the only thing left that can meet the need for a
    // box.
    treed.flags = 0;
    treed.boxTree = MeshChunkWriter::MeshBspPayload("treed", triangles, {leaf});
    Write("treed", treed);
    MeshFile stranger = OneSection("stranger");
    stranger.flags = 0;
    // The chunk carries the name "treed", so the tree is not taken for this system and the load
    // ends as if there were no box at all.
    stranger.boxTree = MeshChunkWriter::MeshBspPayload("treed", triangles, {leaf});
    Write("stranger", stranger);
    Serve();

    MeshSystem* system = Factory().LocateMeshSystem("treed");
    ASSERT_NE(system, nullptr);
    EXPECT_NE(system->aabb, nullptr);
    try {
        Factory().LocateMeshSystem("stranger");
        FAIL() << "no fatal error";
    } catch (const test::FatalError& e) {
        EXPECT_STREQ(e.what(), "ERROR: MeshSystem stranger missing ABB!|");
    }
    EXPECT_EQ(Factory().LocateMeshSystem("treed"), system);
}

TEST_F(MeshSystemTest, OptionalChunksFollowTheirFlags) {
    MeshFile f = OneSection("bunker");
    // kPortals is announced without any portal data being given, to see how a chunk that is not
    // there is taken.
    f.flags |= MeshFile::kContours | MeshFile::kUserData | MeshFile::kPortals;
    f.contours = {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{5, 5, 5}}};
    f.userData = {7, 8, 9};
    Write("bunker", f);
    MeshFile quiet = OneSection("shed");
    quiet.contours = {{{0, 0, 0}}};
    quiet.writeEveryChunk = true;  // chunks present, flags not set
    Write("shed", quiet);
    Serve();
    MeshSystem* bunker = Factory().LocateMeshSystem("bunker");
    ASSERT_NE(bunker, nullptr);
    ASSERT_EQ(bunker->contours.size(), 2u);
    EXPECT_EQ(bunker->contours[0].size(), 3u);
    EXPECT_EQ(bunker->contours[1][0].z, 5.0f);
    EXPECT_EQ(bunker->userData, (std::vector<uint8_t>{7, 8, 9}));
    // Without its portal_system chunk the flag is cleared and the rest loads.
    EXPECT_EQ(bunker->flags & msf::MSF_PORTALS, 0u);
    EXPECT_NE(FirstSection(*bunker), nullptr);

    MeshSystem* shed = Factory().LocateMeshSystem("shed");
    ASSERT_NE(shed, nullptr);
    // The flags decide, not the contents of the file: a contour chunk that is present but not
    // announced is ignored.
    EXPECT_TRUE(shed->contours.empty());
    EXPECT_NE(FirstSection(*shed), nullptr);
}

TEST_F(MeshSystemTest, AnAnimationPackageOfTheNameMarksItAnimated) {
    Write("walker", OneSection("walker"));
    Write("statue", OneSection("statue"));
    // The package is tied to the mesh system by name alone; nothing in the mesh file refers to it.
    // "statue" has the same kind of file and no record, so it stays unanimated.
    Record("apackage", "walker", "ap_begin walker\nap_add walk walk false 0 loop\nap_end\n");
    Serve();
    EXPECT_NE(Factory().LocateMeshSystem("walker")->flags & msf::MSF_ANIMATED, 0u);
    EXPECT_EQ(Factory().LocateMeshSystem("statue")->flags & msf::MSF_ANIMATED, 0u);
    // Without a curve record there is no curve and no level slots.
    EXPECT_EQ(Factory().LocateMeshSystem("statue")->lodCurve, nullptr);
}

TEST_F(MeshSystemTest, UnsafeNamesAreRefusedOnce) {
    Serve();
    test::LogLines log;
    // The name would lead out of the directory through "../". The lookup answers null and logs the
    // refusal a single time.
    EXPECT_EQ(Factory().LocateMeshSystem("../escape"), nullptr);
    EXPECT_EQ(log.Count("refused mesh system file name"), 1);
}

}  // namespace
}  // namespace engine3d
