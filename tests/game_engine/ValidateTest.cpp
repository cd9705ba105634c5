/*
 * Checks how Validate::Get and GetOptional treat null, mistagged, released and reused handles,
 * comparing both the returned pointer and the exact log text. Each test installs a handle in a
 * small object, passes it to the check and then reads the log through LogLines, which also empties
 * it for the next step. The once-only warning is state shared by the whole process, so the fixture
 * resets it before every test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <new>

#include "core/diagnostics/Output.h"
#include "game_engine/Validate.h"
#include "support/TempFolder.h"

namespace engine3d {
namespace {

// An object that embeds its handle, as every handle-carrying engine object.
struct Thing {
    // The handle records the address of its owner, so the object must stay where it was built.
    // Copying or moving it would leave the record pointing at the old place.
    explicit Thing(HandleTag tag) { handle.Install(this, tag); }
    ~Thing() { handle.Release(); }
    EngineHandle handle;
};

class ValidateTest : public ::testing::Test {
protected:
    ValidateTest() {
        // Without this reset, the once-only line would appear or not depending on which tests ran
        // earlier in the same process.
        Validate::ResetOnceOnlyWarning();
        log.Open(folder.Join("engine3d.txt"));
    }
    // Closes the log so that its text is on disk, reads it and opens it again. Reopening starts an
    // empty file, so a call returns the lines written since the previous call and a test can check
    // one step at a time. Calling it twice in a row gives an empty second result.
    std::vector<std::string> LogLines() {
        log.Close();
        std::ifstream in(folder.Join("engine3d.txt"));
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) {
            out.push_back(line);
        }
        log.Open(folder.Join("engine3d.txt"));
        return out;
    }

    TempFolder folder;
    EngineLogFile log;
};

// One row per handle kind an operation validates: what it logs for a null,
// a mistagged and a released handle.  Facade operations of later families
// add their rows (operation text, expected tag, failure value).
struct Row {
    HandleTag tag;
    const char* operation;
    const char* nullLine;
    const char* bogusLine;
    const char* emptyLine;
};
const Row kRows[] = {
    {HandleTag::MeshSequence, "GetBonePos",
     "Validate::Get: Null MeshSequence Pointer Passed to GetBonePos",
     "Validate::Get: MeshSequence Pointer Invalid, bogus type field. GetBonePos",
     "Validate::Get: MeshSequence Pointer Has Empty Contents. GetBonePos."},
    {HandleTag::Material, "ScreenDrawWorld",
     "Validate::Get: Null Material Pointer Passed to ScreenDrawWorld",
     "Validate::Get: Material Pointer Invalid, bogus type field. ScreenDrawWorld",
     "Validate::Get: Material Pointer Has Empty Contents. ScreenDrawWorld."},
    {HandleTag::VertexBuffer, "LockVertexBuffer",
     "Validate::Get: Null VertexBuffer Pointer Passed to LockVertexBuffer",
     "Validate::Get: VertexBuffer Pointer Invalid, bogus type field. LockVertexBuffer",
     "Validate::Get: VertexBuffer Pointer Has Empty Contents. LockVertexBuffer."},
    {HandleTag::Effect, "SetGlobalAlpha",
     "Validate::Get: Null Effect Pointer Passed to SetGlobalAlpha",
     "Validate::Get: Effect Pointer Invalid, bogus type field. SetGlobalAlpha",
     "Validate::Get: Effect Pointer Has Empty Contents. SetGlobalAlpha."},
    {HandleTag::Effector, "ExecuteEffector:Effector",
     "Validate::Get: Null Effector Pointer Passed to ExecuteEffector:Effector",
     "Validate::Get: Effector Pointer Invalid, bogus type field. ExecuteEffector:Effector",
     "Validate::Get: Effector Pointer Has Empty Contents. ExecuteEffector:Effector."},
    {HandleTag::UberMesh, "LoadUberMesh",
     "Validate::Get: Null UberMesh Pointer Passed to LoadUberMesh",
     "Validate::Get: UberMesh Pointer Invalid, bogus type field. LoadUberMesh",
     "Validate::Get: UberMesh Pointer Has Empty Contents. LoadUberMesh."},
};

TEST_F(ValidateTest, TableOfNullMistaggedAndReleasedHandles) {
    for (const Row& row : kRows) {
        // The wrong tag must differ from the row's own, so the Material row uses Texture instead.
        const HandleTag other =
            row.tag == HandleTag::Material ? HandleTag::Texture : HandleTag::Material;
        // Null.
        EXPECT_EQ(Validate::Get({}, row.tag, row.operation), nullptr);
        EXPECT_EQ(LogLines(), std::vector<std::string>{row.nullLine});
        // Mistagged, live.
        Thing wrong(other);
        EXPECT_EQ(Validate::Get(E3DHandle::Of(wrong.handle), row.tag, row.operation), nullptr);
        EXPECT_EQ(LogLines(), std::vector<std::string>{row.bogusLine});
        // Released.
        alignas(Thing) unsigned char storage[sizeof(Thing)];
        auto* thing = new (storage) Thing(row.tag);
        const E3DHandle kept = E3DHandle::Of(thing->handle);
        // The live handle is accepted first and logs nothing, since the later LogLines call must
        // return just the line for the released one.
        EXPECT_EQ(Validate::Get(kept, row.tag, row.operation), thing);
        thing->~Thing();
        EXPECT_EQ(Validate::Get(kept, row.tag, row.operation), nullptr);
        EXPECT_EQ(LogLines(), std::vector<std::string>{row.emptyLine});
        // Mistagged and released: both lines.
        auto* gone = new (storage) Thing(other);
        const E3DHandle goneHandle = E3DHandle::Of(gone->handle);
        gone->~Thing();
        EXPECT_EQ(Validate::Get(goneHandle, row.tag, row.operation), nullptr);
        // The tag is checked before the contents, and a wrong tag does not stop the second check,
        // so both lines appear in this order.
        EXPECT_EQ(LogLines(), (std::vector<std::string>{row.bogusLine, row.emptyLine}));
    }
}

// A zeroed record passes the tag check for MeshSequence, so only the empty-contents line appears
// and no complaint about the type. Giving that tag another value would change what zeroed memory
// reports.
TEST_F(ValidateTest, AllZeroRecordIsAnEmptyMeshSequence) {
    HandleRecord zero{};
    EXPECT_EQ(Validate::Get({&zero, 0}, HandleTag::MeshSequence, "GetBonePos"), nullptr);
    EXPECT_EQ(LogLines(),
              std::vector<std::string>{
                  "Validate::Get: MeshSequence Pointer Has Empty Contents. GetBonePos."});
}

// The second object has the same address and tag as the first, so neither can tell the two apart.
// The handle must also identify the installation it came from; otherwise the old one would
// silently reach the new object. The fresh handle still works, which shows that only the stale one
// is refused.
TEST_F(ValidateTest, HandleKeptAcrossReleaseAndReuseIsRefused) {
    alignas(Thing) unsigned char storage[sizeof(Thing)];
    auto* first = new (storage) Thing(HandleTag::MeshSequence);
    const E3DHandle kept = E3DHandle::Of(first->handle);
    first->~Thing();
    auto* second = new (storage) Thing(HandleTag::MeshSequence);  // the pool reuses the memory
    EXPECT_EQ(Validate::Get(kept, HandleTag::MeshSequence, "SetPos"), nullptr);
    EXPECT_EQ(LogLines(), std::vector<std::string>{
                              "Validate::Get: MeshSequence Pointer Has Empty Contents. SetPos."});
    EXPECT_EQ(Validate::Get(E3DHandle::Of(second->handle), HandleTag::MeshSequence, "SetPos"),
              second);
    second->~Thing();
}

TEST_F(ValidateTest, EmptyAnimationSystemIsReportedOncePerRun) {
    Thing thing(HandleTag::AnimationSystem);
    Thing wrong(HandleTag::Material);
    const E3DHandle kept = E3DHandle::Of(thing.handle);
    // The object's destructor releases the handle again at the end of the test, so Release has to
    // accept a second call.
    thing.handle.Release();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Validate::Get(kept, HandleTag::AnimationSystem, "Animate"), nullptr);
        EXPECT_EQ(Validate::Get({}, HandleTag::AnimationSystem, "Animate"), nullptr);
        EXPECT_EQ(Validate::Get(E3DHandle::Of(wrong.handle), HandleTag::AnimationSystem, "Animate"),
                  nullptr);
    }
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0],
              "Validate::Get: AnimationSystem Pointer Has Empty Contents. Animate.  SUPRESSING "
              "WARNING, ONLY REPORTED ONCE!");
    EXPECT_EQ(lines[1], "Validate::Get: Null AnimationSystem Pointer Passed to Animate");
    EXPECT_EQ(lines[2],
              "Validate::Get: AnimationSystem Pointer Invalid, bogus type field. Animate");
    EXPECT_EQ(lines[3], "Validate::Get: Null AnimationSystem Pointer Passed to Animate");
}

// A null handle counts as a valid answer here: the call returns true, sets the pointer to null and
// logs nothing. A wrong tag returns false and also clears the pointer, so callers must look at the
// result to tell the two apart.
TEST_F(ValidateTest, OptionalNullIsAcceptedSilently) {
    // The checks never read the object, so a stand-in carries the class's tag.
    Thing sequence(HandleTag::MeshSequence);
    // Starts as a non-null pointer so that the first check proves the call cleared it.
    MeshSequence* out = reinterpret_cast<MeshSequence*>(&sequence);
    EXPECT_TRUE(Validate::GetOptional({}, "CreateEffect", out));
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(Validate::GetOptional(E3DHandle::Of(sequence.handle), "CreateEffect", out));
    EXPECT_EQ(static_cast<void*>(out), static_cast<void*>(&sequence));
    Thing wrong(HandleTag::Material);
    EXPECT_FALSE(Validate::GetOptional(E3DHandle::Of(wrong.handle), "CreateEffect", out));
    EXPECT_EQ(out, nullptr);
    // Four arguments were checked in three calls at most once each, and only the mistagged handle
    // left a line.
    EXPECT_EQ(LogLines().size(), 1u);
}

}  // namespace
}  // namespace engine3d
