// Texture archives that are entries of a pack: the factory reads them through
// the engine's file services (the asset database) when no loose file of the
// name exists, and their textures load as a loose archive's do.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TextureTestSupport.h"
#include "core/files/DataBaseManager.h"
#include "game_engine/E3D_FileServices.h"
#include "game_engine/FlatFile.h"
#include "game_engine/textures/Texture.h"
#include "packwriter/PackWriter.h"

namespace engine3d::test {
namespace {

using fatwriter::FatEntry;
using Bytes = std::vector<uint8_t>;

class PackedFlatFileTest : public ::testing::Test {
protected:
    PackedFlatFileTest() {
        DataBaseManager::CreateInstance(fx.folder.Path());
        fx.factory =
            std::make_unique<TextureFactory>(*fx.render.core, fx.folder.Path(), nullptr, &files);
        fx.factory->SetLoadingMode(false);
    }
    ~PackedFlatFileTest() override {
        fx.factory.reset();
        DataBaseManager::DestroyInstance();
    }

    // A pack "name.pak" holding the archive (and its index when indexed is
    // not empty: the entries the index lists), opened in the asset database.
    void WritePack(const std::string& name, const std::string& archive,
                   const std::vector<FatEntry>& entries, bool raw,
                   const std::vector<size_t>& indexed = {}, size_t cut = 0) {
        std::vector<uint32_t> offsets;
        Bytes bytes = fatwriter::BuildFlatFile(entries, &offsets);
        bytes.resize(bytes.size() - cut);
        PackWriter pack(1);
        pack.SetRaw(raw);
        ASSERT_TRUE(pack.AddFile(archive, bytes));
        if (!indexed.empty()) {
            std::vector<FatEntry> listed;
            std::vector<uint32_t> listedOffsets;
            for (size_t i : indexed) {
                listed.push_back(entries[i]);
                listedOffsets.push_back(offsets[i]);
            }
            const std::string base = archive.substr(0, archive.size() - 4);
            ASSERT_TRUE(pack.AddFile(base + ".fdx", fatwriter::BuildIndex(listed, listedOffsets)));
        }
        ASSERT_TRUE(pack.Write(fx.folder.Join(name + ".pak")));
        ASSERT_TRUE(DataBaseManager::GetInstance().OpenPack(InternName(name.c_str())));
    }

    int WidthOf(const char* texture) {
        Texture* t = tf().LocateTexture(InternName(texture));
        return t->EnsureLoaded() ? t->width : 0;
    }
    TextureFactory& tf() { return *fx.factory; }

