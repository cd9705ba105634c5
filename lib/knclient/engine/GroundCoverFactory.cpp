/*
 * Decides which flora and which model type grows on a surface at a map position. The constructor
 * runs a command file whose df_ lines build one spec per surface, and each list's weights become
 * ranges over 0..256. A pick turns the position into a value through noise and returns the name
 * whose range holds it. GetType then turns a name into a type object, made on first use and kept
 * by the factory.
 */
#include "knclient/engine/GroundCoverFactory.h"

#include <strings.h>

#include <cstdlib>
#include <utility>

#include "core/FileLocal.h"
#include "core/files/AsciiDatabaseReader.h"
#include "core/files/Resource.h"
#include "knclient/engine/GroundCoverType.h"
#include "knclient/engine/QuickMesh.h"

namespace {
namespace FILE_LOCAL {
GroundCoverFactory* sInstance = nullptr;

// This table and the next are indexed by command id, so their order must match the ids. The word
// counts include the command itself: df_flora takes a type and a weight, hence 3.
constexpr const char* kCommandNames[] = {"df_begin", "df_flora", "df_mesh", "df_end"};
constexpr size_t kCommandWords[] = {2, 3, 3, 1};
// One noise unit spans 800 world units, so neighbouring 10-unit tiles sample it only 0.0125 apart
// and mostly get the same choice.
constexpr float kNoiseScale = 0.00125f;

bool IsBareSurface(StringRef name) {
    for (const char* bare : {"null", "base", "road", "lakebed"}) {
        if (strcasecmp(name.c_str(), bare) == 0) {
            return true;
        }
    }
    return false;
}  // namespace FILE_LOCAL
}  // namespace FILE_LOCAL
}  // namespace

// Turns weights into adjoining half-open ranges. Three weights of 1 give 0..85, 85..170 and
// 170..255.
void GroundCoverSpec::Finish() {
    for (std::vector<GroundCoverChoice>* list : {&flora, &meshes}) {
        int64_t sum = 0;
        for (const GroundCoverChoice& c : *list) {
            sum += c.weight;
        }
        // Covers an empty list too, which would otherwise reach the division and back().
        if (sum == 0) {
            continue;
        }
        int32_t start = 0;
        for (GroundCoverChoice& c : *list) {
            c.low = start;
            c.high = static_cast<int32_t>(start + int64_t(c.weight) * 256 / sum);
            start = c.high;
        }
        // Takes up what the integer division lost, so that in the example above 255 still finds
        // the last choice.
        list->back().high = 256;
    }
}

GroundCoverFactory::GroundCoverFactory(Resource* records, std::string recordRoot)
    : mRecords(records),
      mRecordRoot(std::move(recordRoot)),
      mModels(std::make_unique<QuickMeshCache>()),
      mFloraNoise(std::make_unique<FractalNoise>(6, 12.0f, 1.0f, 0)),
      mMeshNoise(std::make_unique<FractalNoise>(6, 8.0f, 1.0f, 43)) {
    FILE_LOCAL::sInstance = this;
    for (int id = kBegin; id <= kEnd; ++id) {
        RegisterCommand(InternName(FILE_LOCAL::kCommandNames[id]), id);
    }
    if (CommandParser* parser = CommandParser::GetGlobal()) {
        // Only the df_ commands (and the batch command) run from the file.
        CommandParser::OwnerRestriction only(*parser, this);
        (void)parser->ExecuteText("batch distribution.lst");
    }
    // Text that ends before its df_end would leave this set, and a later df_flora would still add
    // to that spec.
    mReading = nullptr;
}

GroundCoverFactory::~GroundCoverFactory() {
    // The types were read with the model cache, so they go before it.
    mTypes.clear();
    mModels.reset();
    mSpecs.clear();
    // A factory built later has taken over the pointer, which must then stay.
    if (FILE_LOCAL::sInstance == this) {
        FILE_LOCAL::sInstance = nullptr;
    }
}

GroundCoverFactory* GroundCoverFactory::Instance() {
    return FILE_LOCAL::sInstance;
}

