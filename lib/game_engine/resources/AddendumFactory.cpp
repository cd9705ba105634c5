/*
 * Fills tables of addenda, aliases and nudges from a script and answers lookups in them by name.
 * The constructor registers the script words, LoadAddendumFile runs the script, and HandleToken
 * receives each word by its id. A package line selects the addendum that the following bone,
 * effect, outline and material lines add to through current_; aliases and nudges stand apart from
 * it. Order in the script matters: a package line comes before its contents and an outline line
 * before its points.
 */
#include "game_engine/resources/AddendumFactory.h"

#include "core/FileLocal.h"
#include "game_engine/EngineDatabase.h"

namespace engine3d {

namespace {
namespace FILE_LOCAL {

// The constructor ties each id to its script word and HandleToken switches on it. A new word needs
// an entry here, an AddToken call and a case, in HandleCurrent if it belongs to a package.
enum Token {
    kPackage = 0,
    kEmbeddedEffect = 1,
    kBone = 2,
    kAlias = 3,
    kBoneReprogram = 4,
    kOutline = 5,
    kOutlinePoint = 6,
    kNudge = 7,
    kMaterial = 8
};

// A script outline is at most this many points, so a mistyped count never
// asks for gigabytes.
constexpr int32_t kMaxOutlinePoints = 1 << 16;

// Angle words are hexadecimal and not masked to a turn.
void Angles(const char* const* words, int32_t out[3]) {
    // The word 1000 is read as 4096, a quarter turn; 5000 gives 20480 and stays above a full turn.
    for (int i = 0; i < 3; ++i) {
        out[i] = int32_t(words::Hex(words[i]));
    }
}

}  // namespace FILE_LOCAL
}  // namespace

AddendumFactory::AddendumFactory() {
    AddToken("addendum_package", FILE_LOCAL::kPackage);
    AddToken("addendum_embedded_effect", FILE_LOCAL::kEmbeddedEffect);
    AddToken("addendum_bone", FILE_LOCAL::kBone);
    AddToken("alias", FILE_LOCAL::kAlias);
    AddToken("addendum_bone_reprogram", FILE_LOCAL::kBoneReprogram);
    AddToken("addendum_outline", FILE_LOCAL::kOutline);
    AddToken("addendum_outline_point", FILE_LOCAL::kOutlinePoint);
    AddToken("nudge", FILE_LOCAL::kNudge);
    AddToken("addendum_material", FILE_LOCAL::kMaterial);
}

AddendumFactory::~AddendumFactory() = default;

bool AddendumFactory::LoadAddendumFile() {
    CommandParser* parser = CommandParser::GetGlobal();
    if (parser == nullptr) {
        return false;
    }
    // The script is this factory's own: other owners' words in it are not run.
    parser->SetScriptOwner(this);
    const bool read = parser->ExecuteFile("addendum.lst", false);
    // Cleared whether or not the file could be read, so the restriction doesn't carry over to
    // later scripts.
    parser->SetScriptOwner(nullptr);
    return read;
}

// The factory keeps ownership. Each addendum is its own allocation, so its address holds while
// others are added, which current_ relies on too.
Addendum* AddendumFactory::FindAddendum(StringRef name) const {
    auto it = addenda_.find(name);
    return it != addenda_.end() ? it->second.get() : nullptr;
}

bool AddendumFactory::LookupAlias(StringRef name, StringRef& out) const {
    // Follows one step only: with A to B and B to C, looking up A gives B.
    auto it = aliases_.find(name);
    if (it == aliases_.end()) {
        return false;
    }
    out = it->second;
    return true;
}

bool AddendumFactory::SetOutline(StringRef name, int count, const float* points, float value) {
    Addendum& a = FindOrMake(name);
    a.outlineValue = value;
    // A negative count becomes an empty outline. Otherwise points must hold three floats for each
    // point, or be null to leave them all zero.
    a.outlineCount = count > 0 ? count : 0;
    a.outlinePoints.assign(size_t(a.outlineCount) * 3, 0.0f);
    if (points != nullptr) {
        std::copy(points, points + a.outlinePoints.size(), a.outlinePoints.begin());
    }
    return true;
}

const float* AddendumFactory::GetOutline(StringRef name, int& count, float& value) const {
    const Addendum* a = FindAddendum(name);
    if (a == nullptr) {
        return nullptr;
    }
    count = a->outlineCount;
    value = a->outlineValue;
    // An addendum without an outline also answers null, but count and value have been written by
    // then.
    return a->outlinePoints.empty() ? nullptr : a->outlinePoints.data();
}

bool AddendumFactory::GetNudge(StringRef name, int key, float& value) const {
    for (const Nudge& n : nudges_) {
        if (n.name == name && n.key == key) {
            value = n.value;
            return true;
        }
    }
    return false;
}

Addendum& AddendumFactory::FindOrMake(StringRef name) {
    // Indexing the map creates a null slot for a new name, which the check below fills.
    auto& slot = addenda_[name];
    if (slot == nullptr) {
        slot = std::make_unique<Addendum>(name);
    }
    return *slot;
}

// The count includes the word itself, so an alias line with its two names has 3. Lines with
// another count are dropped without a message.
void AddendumFactory::HandleToken(int id, int count, const char* const* tokens) {
    switch (id) {
        case FILE_LOCAL::kPackage:
            if (count == 2) {
                // Naming a package again goes back to the same addendum and adds to it.
                current_ = &FindOrMake(InternName(tokens[1]));
            }
            return;
        case FILE_LOCAL::kAlias:
            if (count == 3) {
                // A later alias for the same name replaces the earlier one.
                aliases_[InternName(tokens[1])] = InternName(tokens[2]);
            }
            return;
        case FILE_LOCAL::kNudge:
            // Keys of zero or less are not stored, so GetNudge never finds one.
            if (count == 4 && words::Int(tokens[2]) > 0) {
                nudges_.push_back(
                    {InternName(tokens[1]), words::Int(tokens[2]), words::Real(tokens[3])});
            }
            return;
        default:
            // Package contents ahead of the first package line are ignored.
            if (current_ != nullptr) {
                HandleCurrent(id, count, tokens);
            }
            return;
    }
}

void AddendumFactory::HandleCurrent(int id, int count, const char* const* tokens) {
    Addendum& a = *current_;
    switch (id) {
        case FILE_LOCAL::kEmbeddedEffect:
            // The word, the effect name, three coordinates and three angles.
            if (count == 8) {
                AddendumEmbeddedEffect e;
                e.effect = InternName(tokens[1]);
                e.x = words::Real(tokens[2]);
                e.y = words::Real(tokens[3]);
                e.z = words::Real(tokens[4]);
                FILE_LOCAL::Angles(tokens + 5, e.angles);
                a.embeddedEffects.push_back(e);
            }
            return;
        case FILE_LOCAL::kBone:
            if (count == 9) {
                AddendumBone b;
                b.bone = InternName(tokens[1]);
                b.parent = InternName(tokens[2]);
                b.x = words::Real(tokens[3]);
                b.y = words::Real(tokens[4]);
                b.z = words::Real(tokens[5]);
                FILE_LOCAL::Angles(tokens + 6, b.angles);
                a.bones.push_back(b);
            }
            return;
        case FILE_LOCAL::kBoneReprogram:
            // Four rotation numbers replace the parent and the three angles of a bone line, so the
            // count is 9 again.
            if (count == 9) {
                AddendumBoneReprogram r;
                r.bone = InternName(tokens[1]);
                r.x = words::Real(tokens[2]);
                r.y = words::Real(tokens[3]);
                r.z = words::Real(tokens[4]);
                r.rotation = {words::Real(tokens[5]), words::Real(tokens[6]),
                              words::Real(tokens[7]), words::Real(tokens[8])};
                a.boneReprograms.push_back(r);
            }
            return;
        case FILE_LOCAL::kOutline:
            // The range is checked before anything is sized; the largest outline takes 65,536 x 3
            // floats. A count outside it leaves the previous outline as it was.
            if (count == 3 && words::Int(tokens[1]) > 0 &&
                words::Int(tokens[1]) <= FILE_LOCAL::kMaxOutlinePoints) {
                a.outlineCount = words::Int(tokens[1]);
                a.outlineValue = words::Real(tokens[2]);
                // Starts the points over, all zero, so any the script doesn't supply stay at zero.
                a.outlineWritten = 0;
                a.outlinePoints.assign(size_t(a.outlineCount) * 3, 0.0f);
            }
            return;
        case FILE_LOCAL::kOutlinePoint:
            // Points fill the outline in script order, the third going to floats 6 to 8. Those
            // past the declared count are ignored.
            if (count == 4 && a.outlineWritten < a.outlineCount && !a.outlinePoints.empty()) {
                float* p = &a.outlinePoints[size_t(a.outlineWritten) * 3];
                for (int i = 0; i < 3; ++i) {
                    p[i] = words::Real(tokens[1 + i]);
                }
                ++a.outlineWritten;
            }
            return;
        case FILE_LOCAL::kMaterial:
            if (count == 3) {
                // Order counts: when two pairs share a first name, SwapSectionMaterial uses the
                // earlier one.
                a.materials.push_back({InternName(tokens[1]), InternName(tokens[2])});
            }
            return;
        default:
            return;
    }
}

}  // namespace engine3d