    TextureFactoryFixture fx;
    AssetFileServices files;
};

TEST_F(PackedFlatFileTest, ArchivesInPacksOpenAndTheirTexturesLoad) {
    const std::vector<FatEntry> entries{{"tile_a.dds", DdsChain(fmt::kDxt1, 64, 64)},
                                        {"tile_b.dds", DdsChain(fmt::kDxt1, 32, 32)}};
    struct Case {
        const char* label;
        bool raw;
        std::vector<size_t> indexed;  // empty: no index entry in the pack
        int widthB;                   // 0: tile_b is not found in the archive
    };
    const Case cases[] = {
        {"compressed, table", false, {}, 32},
        {"stored, table", true, {}, 32},
        // The index, when the pack holds one, is what lists the entries.
        {"compressed, index of tile_a only", false, {0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WritePack("ui_maps", "dds_ui_map01.fat", entries, c.raw, c.indexed);
        ASSERT_TRUE(tf().RegisterFlatFile(TextureFactory::kOverlayClass,
                                          InternName("dds_ui_map01.fat"), 0));
        FlatFile* file = tf().FindRegisteredFlatFile(InternName("dds_ui_map01.fat"));
        ASSERT_NE(file, nullptr);
        EXPECT_TRUE(file->IsHeld());
        EXPECT_TRUE(file->GetPath().empty()) << "no path: reads never go to the loader thread";
        EXPECT_EQ(WidthOf("tile_a"), 64);
        EXPECT_EQ(WidthOf("tile_b"), c.widthB);
        EXPECT_TRUE(tf().ReleaseFlatFile(*file));
        DataBaseManager::GetInstance().ClosePack(InternName("ui_maps"));
    }
}

// The loose road is kept: a loose archive of the name wins over the pack's,
// and a name that neither holds registers nothing.
TEST_F(PackedFlatFileTest, LooseArchivesComeFirstAndMissingOnesRegisterNothing) {
    WritePack("ui_maps", "dds_ui_map01.fat", {{"tile.dds", DdsChain(fmt::kDxt1, 64, 64)}}, false);
    fx.WriteArchive("dds_ui_map01.fat", {{"tile.dds", DdsChain(fmt::kDxt1, 16, 16)}}, false);
    ASSERT_TRUE(
        tf().RegisterFlatFile(TextureFactory::kOverlayClass, InternName("dds_ui_map01.fat"), 0));
    EXPECT_FALSE(tf().FindRegisteredFlatFile(InternName("dds_ui_map01.fat"))->IsHeld());
    EXPECT_EQ(WidthOf("tile"), 16);
    EXPECT_FALSE(
        tf().RegisterFlatFile(TextureFactory::kOverlayClass, InternName("dds_ui_map09.fat"), 1));
    EXPECT_EQ(tf().FindRegisteredFlatFile(InternName("dds_ui_map09.fat")), nullptr);
}

// A texture file of its own inside a pack is found through the file services
// when the content folder has none of the name; a loose file still comes first.
TEST_F(PackedFlatFileTest, ATextureFileInAPackLoadsWhenNoLooseFileHasTheName) {
    PackWriter pack(1);
    ASSERT_TRUE(pack.AddFile("packed_logo.dds", DdsChain(fmt::kDxt1, 64, 64)));
    ASSERT_TRUE(pack.AddFile("both_logo.dds", DdsChain(fmt::kDxt1, 64, 64)));
    ASSERT_TRUE(pack.Write(fx.folder.Join("ui_logos.pak")));
    ASSERT_TRUE(DataBaseManager::GetInstance().OpenPack(InternName("ui_logos")));
    fx.WriteFile("both_logo.dds", DdsChain(fmt::kDxt1, 16, 16));
    EXPECT_EQ(WidthOf("packed_logo"), 64);
    EXPECT_EQ(WidthOf("both_logo"), 16);
    EXPECT_EQ(WidthOf("absent_logo"), 0);
}

// An archive entry cut short keeps the entries that lie wholly inside it.
TEST_F(PackedFlatFileTest, AnArchiveCutShortKeepsItsWholeEntries) {
    const std::vector<FatEntry> entries{{"first.dds", DdsChain(fmt::kDxt1, 8, 8)},
                                        {"second.dds", DdsChain(fmt::kDxt1, 8, 8)}};
    WritePack("ui_maps", "dds_ui_map01.fat", entries, false, {}, 10);
    ASSERT_TRUE(
        tf().RegisterFlatFile(TextureFactory::kOverlayClass, InternName("dds_ui_map01.fat"), 0));
    EXPECT_EQ(tf().FindRegisteredFlatFile(InternName("dds_ui_map01.fat"))->GetEntries().size(), 1u);
    EXPECT_EQ(WidthOf("first"), 8);
    EXPECT_EQ(WidthOf("second"), 0);
}

// A held low-resolution archive whose textures all loaded at once gives its
// bytes back: nothing reads from it again.
TEST_F(PackedFlatFileTest, AHeldArchiveLoadedWholeIsClosed) {
    WritePack("ui_maps", "dds_ui_low.fat", {{"small.dds", DdsChain(fmt::kDxt1, 8, 8)}}, false);
    (void)tf().SetTextureFlatFile(InternName("dds_ui_low.fat"), 0x1, 0x1, true);
    ASSERT_FALSE(tf().GetLowResFlatFiles().empty());
    EXPECT_FALSE(tf().GetLowResFlatFiles().back()->IsOpen());
    EXPECT_NE(tf().FindTexture(InternName("small"))->lowCopy, nullptr);
}

}  // namespace
}  // namespace engine3d::test
