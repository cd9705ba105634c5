#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"

class ClientSettings;
namespace engine3d {
class Engine3d;
}

// The named texture archives that must be resident for a kind of map
// (continent, cavern, other): a change of kind becomes a work list of
// release, register and load steps, one per loading-screen frame.
class TextureSets {
public:
    enum Kind : int32_t { kContinent = 0, kCavern = 1, kOther = 2, kNone = 3 };
    enum Action : int32_t {
        kReleaseFlat = 0,
        kReleaseArchive = 1,
        kRegisterFlat = 2,
        kLoadArchive = 3,
    };
    struct TextureSetStep {
        Action action;
        std::string set;
        int32_t argument = 0;
    };

    // Archive files are looked for below `root` (the working folder).
    explicit TextureSets(std::string root = ".");
    ~TextureSets();

    // Prepares the work list for a new map; true when there is work or the
    // kind did not change.
    bool Begin(StringRef mapName, int32_t kind);
    // Runs the next step; its status text, or null when the list is empty
    // (percent unchanged).
    const char* Step(int32_t& percent);
    void Release();

    // The archive class of a set (0: not an archive the client loads).
    static uint32_t ClassOf(const std::string& set, bool flatForm);
    // "dds_<set>.fat" and the path forms by client flags.
    static std::string FlatFileName(const std::string& set);
    static std::string PathFileName(const std::string& set);
    // The language's set name: the settings' language when it is a safe
    // content name, else "english".
    static std::string LanguageSet();

    const std::vector<TextureSetStep>& GetSteps() const { return mSteps; }
    int32_t GetKind() const { return mKind; }
    bool IsActive() const { return mActive; }
    int64_t GetLoadedBytes() const { return mTotal; }
    engine3d::E3DHandle GetExpansionMesh() const { return mExpansion; }

private:
    void Append(Action action, const char* set) { mSteps.push_back({action, set, 0}); }
    void AppendAll(Action action, const char* const* sets, size_t count);
    void LimitPrefetch(engine3d::Engine3d* engine);
    void LoadExpansion(engine3d::Engine3d* engine);
    void ReleaseExpansion(engine3d::Engine3d* engine);
    bool LoadNow(const std::string& set, int64_t total) const;

    // The client settings (display flags, prefetch level, full-resolution
    // classes), taken at construction.
    ClientSettings& mSettings;
    std::string mRoot;
    size_t mNext = 0;
    bool mActive = false;
    int64_t mTotal = 0;
    std::vector<TextureSetStep> mSteps;
    engine3d::E3DHandle mExpansion;
    std::map<StringRef, int32_t> mMaps;
    StringRef mCurrentMap;
    int32_t mKind = kNone;
    std::string mStatus;
};