bool GroundCoverFactory::HandleCommand(int id, const ArgList& args) {
    // Lines with the wrong number of words are skipped but still count as handled.
    if (id < kBegin || id > kEnd || args.size() != FILE_LOCAL::kCommandWords[id]) {
        return true;
    }
    switch (id) {
        case kBegin: {
            auto spec = std::make_unique<GroundCoverSpec>();
            spec->name = InternName(args[1].c_str());
            mReading = spec.get();
            // A second df_begin for the same surface replaces the earlier spec, choices included.
            mSpecs[spec->name] = std::move(spec);
            break;
        }
        case kFlora:
        case kMesh:
            if (mReading != nullptr) {
                GroundCoverChoice choice;
                choice.type = InternName(args[1].c_str());
                choice.weight = std::atoi(args[2].c_str());
                (id == kFlora ? mReading->flora : mReading->meshes).push_back(choice);
            }
            break;
        case kEnd:
            if (mReading != nullptr) {
                mReading->Finish();
            }
            mReading = nullptr;
            break;
    }
    return true;
}

const GroundCoverSpec* GroundCoverFactory::FindSpec(StringRef surface) const {
    const auto it = mSpecs.find(surface);
    return it != mSpecs.end() ? it->second.get() : nullptr;
}

void GroundCoverFactory::LoadTypeRecords() {
    mReader = std::make_unique<AsciiDatabaseReader>(InternName("groundcover"), mRecordRoot);
    // The records' add_resource lines enter the game_objects resource.
    (void)mReader->LoadAllRecords();
}

// The factory owns the result. A name without a record still gets a type, read from null and
// cached like the others.
GroundCoverType* GroundCoverFactory::GetType(StringRef name) {
    if (name.IsNull() || FILE_LOCAL::IsBareSurface(name)) {
        return nullptr;
    }
    const auto it = mTypes.find(name);
    if (it != mTypes.end()) {
        return it->second.get();
    }
    // The records are loaded once, at the first name not yet cached.
    if (mReader == nullptr) {
        LoadTypeRecords();
    }
    auto type = std::make_unique<GroundCoverType>(name);
    type->Read(mRecords != nullptr ? mRecords->FindRecord(name) : nullptr, *mModels);
    return mTypes.emplace(name, std::move(type)).first->second.get();
}

void GroundCoverFactory::ReloadTypes() {
    mTypesLoaded = true;
    for (auto& [name, type] : mTypes) {
        // Read again in place, so pointers handed out by GetType stay valid.
        type->Read(mRecords != nullptr ? mRecords->FindRecord(name) : nullptr, *mModels);
    }
}

// Names in order of first appearance, flora first: flora a, b and meshes b, c give a, b, c.
std::vector<StringRef> GroundCoverFactory::CollectNames(const GroundCoverSpec& spec) {
    std::vector<StringRef> names;
    for (const auto* list : {&spec.flora, &spec.meshes}) {
        for (const GroundCoverChoice& c : *list) {
            bool present = false;
            for (StringRef have : names) {
                present = present || have == c.type;
            }
            if (!present) {
                names.push_back(c.type);
            }
        }
    }
    return names;
}

StringRef GroundCoverFactory::Pick(const std::vector<GroundCoverChoice>& choices, int32_t value) {
    for (const GroundCoverChoice& c : choices) {
        if (c.low <= value && value < c.high) {
            return c.type;
        }
    }
    // Reached when the value lies outside 0..255 or the ranges were never set by a non-zero weight
    // sum.
    return StringRef();
}

int32_t GroundCoverFactory::FloraValue(float x, float y) {
    const float v = mFloraNoise->Evaluate(x * FILE_LOCAL::kNoiseScale, y * FILE_LOCAL::kNoiseScale);
    // Noise of 0 gives 128 and -0.5 gives 0; 0.5 gives 256, which lies past the last range, so
    // nothing is picked there.
    return static_cast<int32_t>((v + 0.5f) * 256.0f);
}

// Uses its own noise, so the models' pattern does not follow the flora's.
int32_t GroundCoverFactory::MeshValue(float x, float y) {
    const float v = mMeshNoise->Evaluate(x * FILE_LOCAL::kNoiseScale, y * FILE_LOCAL::kNoiseScale);
    return static_cast<int32_t>((v + 0.5f) * 256.0f);
}

// Null means nothing grows here: no spec, no flora listed, or a value outside the ranges. GetType
// accepts that null and returns nullptr.
StringRef GroundCoverFactory::PickFlora(StringRef surface, float x, float y) {
    const GroundCoverSpec* spec = FindSpec(surface);
    if (spec == nullptr || spec->flora.empty()) {
        return StringRef();
    }
    return Pick(spec->flora, FloraValue(x, y));
}

StringRef GroundCoverFactory::PickMesh(StringRef surface, float x, float y) {
    const GroundCoverSpec* spec = FindSpec(surface);
    if (spec == nullptr || spec->meshes.empty()) {
        return StringRef();
    }
    return Pick(spec->meshes, MeshValue(x, y));
}
