// ".msh" mesh systems, skeletons included: read with fatal errors thrown back
// here, then the sections' positions walked; the bytes also as a skeleton of a
// combined-mesh entry.
#include <stdexcept>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "core/files/AssetFile.h"
#include "game_engine/E3D_FileServices.h"
#include "game_engine/mesh/MeshFaceCache.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/mesh/UberMesh.h"
#include "game_engine/resources/AddendumFactory.h"
#include "game_engine/resources/Skeleton.h"

namespace {

// A type of its own, so the catch below takes only errors raised through RaiseError; any other
// exception still ends the run.
struct Fatal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reports every file, alias and packed file as missing, so a mesh system that refers to other
// files gets nothing from disk and the input stays the only source of data.
class Files : public engine3d::E3D_FileServices {
public:
    std::vector<uint8_t> LoadFile(StringRef) override { return {}; }
    bool FileExists(StringRef) override { return false; }
    std::string ResolveFileName(StringRef name) override { return name.c_str(); }
    // Must not return to its caller. Throwing keeps that promise and unwinds out of the reader to
    // the catch in the entry point.
    [[noreturn]] void RaiseError(const char* text, const char*, int) override { throw Fatal(text); }
    bool LookupFileAlias(StringRef, std::string&) override { return false; }
    bool LocatePackedFile(StringRef, StringRef&, uint32_t&) override { return false; }
    float GetTime() override { return 0; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Files files;
    static engine3d::AddendumFactory addenda;
    static engine3d::MeshFaceCache cache;
    // The addenda live for the whole process, so the lines are fed in once; without this flag each
    // input would add all five again.
    static bool scripted = false;
    if (!scripted) {
        // Addenda that add bones to the corpus's skeletons ("body" of "fuzz").
        const char* lines[][9] = {
            {"addendum_package", "fuzz"},
            {"addendum_bone", "gun", "root", "1", "0", "0", "0", "0", "0"},
            {"addendum_bone_reprogram", "root", "1", "2", "3", "0", "0", "0", "1"},
            {"addendum_package", "body"},
            {"addendum_embedded_effect", "smoke", "0", "0", "1", "1000", "0", "0"}};
        // Ids and counts run parallel to the lines. A count includes the command word: the first
        // line is 2, a bone line is 9 and the effect line is 8. Shorter rows are padded with null
        // pointers, so a count must not exceed the words given.
        const int ids[] = {0, 2, 4, 0, 1};  // the commands' token ids
        const int counts[] = {2, 9, 9, 2, 8};
        for (int i = 0; i < 5; ++i) {
            addenda.HandleToken(ids[i], counts[i], lines[i]);
        }
        scripted = true;
    }
    // Declared before the system and filled before Read, so the pointer the system holds stays
    // valid until the system is gone.
    engine3d::MeshLinks links;
    links.files = &files;
    links.addenda = &addenda;
    links.faceCache = &cache;
    AssetFile file("fuzz.msh", std::vector<uint8_t>(data, data + size), true);
    engine3d::MeshSystem system("fuzz");
    system.links = &links;
    try {
        if (system.Read(file, "fuzz.msh")) {
            for (const auto& [name, mesh] : system.meshes) {
                for (engine3d::MeshSection* section : mesh->sections) {
                    Vector3d p;
                    // The null test comes first in the condition, so an empty section slot is
                    // skipped before its count is read. A zero or negative count also gives no
                    // passes.
                    for (int32_t i = 0; section != nullptr && i < section->vertexCount; ++i) {
                        (void)section->GetPosition(i, p);
                    }
                }
            }
        }
    } catch (const Fatal&) {
    }
    // Placed after the try block so that it runs for a full read, a refused one and one cut short
    // by a thrown error, where the system may be half filled.
    system.Clear();

    // The same bytes as a combined-mesh entry holding one skeleton.
    engine3d::UberMesh uber("fuzz");
    uber.OpenEntry(std::vector<uint8_t>(data, data + size), {});
    engine3d::SkeletonLinks skeletonLinks;
    // The same name as in the first scripted package line, with the same addenda object.
    skeletonLinks.meshSystemName = "fuzz";
    skeletonLinks.addenda = &addenda;
    engine3d::Skeleton skeleton;
    (void)skeleton.LoadFromUber(uber, skeletonLinks);
    return 0;
}
