/*
 * Checks how ap_ script words build animation packages, and how an option turns an aim direction
 * into a reference pose cell. ap_begin opens a package, ap_add files an option in it under its
 * second word, and ap_audio_callback later finds an option by its animation name. LocatePackage
 * then gives the package, whose options are read directly. Options for certain aiming animations
 * also carry a pose read from a .ref file, which RefFile builds for the tests.
 */
#include "game_engine/resources/AnimationPackageFactory.h"

#include <gtest/gtest.h>

#include "EngineScriptFixture.h"
#include "meshchunkwriter/MeshChunkWriter.h"

namespace engine3d {
namespace {

class AnimationPackageFactoryTest : public ::testing::Test, public test::EngineScriptFixture {
protected:
    AnimationPackageFactory factory;
};

TEST_F(AnimationPackageFactoryTest, AddFilesOptionsWithModeFlagsAndReferenceNames) {
    Record("apackage", "soldier",
           "ap_begin soldier\n"
           "ap_add walk_fwd walk true 0 Loop\n"
           "ap_add jump jump false 0 play_once 0.5\n"
           "ap_add odd odd false 0 sideways\n"
           "ap_end\n");
    AnimationPackage* package = factory.LocatePackage("soldier", false);
    ASSERT_NE(package, nullptr);
    const AnimationOption* walk = package->Find("walk");
    ASSERT_NE(walk, nullptr);
    // The word true gives kReferenceSet and "Loop" gives kLoop.
    EXPECT_EQ(walk->flags, uint32_t(AnimationOption::kReferenceSet | AnimationOption::kLoop));
    EXPECT_EQ(walk->animation, StringRef("walk_fwd"));
    EXPECT_EQ(walk->audioKind, AnimationOption::kNoAudio);
    // Reference names are the animation's name plus a two-digit index, built from walk_fwd and not
    // from the option name walk.
    EXPECT_STREQ(walk->referenceNames[0].c_str(), "walk_fwd_ref00");
    EXPECT_STREQ(walk->referenceNames[8].c_str(), "walk_fwd_ref08");

    const AnimationOption* jump = package->Find("jump");
    ASSERT_NE(jump, nullptr);
    // The trailing 0.5 on the jump line is what adds kTimed and fills eventFraction; the walk line
    // has no such word and no such flag.
    EXPECT_EQ(jump->flags, uint32_t(AnimationOption::kPlayOnce | AnimationOption::kTimed));
    EXPECT_FLOAT_EQ(jump->eventFraction, 0.5f);
    // An unknown mode sets no mode bit.
    EXPECT_EQ(package->Find("odd")->flags, 0u);
}

TEST_F(AnimationPackageFactoryTest, ModeWordsIgnoreLetterCase) {
    // Compiled records replay their words as stored, without folding.
    Script("ap_begin p");
    // The command word is element 0 and is included in the count of 6.
    const char* line[] = {"ap_add", "run_fwd", "run", "false", "0", "Loop"};
    parser.ExecuteTokens("ap_add", 6, line);
    EXPECT_EQ(factory.LocatePackage("p", false)->Find("run")->flags,
              uint32_t(AnimationOption::kLoop));
}

TEST_F(AnimationPackageFactoryTest, SecondAddOverwritesAndBadLinesAreIgnored) {
    Script("ap_add early early false 0 loop");  // no current package
    // Both full lines use the option name x, so b replaces a. The line for y is too short, and an
    // ap_begin without a name does nothing, which leaves one option.
    Script(
        "ap_begin p\nap_add a x false 0 loop\nap_add b x false 0 play_once_hold 2\n"
        "ap_add c y false\nap_begin\n");
    AnimationPackage* p = factory.LocatePackage("p", false);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->options.size(), 1u);
    const AnimationOption* x = p->Find("x");
    EXPECT_EQ(x->animation, StringRef("b"));
    // The exact match also shows that the loop flag of the first x is gone: an overwrite starts
    // from fresh flags.
    EXPECT_EQ(x->flags, uint32_t(AnimationOption::kPlayOnceHold | AnimationOption::kTimed));
    EXPECT_STREQ(x->referenceNames[3].c_str(), "b_ref03");
    // ap_begin of an existing package keeps its entries.
    Script("ap_begin p\nap_add a z false 0 loop\nap_end");
    // x is kept and z is added. The old pointer still refers to the package because ap_begin
    // reused it.
    EXPECT_EQ(p->options.size(), 2u);
}

TEST_F(AnimationPackageFactoryTest, AudioCallbackKinds) {
    // The callback names the animation, so step_b reaches the option filed as b.
    Script(
        "ap_begin p\nap_add step_a a false 0 loop\nap_add step_b b false 0 loop\n"
        "ap_audio_callback step_b run\nap_audio_callback step_a stomp\n"
        "ap_audio_callback step_a\n");
    AnimationPackage* p = factory.LocatePackage("p", false);
    EXPECT_EQ(p->Find("b")->audioKind, AnimationOption::kRun);
    EXPECT_TRUE(p->Find("b")->Has(AnimationOption::kAudio));
    // An unknown kind or a wrong word count changes nothing.
    EXPECT_EQ(p->Find("a")->audioKind, AnimationOption::kNoAudio);
    EXPECT_EQ(p->Find("a")->flags, uint32_t(AnimationOption::kLoop));
}

TEST_F(AnimationPackageFactoryTest, LocateMissesGiveNullOrAnEmptyPackage) {
    EXPECT_EQ(factory.LocatePackage("ghost", false), nullptr);
    // Passing true makes an empty package on a miss and keeps it, so the next lookup with false
    // returns the same pointer.
    AnimationPackage* made = factory.LocatePackage("ghost", true);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->options.empty());
    EXPECT_EQ(factory.LocatePackage("ghost", false), made);
}

