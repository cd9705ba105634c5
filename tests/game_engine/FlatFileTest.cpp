/*
 * Tests archives of named entries, first as single files and then as the texture factory registers
 * them. An archive's entries come from its own table or, where one exists, from a separate index
 * with the extension fdx. The factory keeps archives by class, in numbered patch and overlay
 * slots, and in a low-resolution list, and the later tests follow look-up, loading and release
 * through these places. Archives are written into the fixture's folder before they are opened or
 * registered.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "TextureTestSupport.h"
#include "core/ByteReader.h"
#include "core/files/FileMemory.h"
#include "game_engine/FlatFile.h"
#include "game_engine/textures/Texture.h"

namespace engine3d::test {
namespace {

using fatwriter::FatEntry;
using Bytes = std::vector<uint8_t>;

// The content is one byte repeated, so the bytes read back tell which entry they came from.
Bytes Tagged(uint8_t tag, size_t size = 32) {
    return Bytes(size, tag);
}

// Counts occurrences, not lines: two matches on one line count as 2. The search resumes one
// character further on, so matches may overlap.
int CountLines(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

class FlatFileTest : public ::testing::Test {
protected:
    TextureFactoryFixture fx;
    // Refers to the factory owned by fx, which must therefore stay declared before it.
    TextureFactory& tf = *fx.factory;

    // The result of opening is dropped on purpose, so that tests can inspect archives that open
    // only in part or not at all.
    std::unique_ptr<FlatFile> Open(const std::string& name) {
        auto file = std::make_unique<FlatFile>(InternName(name.c_str()), fx.folder.Join(name));
        (void)file->Open(FileMemory::kStreamed);
        return file;
    }
    // Gives empty bytes for an entry that is absent, unreadable or of size zero. Tests that need
    // to tell these apart call Find as well.
    Bytes Read(FlatFile& file, const char* entry) {
        const FlatFile::Entry* e = file.Find(InternName(entry));
        if (e == nullptr) {
            return {};
        }
        const uint8_t* data = file.ReadAt(e->offset, e->size);
        return data != nullptr ? Bytes(data, data + e->size) : Bytes{};
    }
};

TEST_F(FlatFileTest, TableAndIndexGiveTheSameEntries) {
    // Sizes 32, 7 and 0 cover an ordinary entry, an odd length and an empty one, which must still
    // be listed.
    const std::vector<FatEntry> entries{
        {"a.dds", Tagged(1)}, {"b.dds", Tagged(2, 7)}, {"c.dds", Tagged(3, 0)}};
    for (bool index : {false, true}) {
        fx.WriteArchive("t.fat", entries, index);
        auto file = Open("t.fat");
        ASSERT_EQ(file->GetEntries().size(), 3u) << index;
        EXPECT_EQ(Read(*file, "b.dds"), Tagged(2, 7));
        EXPECT_EQ(Read(*file, "A.DDS"), Tagged(1)) << "names without case";
        for (size_t i = 1; i < file->GetEntries().size(); ++i) {
            // This compares the pointers of the interned names, not their letters. The order thus
            // has nothing to do with the alphabet and can differ from run to run; just the
            // descending direction is fixed.
            EXPECT_GT(file->GetEntries()[i - 1].name.c_str(), file->GetEntries()[i].name.c_str())
                << "sorted by atom, high to low";
        }
        // The index must not outlive its pass, since a later open would prefer it. In the first
        // pass there is none, and remove then simply returns false.
        std::filesystem::remove(fx.folder.Join("t.fdx"));
    }
}

TEST_F(FlatFileTest, WithAnIndexTheEntriesComeFromIt) {
    std::vector<uint32_t> offsets;
    const Bytes archive =
        fatwriter::BuildFlatFile({{"a.dds", Tagged(1)}, {"b.dds", Tagged(2)}}, &offsets);
    fx.WriteFile("i.fat", archive);
    // The index lists one entry, "z.dds", at the data of "b.dds".
    fx.WriteFile("i.fdx", fatwriter::BuildIndex({{"z.dds", Tagged(0, 32)}}, {offsets[1]}));
    auto file = Open("i.fat");
    ASSERT_EQ(file->GetEntries().size(), 1u);
    // The name comes from the index and the bytes from the archive: z.dds reads as the 2s of
    // b.dds. The zeros given to BuildIndex do not turn up, and a.dds, listed in the archive's
    // table alone, is not found.
    EXPECT_EQ(Read(*file, "z.dds"), Tagged(2));
    EXPECT_EQ(file->Find(InternName("a.dds")), nullptr);
}

TEST_F(FlatFileTest, OpeningAgainListsOnlyWhatTheArchiveHoldsNow) {
    const std::vector<FatEntry> two{{"a.dds", Tagged(1)}, {"b.dds", Tagged(2)}};
    // A file on disk, rewritten with one entry before the second open.
    fx.WriteArchive("r.fat", two, false);
    auto file = Open("r.fat");
    ASSERT_EQ(file->GetEntries().size(), 2u);
    fx.WriteArchive("r.fat", {{"c.dds", Tagged(3)}}, false);
    // Open returns the number of entries and starts its list afresh, so the two old names do not
    // linger next to the new one.
    EXPECT_EQ(file->Open(FileMemory::kStreamed), 1u);
    EXPECT_EQ(file->Find(InternName("a.dds")), nullptr);
    EXPECT_EQ(Read(*file, "c.dds"), Tagged(3));
    // A held archive opened twice lists its entries once.
    std::vector<uint32_t> offsets;
    const Bytes archive = fatwriter::BuildFlatFile(two, &offsets);
    for (bool withIndex : {false, true}) {
        // This form takes the archive and its index as bytes in memory. Empty index bytes mean
        // that the archive's table is used.
        FlatFile held(InternName("held"), archive,
                      withIndex ? fatwriter::BuildIndex(two, offsets) : Bytes{});
        EXPECT_EQ(held.Open(FileMemory::kStreamed), 2u) << withIndex;
        EXPECT_EQ(held.Open(FileMemory::kStreamed), 2u) << withIndex;
        EXPECT_EQ(Read(held, "b.dds"), Tagged(2)) << withIndex;
    }
}

TEST_F(FlatFileTest, AnEntryOfNameLengthZeroKeepsTheNullName) {
    fx.WriteArchive("n.fat", {{"", Tagged(9, 4)}, {"x.dds", Tagged(1)}}, false);
    auto file = Open("n.fat");
    ASSERT_EQ(file->GetEntries().size(), 2u);
    // The entry with the empty name can be looked up as "null", and the entry behind it is still
    // read correctly.
    EXPECT_EQ(Read(*file, "null"), Tagged(9, 4));
    EXPECT_EQ(Read(*file, "x.dds"), Tagged(1));
}

TEST_F(FlatFileTest, BadTablesAndIndexesKeepOnlyTheirValidEntries) {
    std::vector<uint32_t> offsets;
    const std::vector<FatEntry> entries{
        {"a.dds", Tagged(1)}, {"b.dds", Tagged(2)}, {"c.dds", Tagged(3)}};
    const Bytes archive = fatwriter::BuildFlatFile(entries, &offsets);
    const Bytes index = fatwriter::BuildIndex(entries, offsets);
    // One damaged input, with the number of entries that must survive it. An empty index means
    // that no index file is written for the case.
    struct Case {
        const char* what;
        Bytes archive, index;
        size_t kept;
    };
    std::vector<Case> cases;
    // Table: cut inside the third entry's data; a count that lies.
    cases.push_back({"cut table", Bytes(archive.begin(), archive.end() - 5), {}, 2});
    Bytes lying = archive;
    // The count now claims far more entries than exist. Reading has to stop at the end of the
    // data, with the three real ones kept.
    lying[12] = 0xFF, lying[13] = 0xFF, lying[14] = 0xFF;
    cases.push_back({"lying table count", lying, {}, 3});
    Bytes longName = archive;
    // Entries in the table are read one after the other, so a bad first name leaves no way to find
    // the next entry and none is kept.
    longName[20] = 200;  // first name length 200
    cases.push_back({"name too long", longName, {}, 0});
    // Index: cut inside the last entry; an offset beyond the archive; a
    // count that lies.
    cases.push_back({"cut index", archive, Bytes(index.begin(), index.end() - 3), 2});
    Bytes outside = index;
    // The offset of a starts at byte 4 + 4 + 6 = 14 of the index. Just this entry is dropped:
    // unlike a bad name length, a bad offset does not hide where the next entry begins, so b and c
    // stay.
    outside[4 + 4 + 6] = 0xFF, outside[4 + 4 + 6 + 1] = 0xFF;  // entry a's offset
    cases.push_back({"offset outside", archive, outside, 2});
    Bytes lyingIndex = index;
    lyingIndex[0] = 0xFF, lyingIndex[1] = 0xFF;
    cases.push_back({"lying index count", archive, lyingIndex, 3});
    for (const Case& c : cases) {
        // An index left by an earlier case would be read in place of the table this case wants to
        // test.
        std::filesystem::remove(fx.folder.Join("bad.fdx"));
        fx.WriteFile("bad.fat", c.archive);
        if (!c.index.empty()) {
            fx.WriteFile("bad.fdx", c.index);
        }
        testing::internal::CaptureStdout();
        auto file = Open("bad.fat");
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(file->GetEntries().size(), c.kept) << c.what;
        // However many entries are damaged, a bad file logs a single message.
        EXPECT_EQ(CountLines(log, "FlatFile::Open"), 1) << c.what << ": " << log;
        for (const auto& entry : file->GetEntries()) {
            // What is kept must also be readable, so an entry with a bad range may not stay in the
            // list.
            EXPECT_NE(file->ReadAt(entry.offset, entry.size), nullptr) << c.what;
        }
    }
}

TEST_F(FlatFileTest, FullResolutionLookUpPrefersHighPatchSlots) {
    // The three archives hold the same texture under the same name, so the archive's name is what
    // shows which one won. Patch slots beat the class file, and slot 9 beats slot 0.
    const Bytes dds = DdsChain(fmt::kDxt1, 4, 4);
    fx.WriteArchive("cls.fat", {{"t.dds", dds}}, false);
    fx.WriteArchive("p0.fat", {{"t.dds", dds}}, true);
    fx.WriteArchive("p9.fat", {{"t.dds", dds}}, false);
    ASSERT_TRUE(tf.RegisterFlatFile(0x1, InternName("cls.fat"), 0));
    // The archive was registered under class 0x1, yet a look-up with class 2 finds it too.
    EXPECT_STREQ(tf.FindFlatFile(InternName("t.dds"), 2, false)->GetName().c_str(), "cls.fat");
    ASSERT_TRUE(tf.RegisterFlatFile(TextureFactory::kPatchClass, InternName("p0.fat"), 0));
    EXPECT_STREQ(tf.FindFlatFile(InternName("t.dds"), 0x1, false)->GetName().c_str(), "p0.fat");
    ASSERT_TRUE(tf.RegisterFlatFile(TextureFactory::kPatchClass, InternName("p9.fat"), 9));
    EXPECT_STREQ(tf.FindFlatFile(InternName("t.dds"), 0x1, false)->GetName().c_str(), "p9.fat");
    // A missing archive leaves its slot empty; unknown classes and indexes answer false.
    EXPECT_FALSE(tf.RegisterFlatFile(TextureFactory::kPatchClass, InternName("none.fat"), 9));
    // A false answer does not mean that nothing changed: the failed registration has removed
    // p9.fat from slot 9, so the look-up falls back to slot 0.
    EXPECT_STREQ(tf.FindFlatFile(InternName("t.dds"), 0x1, false)->GetName().c_str(), "p0.fat");
    EXPECT_FALSE(tf.RegisterFlatFile(0x2, InternName("cls.fat"), 0));
    EXPECT_FALSE(tf.RegisterFlatFile(TextureFactory::kPatchClass, InternName("p0.fat"), 20));
    EXPECT_FALSE(tf.RegisterFlatFile(TextureFactory::kOverlayClass, InternName("p0.fat"), -1));
    // Names that climb out of the content folder are not opened.
    EXPECT_FALSE(tf.RegisterFlatFile(0x4, InternName("../p0.fat"), 0));
    EXPECT_FALSE(tf.RegisterFlatFile(0x4, InternName("/etc/passwd"), 0));
}

TEST_F(FlatFileTest, MapClassRegistrationReplacesTheOldFile) {
    fx.WriteArchive("m1.fat", {{"one.dds", DdsChain(fmt::kDxt1, 32, 32)}}, false);
    fx.WriteArchive("m2.fat", {{"two.dds", DdsChain(fmt::kDxt1, 32, 32)}}, false);
    // SetTextureFlatFile answers false when the archive was taken on, the reverse of
    // RegisterFlatFile. In this test true appears where a name already registered is offered under
    // another class.
    EXPECT_FALSE(tf.SetTextureFlatFile(InternName("m1.fat"), 0x8000, 0, false));
    EXPECT_FALSE(tf.SetTextureFlatFile(InternName("m2.fat"), 0x8000, 0, false));
    ASSERT_EQ(tf.GetLowResFlatFiles().size(), 1u);
    EXPECT_STREQ(tf.GetLowResFlatFiles()[0]->GetName().c_str(), "m2.fat");
    EXPECT_NE(tf.FindTexture(InternName("one")), nullptr) << "its textures stay";
    // Registering the same name again leaves one entry in the list, not two.
    EXPECT_FALSE(tf.SetTextureFlatFile(InternName("m2.fat"), 0x8000, 0, false));
    EXPECT_EQ(tf.GetLowResFlatFiles().size(), 1u);
    // Another class under a registered name registers nothing.
    EXPECT_TRUE(tf.SetTextureFlatFile(InternName("m2.fat"), 0x1, 0, false));
    EXPECT_EQ(tf.GetLowResFlatFiles().size(), 1u);
}

TEST_F(FlatFileTest, LowResolutionRegistrationAndRelease) {
    fx.WriteArchive(
        "low.fat",
        {{"r1.dds", DdsChain(fmt::kDxt1, 64, 64)}, {"r2.dds", DdsChain(fmt::kDxt5, 128, 64)}},
        true);
    // The last argument asks for the textures to be loaded at once. With all of them in memory the
    // archive is closed, which later decides what its release does.
    EXPECT_FALSE(tf.SetTextureFlatFile(InternName("low.fat"), 0x4, 0x4, true));
    Texture* r1 = tf.FindTexture(InternName("r1"));
    ASSERT_NE(r1, nullptr);
    EXPECT_NE(r1->lowCopy, nullptr);
    // The stored copy is 64 wide, so the texture reports 2 * 64 = 128.
    EXPECT_EQ(r1->width, 128) << "the nominal size is twice the low copy";
    EXPECT_NE(r1->flags & texflag::kMayLoadFull, 0u);
    EXPECT_EQ(r1->flags & texflag::kListedLowRes, 0u);
    EXPECT_EQ(tf.memoryInUse, 0) << "copies loaded at registration are not counted";
    EXPECT_FALSE(tf.GetLowResFlatFiles()[0]->IsOpen()) << "all loaded: closed";
    // The duplicate warning when a second file lists a loaded texture.
    fx.WriteArchive("dup.fat", {{"r1.dds", DdsChain(fmt::kDxt1, 64, 64)}}, false);
    testing::internal::CaptureStdout();
    tf.SetTextureFlatFile(InternName("dup.fat"), 0x4, 0, true);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("is duplicated in FlatFile: dup.fat"),
              std::string::npos);
    // A file closed at registration releases nothing; an open one its textures.
    EXPECT_TRUE(tf.ReleaseTextureFlatFile(InternName("dup.fat")));
    EXPECT_NE(tf.FindTexture(InternName("r1")), nullptr);
    EXPECT_FALSE(tf.ReleaseTextureFlatFile(InternName("dup.fat")));
    fx.WriteArchive("lazy.fat", {{"r3.dds", DdsChain(fmt::kDxt1, 64, 64)}}, false);
    // With false as the last argument the textures are listed but not loaded, and the archive
    // stays open. Its release then takes r3 away as well.
    tf.SetTextureFlatFile(InternName("lazy.fat"), 0x4, 0, false);
    ASSERT_NE(tf.FindTexture(InternName("r3")), nullptr);
    EXPECT_TRUE(tf.ReleaseTextureFlatFile(InternName("lazy.fat")));
    EXPECT_EQ(tf.FindTexture(InternName("r3")), nullptr);
}

TEST_F(FlatFileTest, TexturesOfANamedFileLoadBySizeClassAndUnloadTogether) {
    fx.WriteArchive("set.fat",
                    {{"a.dds", DdsChain(fmt::kDxt1, 64, 64)},
                     {"b.dds", DdsChain(fmt::kDxt1, 32, 32)},
                     {"c.dds", DdsChain(fmt::kDxt5, 64, 64)}},
                    false);
    ASSERT_TRUE(tf.RegisterFlatFile(0x1, InternName("set.fat"), 0));
    ASSERT_NE(tf.FindRegisteredFlatFile(InternName("set.fat")), nullptr);
    EXPECT_EQ(tf.FindRegisteredFlatFile(InternName("none.fat")), nullptr);
    // The result is the number of textures loaded. Class 5 picks a.dds and class 15 picks c.dds,
    // equal in size but different in format; b.dds, at 32 x 32, fits neither and must stay unknown
    // to the factory.
    const struct {
        TextureKind sizeClass;
        const char* file;
        int32_t loaded;
    } cases[] = {
        {5, "set.fat", 1},   // DXT1 64 x 64: a
        {15, "set.fat", 1},  // DXT5 64 x 64: c
        {9, "set.fat", 0},   // no 1024 x 512 entry
        {5, "none.fat", 0},  // no such file
        {0, "set.fat", 0},   // no class
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tf.LoadSizeClass(c.sizeClass, InternName(c.file)), c.loaded) << c.sizeClass;
    }
    ASSERT_NE(tf.FindTexture(InternName("a")), nullptr);
    EXPECT_NE(tf.FindTexture(InternName("a"))->fullCopy, nullptr);
    EXPECT_EQ(tf.FindTexture(InternName("b")), nullptr) << "another size class";
    // Unloading forgets the listed textures and keeps the file.
    EXPECT_TRUE(tf.UnloadFlatFileTextures(InternName("set.fat")));
    EXPECT_EQ(tf.FindTexture(InternName("a")), nullptr);
    EXPECT_EQ(tf.FindTexture(InternName("c")), nullptr);
    EXPECT_NE(tf.FindRegisteredFlatFile(InternName("set.fat")), nullptr);
    EXPECT_FALSE(tf.UnloadFlatFileTextures(InternName("none.fat")));
}

// Covers the four places an archive can be held: a class, a patch slot, an overlay slot and the
// low-resolution list. ReleaseFlatFile is given just the file and has to find the place itself.
TEST_F(FlatFileTest, AFlatFileIsReleasedFromWhereverItIsRegistered) {
    const Bytes dds = DdsChain(fmt::kDxt1, 32, 32);
    fx.WriteArchive("full.fat", {{"f.dds", dds}}, false);
    fx.WriteArchive("patch.fat", {{"p.dds", dds}}, false);
    fx.WriteArchive("over.fat", {{"o.dds", dds}}, false);
    fx.WriteArchive("low.fat", {{"l.dds", dds}}, false);
    ASSERT_TRUE(tf.RegisterFlatFile(0x4, InternName("full.fat"), 0));
    ASSERT_TRUE(tf.RegisterFlatFile(TextureFactory::kPatchClass, InternName("patch.fat"), 3));
    ASSERT_TRUE(tf.RegisterFlatFile(TextureFactory::kOverlayClass, InternName("over.fat"), 2));
    // False means success here, unlike the three registrations above.
    ASSERT_FALSE(tf.SetTextureFlatFile(InternName("low.fat"), 0x4, 0, false));
    ASSERT_NE(tf.FindTexture(InternName("l")), nullptr);
    for (const char* name : {"full.fat", "patch.fat", "over.fat", "low.fat"}) {
        FlatFile* file = tf.FindRegisteredFlatFile(InternName(name));
        ASSERT_NE(file, nullptr) << name;
        EXPECT_TRUE(tf.ReleaseFlatFile(*file)) << name;
        EXPECT_EQ(tf.FindRegisteredFlatFile(InternName(name)), nullptr) << name;
    }
    EXPECT_TRUE(tf.GetLowResFlatFiles().empty());
    EXPECT_EQ(tf.FindTexture(InternName("l")), nullptr) << "the listed texture goes with it";
    // This object has a known name and path but was never registered, so the factory must refuse
    // it.
    FlatFile stranger(InternName("full.fat"), fx.folder.Join("full.fat"));
    EXPECT_FALSE(tf.ReleaseFlatFile(stranger)) << "not the factory's";
}

}  // namespace
}  // namespace engine3d::test
