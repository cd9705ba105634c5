#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/math/GradientNoise2D.h"
#include "core/text/CommandParser.h"
#include "core/text/StringRef.h"

class AsciiDatabaseReader;
class GroundCoverType;
class QuickMeshCache;
class Resource;

// One choice of a surface's ground cover: a type and its weight, covering
// low <= value < high of 0..256 once its spec is finished (0..255 before).
struct GroundCoverChoice {
    StringRef type;
    int32_t weight = 0;
    int32_t low = 0;
    int32_t high = 255;
};

// What may grow on one terrain surface: flat plants and small models.
struct GroundCoverSpec {
    StringRef name;
    std::vector<GroundCoverChoice> flora;
    std::vector<GroundCoverChoice> meshes;

    // Gives each list's choices their ranges by weight (the last takes the
    // remainder up to 256); a list whose weights sum to 0 keeps its ranges.
    void Finish();
};

// The ground cover's types and their distribution: reads
// "distribution.lst" (df_ commands only) at construction, loads the
// `groundcover` type records on first use and answers which type grows at
// a point of a surface from two fixed noise fields, so a point always gets
// the same type. Owns the model cache the types load their models into.
class GroundCoverFactory final : public CommandParserInterface {
public:
    enum CommandId { kBegin = 0, kFlora = 1, kMesh = 2, kEnd = 3 };

    // records: the game_objects resource the type records enter (not owned);
    // recordRoot: where the loose `groundcover` folder lies (the working
    // folder when empty).
    explicit GroundCoverFactory(Resource* records, std::string recordRoot = {});
    ~GroundCoverFactory() override;

    // The process's factory, or null.
    static GroundCoverFactory* Instance();

    bool HandleCommand(int id, const ArgList& args) override;

    // The type of a name, loaded on first use; null for "null", "base",
    // "road" and "lakebed".
    GroundCoverType* GetType(StringRef name);
    // The type name growing at (x, y) of the surface, or the null name.
    StringRef PickFlora(StringRef surface, float x, float y);
    StringRef PickMesh(StringRef surface, float x, float y);
    // Reads every cached type again from its record.
    void ReloadTypes();
    // The names of every choice of a spec, each once.
    static std::vector<StringRef> CollectNames(const GroundCoverSpec& spec);

    const GroundCoverSpec* FindSpec(StringRef surface) const;
    size_t GetSpecCount() const { return mSpecs.size(); }
    QuickMeshCache& GetModels() { return *mModels; }
    // The value 0..256 the flora (or mesh) noise gives at a point.
    int32_t FloraValue(float x, float y);
    int32_t MeshValue(float x, float y);

private:
    static StringRef Pick(const std::vector<GroundCoverChoice>& choices, int32_t value);
    void LoadTypeRecords();

    Resource* mRecords = nullptr;
    std::string mRecordRoot;
    std::unique_ptr<AsciiDatabaseReader> mReader;
    std::map<StringRef, std::unique_ptr<GroundCoverType>> mTypes;
    bool mTestMode = false;
    StringRef mTestType;
    bool mTypesLoaded = false;
    std::unique_ptr<QuickMeshCache> mModels;
    std::unique_ptr<FractalNoise> mFloraNoise;
    std::unique_ptr<FractalNoise> mMeshNoise;
    GroundCoverSpec* mReading = nullptr;
    std::map<StringRef, std::unique_ptr<GroundCoverSpec>> mSpecs;
};