// Builds a pose file: a name, the side length, then n * n x values followed by n * n y values.
// Cell c holds x = 100 + c and y = -100 - c, so a wrong cell or swapped grids show up in a result.
// A non-zero declared value replaces the side length without changing the data.
std::vector<uint8_t> RefFile(uint32_t n, uint32_t declared = 0) {
    ChunkWriter writer;
    MeshChunkPayload p;
    p.Text("pose").U32(declared != 0 ? declared : n);
    for (uint32_t i = 0; i < n * n; ++i) {
        p.I32(int32_t(100 + i));
    }
    for (uint32_t i = 0; i < n * n; ++i) {
        p.I32(-int32_t(100 + i));
    }
    MeshChunkWriter(writer).AddChunk("refpose", std::move(p));
    return writer.Build();
}

TEST_F(AnimationPackageFactoryTest, ReferencePosesRemapTheDirection) {
    Content("olmlite_rifle.ref", RefFile(3));
    Content("walk_fwd.ref", RefFile(3));
    Serve();
    // aim is listed and has a file, under a lower-case name; walk has a file but is not listed;
    // other is listed but has no file.
    Script(
        "ap_begin p\nap_add OLMLITE_RIFLE aim false 0 blended_refpose\n"
        "ap_add walk_fwd walk false 0 loop\nap_add olflite_rifle other false 0 loop");
    AnimationPackage* p = factory.LocatePackage("p", false);
    const AnimationOption* aim = p->Find("aim");
    ASSERT_TRUE(aim->Has(AnimationOption::kDirectionRemap));
    ASSERT_NE(aim->remap, nullptr);
    EXPECT_EQ(aim->remap->size, 3);
    // Only the listed aiming animations have a pose; a listed one without
    // its file has none.
    EXPECT_FALSE(p->Find("walk")->Has(AnimationOption::kDirectionRemap));
    EXPECT_FALSE(p->Find("other")->Has(AnimationOption::kDirectionRemap));

    // The cell is row * 3 + column, with x choosing the column and y the row. Values outside
    // -4096..4095 stick to the edge: (9000, -4096) is column 2 of row 0, so cell 2, and (-9000, 0)
    // is column 0 of row 1, so cell 3.
    const struct {
        int32_t x, y, cell;
    } cases[] = {{-4096, -4096, 0}, {0, 0, 4},        {4095, 4095, 8},
                 {-9000, 0, 3},     {9000, -4096, 2}, {2731, 0, 5}};
    for (const auto& c : cases) {
        // RemapDirection overwrites its arguments, so it works on copies and the case stays intact
        // for the messages.
        int32_t x = c.x, y = c.y;
        ASSERT_TRUE(aim->RemapDirection(x, y));
        EXPECT_EQ(x, 100 + c.cell) << c.x << "," << c.y;
        EXPECT_EQ(y, -100 - c.cell) << c.x << "," << c.y;
    }
    int32_t x = 7, y = 8;
    EXPECT_FALSE(p->Find("walk")->RemapDirection(x, y));
    EXPECT_EQ(x, 7);
    // The factory keeps one pose per animation.
    EXPECT_EQ(factory.GetReferencePose("olmlite_rifle"), aim->remap);
}

TEST_F(AnimationPackageFactoryTest, AGridLargerThanItsChunkIsRefused) {
    // The file holds a 2 x 2 grid but declares a side of 0x40000010. That side squared is 2^60 +
    // 2^35 + 256, which wraps to just 256 in 32 bits.
    Content("olflite_low.ref", RefFile(2, 0x40000010));
    Serve();
    EXPECT_EQ(factory.GetReferencePose("olflite_low"), nullptr);
}

}  // namespace
}  // namespace engine3d
