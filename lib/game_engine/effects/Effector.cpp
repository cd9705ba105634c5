/*
 * Compiles the words of an effect definition into a compact byte code, plus flags, name lists and
 * a reference table kept on the Effector. ProcessCommand looks up the group of a command id in a
 * table built at compile time, checks the number of values, then sets state or builds a Record
 * that is appended to the code. Records hold names as indices into the reference table, not as
 * text. Restart prepares an empty buffer, commands then fill it in order, and Finalize closes and
 * trims the code before it derives the tier and size class, so no command may come after Finalize
 * without another Restart.
 */
#include "game_engine/effects/Effector.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "game_engine/Engine3dLog.h"
#include "game_engine/EngineDatabase.h"
#include "game_engine/effects/EffectOpcodes.h"
#include "game_engine/effects/EffectSeams.h"
#include "game_engine/render/RenderSeams.h"

namespace engine3d {

namespace {

// How the compiler treats a word: what it checks, changes and writes.
enum class Group : uint8_t {
    // Must stay the first enumerator: the group table is zero-filled, so an id that no line
    // assigns ends up here and its command is ignored.
    None,
    FlagOp,
    WorldSpace,
    WorldOnly,
    Expiring,
    OneValue,
    SpinRamp,
    Lifespan,
    MaterialList,
    NameList,
    Colour,
    Vector,
    Spin,
    Gravity,
    Light,
    AttachedLight,
    Collision,
    Emitter,
    EveryOther,
    ColourRamp,
    CameraJolt,
    AudioPriority,
    EmitCount,
    OffsetOrientation,
    PointTrail,
    ObjectAction,
    SetSwapPackage,
    RemoveSwapPackage,
    Decal,
    FadeDistance,
    FlagRecord,
    PointStream,
};

// Valid ids run from 0 to 116. ProcessCommand tests against this bound before it indexes the
// table.
constexpr int kIdCount = 117;

// Runs at compile time, so an id outside the array stops the build instead of writing past the
// end. If an id were assigned twice, the later line would win.
constexpr std::array<Group, kIdCount> MakeGroups() {
    std::array<Group, kIdCount> g{};
    for (int id : {1, 2, 37, 49, 50, 55, 59, 64, 65, 77, 80, 89, 90, 91, 116}) {
        g[size_t(id)] = Group::FlagOp;
    }
    g[kEfWorldSpace] = Group::WorldSpace;
    g[kEfWorldOnly] = Group::WorldOnly;
    for (int id : {5, 25, 26, 79}) {
        g[size_t(id)] = Group::Expiring;
    }
    for (int id : {6,  7,  8,  13, 15, 19, 21, 27, 28, 30, 36, 52, 53,
                   66, 67, 68, 69, 81, 82, 83, 84, 86, 87, 88, 92, 103}) {
        g[size_t(id)] = Group::OneValue;
    }
    g[kEfSpinUp] = g[kEfSpinDown] = Group::SpinRamp;
    g[kEfLifespan] = Group::Lifespan;
    g[kEfMaterial] = g[kEfMaterialYon] = Group::MaterialList;
    for (int id : {10, 14, 29, 33, 34, 57}) {
        g[size_t(id)] = Group::NameList;
    }
    g[kEfColor] = Group::Colour;
    for (int id : {16, 18, 20, 31, 60, 61, 63, 70, 71, 72, 73, 74, 75, 78, 104}) {
        g[size_t(id)] = Group::Vector;
    }
    g[kEfSpin] = Group::Spin;
    g[kEfGravity] = Group::Gravity;
    g[kEfLight] = Group::Light;
    g[kEfAttachedLight] = Group::AttachedLight;
    g[kEfCollision] = Group::Collision;
    g[kEfEmitter] = g[kEfEmitterImmediate] = Group::Emitter;
    g[kEfEveryOther] = Group::EveryOther;
    // Relies on the eight ramp ids being consecutive.
    for (int id = kEfColorRamp1; id <= kEfColorRamp8; ++id) {
        g[size_t(id)] = Group::ColourRamp;
    }
    g[kEfJoltCamera] = Group::CameraJolt;
    g[kEfAudioPriority] = Group::AudioPriority;
    g[kEfEmitCount] = Group::EmitCount;
    g[kEfOffsetOrientation] = Group::OffsetOrientation;
    g[kEfPointTrail] = Group::PointTrail;
    for (int id : {95, 96, 97, 98, 105, 106}) {
        g[size_t(id)] = Group::ObjectAction;
    }
    g[kEfSetSwapPackage] = Group::SetSwapPackage;
    g[kEfRemoveSwapPackage] = Group::RemoveSwapPackage;
    g[kEfDecal] = Group::Decal;
    g[kEfFadeDistance] = Group::FadeDistance;
    g[kEfNeverCull] = g[kEfTerminateChildren] = g[kEfClampOk] = Group::FlagRecord;
    g[kEfPointStream] = Group::PointStream;
    return g;
}

constexpr std::array<Group, kIdCount> kGroups = MakeGroups();

// One record under construction; it reaches the code only when it fits.
class Record {
public:
    // The id is always the first byte of a record. Ids stay below kIdCount, so they fit in one
    // byte.
    explicit Record(int id) { Byte(uint8_t(id)); }
    Record& Byte(uint8_t b) {
        bytes_.push_back(b);
        return *this;
    }
    // Writes the low byte first whatever the host order: 0x01020304 becomes 04 03 02 01.
    Record& Word(uint32_t w) {
        for (int i = 0; i < 4; ++i) {
            bytes_.push_back(uint8_t(w >> (8 * i)));
        }
        return *this;
    }
    // Copies the bit pattern with memcpy, which avoids an aliasing violation, and then stores it
    // in the same byte order as Word.
    Record& Float(float f) {
        uint32_t w;
        std::memcpy(&w, &f, 4);
        return Word(w);
    }
    // Parses the text now and stores the memory image of the ScalarParameter. Unlike Word, this
    // follows the host layout, so code that reads the record back must use the same type and
    // layout, and the type must stay trivially copyable.
    Record& Parameter(const char* text) {
        ScalarParameter p;
        p.Parse(text);
        const auto* raw = reinterpret_cast<const uint8_t*>(&p);
        bytes_.insert(bytes_.end(), raw, raw + sizeof p);
        return *this;
    }
    // Appended when the code stays within its record bytes.
    void WriteTo(Effector& e) const {
        // A record goes in whole or not at all, so the code never ends in half a record. With a
        // limit of 4,095 and a length of 4,090, a 5-byte record fits and a 6-byte one is dropped
        // without a message. Flags and references the caller has already added stay in place.
        if (e.length + int32_t(bytes_.size()) > Effector::kMaxRecordBytes) {
            return;
        }
        std::copy(bytes_.begin(), bytes_.end(), e.code.begin() + e.length);
        e.length += int32_t(bytes_.size());
    }

private:
    std::vector<uint8_t> bytes_;
};

// Colour texts: hexadecimal digits up to the first other character.
uint32_t EffectorHexColour(const char* text) {
    return words::Hex(text);
}

// Sets target only when the text is one of the three names. On false the callers drop the whole
// command.
bool ActionTarget(const char* text, uint32_t& target) {
    static const words::Named kTargets[] = {{"object", 9}, {"room", 10}, {"building", 11}};
    int32_t value = 0;
    if (!words::Lookup(kTargets, text, value)) {
        return false;
    }
    target = uint32_t(value);
    return true;
}

// An unknown text gives 0, the same mode as "facing", so a bad mode name does not reject the
// command.
uint32_t TrailMode(const char* text) {
    static const words::Named kModes[] = {
        {"facing", 0}, {"planexy", 1}, {"planexz", 2}, {"planeyz", 3}, {"planez", 4}};
    int32_t value = 0;
    return words::Lookup(kModes, text, value) ? uint32_t(value) : 0u;
}

// The text "null" yields the marker value and adds no entry to the reference table.
uint32_t NameOrNull(Effector& e, const char* text) {
    return words::Same(text, "null") ? Effector::kNullReference : e.AddReference(InternName(text));
}

// Layout is the id, a count byte, then one reference index of four bytes per name, so two names
// take 10 bytes. When keep is given, the names are also collected there in the same order.
void WriteNameList(Effector& e, int id, int n, const char* const* args,
                   std::vector<StringRef>* keep) {
    Record r(id);
    r.Byte(uint8_t(n));
    for (int i = 0; i < n; ++i) {
        const StringRef name = InternName(args[i]);
        if (keep != nullptr) {
            keep->push_back(name);
        }
        r.Word(e.AddReference(name));
    }
    r.WriteTo(e);
}

}  // namespace

Effector::Effector(StringRef effectName) : name(effectName) {
    // The buffer has its full size from the start and length tells how much of it is used.
    // Record::WriteTo copies over existing elements and does not grow the vector.
    code.assign(size_t(kCodeCapacity), 0);
    handle_.Install(this, HandleTag::Effector);
}

Effector::~Effector() = default;

void Effector::Restart() {
    meshNames.clear();
    materialNames.clear();
    childEffectorNames.clear();
    references.clear();
    // Assigning instead of or-ing drops every earlier flag, Disabled included. Values such as
    // emitCount or the fade distances are not cleared here; their Has flags are now off, and the
    // next command that sets the flag also writes the value.
    flags = NeedsResolve | Infinite;
    tier = EffectsHigh;
    // Finalize trims the vector to the used length, so the full capacity has to be restored before
    // new records can be written.
    code.assign(size_t(kCodeCapacity), 0);
    length = 0;
    cursor = 0;
    decalPackage = nullptr;
    layerCount = 0;
}

// The returned index is what records store, so entries must not be reordered or removed while the
// code is in use. Names are not merged: adding the same one twice gives two indices.
uint32_t Effector::AddReference(StringRef referenceName, void* object) {
    references.push_back({referenceName, object});
    return uint32_t(references.size() - 1);
}

// Returns the index of the first limit that is not below size. The limits are inclusive, and a
// size above all five gives class 5.
int32_t Effector::SizeClassOf(uint32_t size) {
    for (int32_t c = 0; c < 5; ++c) {
        if (size <= kSizeClassLimits[c]) {
            return c;
        }
    }
    return 5;
}

// texts[0] is the command word itself and count includes it, so n and a below cover only the
// values. A command with the wrong number of values is ignored in most groups without a message.
void Effector::ProcessCommand(int id, int count, const char* const* texts,
                              const EffectCompileLinks& links) {
    if (Has(Disabled) || id < 0 || id >= kIdCount || count < 1) {
        return;
    }
    const int n = count - 1;
    const char* const* a = texts + 1;
    switch (kGroups[size_t(id)]) {
        case Group::None:
            return;
        case Group::FlagOp:
            if (id == kEfLayer) {
                // The test comes before the increment, so layerCount never passes kLayerSlots, and
                // a dropped layer writes no record.
                if (layerCount == kLayerSlots) {
                    Engine3dLog(
                        "Effector::ProcessCommand: %s has more than %d layers; "
                        "the extra layer is dropped\n",
                        name.c_str(), kLayerSlots);
                    return;
                }
                ++layerCount;
            }
            Record(id).WriteTo(*this);
            return;
        case Group::WorldSpace:
            flags |= WorldSpace;
            return;
        case Group::WorldOnly:
            flags |= WorldOnly;
            return;
        case Group::Expiring:
            // Restart marks the effect as Infinite; a command that makes it end must clear that
            // bit as well as set its own.
            flags = (flags & ~Infinite) | Expires;
            Record(id).WriteTo(*this);
            return;
        case Group::OneValue:
        case Group::SpinRamp:
        case Group::Lifespan:
            if (n != 1) {
                return;
            }
            // These three groups share one record shape, the id and one parameter, and differ only
            // in the flags they set.
            if (kGroups[size_t(id)] == Group::SpinRamp) {
                flags |= DrivesObject;
            } else if (kGroups[size_t(id)] == Group::Lifespan) {
                flags = (flags & ~Infinite) | HasLifespan;
            }
            Record(id).Parameter(a[0]).WriteTo(*this);
            return;
        case Group::MaterialList:
            if (n >= 1) {
                WriteNameList(*this, id, n, a, &materialNames);
            }
            return;
        case Group::NameList:
            if (n < 1) {
                return;
            }
            // Mesh names and the names of hit and expire effects are also gathered in their own
            // lists. Other ids pass null, so their names go only into the reference table.
            WriteNameList(*this, id, n, a,
                          id == kEfMesh                                   ? &meshNames
                          : (id == kEfHitEffect || id == kEfExpireEffect) ? &childEffectorNames
                                                                          : nullptr);
            // Audio and wave packages cancel an emit count that was given before them. Only the
            // flag is cleared; the parsed value stays in emitCount but no longer counts.
            if ((id == kEfAudio || id == kEfWavePackage) && Has(HasEmitCount)) {
                std::string count;
                emitCount.Format(count);
                Engine3dLog(
                    "Effector::ProcessCommand: Warning!!! EFFECT: %s has an EmitCount of %s!!\n",
                    name.c_str(), count.c_str());
                flags &= ~HasEmitCount;
            }
            return;
        case Group::Colour: {
            if (n < 1) {
                return;
            }
            // Spreads one to four given colours over the four that the record always holds. The
            // row is the number given minus one: A alone gives A A A A, A B gives A B A B, and A B
            // C gives A B C B. Colours after the fourth are ignored.
            static const int kPick[4][4] = {{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 1, 2, 1}, {0, 1, 2, 3}};
            const int used = std::min(n, 4);
            Record r(id);
            for (int i = 0; i < 4; ++i) {
                r.Word(EffectorHexColour(a[kPick[used - 1][i]]));
            }
            r.WriteTo(*this);
            return;
        }
        case Group::Spin:
        case Group::Vector:
            if (n != 3) {
                return;
            }
            if (kGroups[size_t(id)] == Group::Spin) {
                flags |= DrivesObject;
            }
            Record(id).Parameter(a[0]).Parameter(a[1]).Parameter(a[2]).WriteTo(*this);
            return;
        case Group::Gravity:
            if (n == 3) {
                Record(id).Parameter(a[0]).Parameter(a[1]).Parameter(a[2]).WriteTo(*this);
            } else if (n == 1) {
                // A single value is the third component; the first two become 0, so both forms
                // produce the same record layout.
                Record(id).Parameter("0").Parameter("0").Parameter(a[0]).WriteTo(*this);
            }
            return;
        case Group::Light: {
            if (n != 2 || links.lights == nullptr) {
                return;
            }
            const StringRef lightName = InternName(a[0]);
            // The light is looked up before its reference is added, so an unknown light leaves
            // neither a record nor a stray table entry.
            LightRecord* light = links.lights->LocateLight(lightName);
            if (light == nullptr) {
                return;
            }
            Record(id).Word(AddReference(lightName, light)).Parameter(a[1]).WriteTo(*this);
            return;
        }
        case Group::AttachedLight: {
            if (n != 1 || links.lights == nullptr) {
                return;
            }
            const StringRef lightName = InternName(a[0]);
            LightRecord* light = links.lights->LocateLight(lightName);
            if (light == nullptr) {
                return;
            }
            // The effect's own name decides the outcome. Class 2 writes nothing, class 1 writes an
            // ordinary kEfLight record with the parameter 0.1, and any other class keeps the
            // attached id with the parameter 0.
            switch (AttachedLightClass(name.c_str())) {
                case 2:
                    return;
                case 1:
                    Record(kEfLight)
                        .Word(AddReference(lightName, light))
                        .Parameter("0.1")
                        .WriteTo(*this);
                    return;
                default:
                    Record(id).Word(AddReference(lightName, light)).Parameter("0").WriteTo(*this);
                    return;
            }
        }
        case Group::Collision:
            flags |= Collides;
            Record(id).WriteTo(*this);
            return;
        case Group::Emitter: {
            if (n != 2) {
                return;
            }
            const StringRef child = InternName(a[0]);
            // The child is listed here by name as well as in the reference table, whose index goes
            // into the record.
            childEffectorNames.push_back(child);
            Record(id).Word(AddReference(child)).Parameter(a[1]).WriteTo(*this);
            return;
        }
        case Group::EveryOther:
            if (n == 1) {
                // Kept as a field of the effector with a flag; no record is written, so it takes
                // no room in the code. EmitCount and OffsetOrientation work the same way.
                everyOther.Parse(a[0]);
                flags |= HasEveryOther;
            }
            return;
        case Group::ColourRamp:
            if (n == 2) {
                Record(id).Word(EffectorHexColour(a[0])).Parameter(a[1]).WriteTo(*this);
            }
            return;
        case Group::CameraJolt:
            if (n == 4) {
                Record(id)
                    .Word(AddReference(InternName(a[0])))
                    .Parameter(a[1])
                    .Parameter(a[2])
                    .Parameter(a[3])
                    .WriteTo(*this);
            }
            return;
        case Group::AudioPriority:
            if (n == 1) {
                // The cast keeps the bit pattern, so a priority of -1 is stored as four FF bytes.
                Record(id).Word(uint32_t(words::Int(a[0]))).WriteTo(*this);
            }
            return;
        case Group::EmitCount:
            if (n == 1) {
                emitCount.Parse(a[0]);
                flags |= HasEmitCount;
            }
            return;
        case Group::OffsetOrientation:
            if (n == 3) {
                for (int i = 0; i < 3; ++i) {
                    offsetOrientation[i].Parse(a[i]);
                }
                flags |= HasOffsetOrientation;
            }
            return;
        case Group::PointTrail: {
            if (n < 3) {
                return;
            }
            // Keeps the count within 4 to 255: a text of 2 gives 4, and 300 gives 255.
            const int32_t segments = std::clamp(words::Int(a[0]), 4, 255);
            // The mode is read only when exactly four values are given; otherwise it is 0.
            const uint32_t mode = n == 4 ? TrailMode(a[3]) : 0u;
            Record(id)
                .Word(uint32_t(segments))
                .Parameter(a[1])
                .Parameter(a[2])
                .Word(mode)
                .WriteTo(*this);
            return;
        }
        case Group::ObjectAction: {
            uint32_t target = 0;
            // The target is checked before anything changes, so a bad one leaves the flags and the
            // reference table as they were.
            if (n != 4 || !ActionTarget(a[3], target)) {
                return;
            }
            flags |= DrivesObject;
            Record(id)
                .Word(AddReference(InternName(a[0])))
                .Parameter(a[1])
                .Parameter(a[2])
                .Word(target)
                .WriteTo(*this);
            return;
        }
        case Group::SetSwapPackage: {
            uint32_t target = 0;
            if (n != 4 || !ActionTarget(a[3], target)) {
                return;
            }
            flags |= DrivesObject;
            // Added in its own statement so that the package gets its index before the name in
            // a[2], whatever order the chained calls evaluate their arguments in.
            const uint32_t package = AddReference(InternName(a[0]));
            Record(id)
                .Word(package)
                .Parameter(a[1])
                .Word(NameOrNull(*this, a[2]))
                .Word(target)
                .WriteTo(*this);
            return;
        }
        case Group::RemoveSwapPackage: {
            uint32_t target = 0;
            if (n != 3 || !ActionTarget(a[2], target)) {
                return;
            }
            flags |= DrivesObject;
            const uint32_t package = AddReference(InternName(a[1]));
            // Has the same field order as the SetSwapPackage record: reference, parameter,
            // reference, target.
            Record(id)
                .Word(package)
                .Parameter(a[0])
                .Word(NameOrNull(*this, a[1]))
                .Word(target)
                .WriteTo(*this);
            return;
        }
        case Group::Decal: {
            if (n != 1 || links.decals == nullptr) {
                return;
            }
            DecalPackage* package = links.decals->LocateDecalPackage(InternName(a[0]));
            // A failed lookup keeps the package set by an earlier command; a successful one
            // replaces it.
            if (package != nullptr) {
                decalPackage = package;
                flags |= HasDecal;
            }
            return;
        }
        case Group::FadeDistance: {
            if (n != 2) {
                return;
            }
            const float nearDistance = std::clamp(words::Real(a[0]), 1.0f, 1024.0f);
            float farDistance = std::clamp(words::Real(a[1]), 1.0f, 1024.0f);
            // Keeps the far distance from falling below the near one: 50 and 20 become 50 and 51.
            // Equal distances are left alone. The correction comes after the clamp, so a near
            // distance of 1024 can give a far distance of 1025.
            if (farDistance < nearDistance) {
                farDistance = nearDistance + 1.0f;
            }
            fadeNear = nearDistance;
            fadeFar = farDistance;
            // Must change together with fadeFar.
            fadeFarSquared = farDistance * farDistance;
            flags |= HasFadeDistance;
            return;
        }
        case Group::FlagRecord:
            // The last branch catches every other id of the group, so an id added to FlagRecord
            // needs its own test here.
            flags |= id == kEfNeverCull           ? NeverCull
                     : id == kEfTerminateChildren ? TerminateChildren
                                                  : ClampOk;
            Record(id).WriteTo(*this);
            return;
        case Group::PointStream: {
            if (n != 11) {
                return;
            }
            // The record always takes 36 bytes: the id, a flag byte, five floats, a byte, three
            // floats and a last byte.
            Record r(id);
            r.Byte(words::Same(a[0], "ghostbusters") ? 1 : 0);
            for (int i = 1; i <= 5; ++i) {
                r.Float(words::Real(a[i]));
            }
            r.Byte(uint8_t(words::Int(a[6])));
            for (int i = 7; i <= 9; ++i) {
                r.Float(words::Real(a[i]));
            }
            r.Byte(uint8_t(words::Int(a[10])));
            r.WriteTo(*this);
            return;
        }
    }
}

void Effector::Finalize(const std::function<uint32_t(Effector&)>& measure) {
    if (std::strcmp(name.c_str(), "ams_cloak") == 0) {
        flags |= NeverCull;
    }
    // Records stop at 4,095 bytes, so the end byte always fits.
    code[size_t(length)] = kEfEnd;
    ++length;
    code.resize(size_t(length));
    code.shrink_to_fit();

    // The order of these tests matters, as later ones override earlier ones. A colliding effect
    // drops to low, and a lifespan gives medium only if collision has not already lowered the
    // tier. An effect that expires without an emit count, or that drives an object, returns to
    // high even if it collides.
    tier = EffectsHigh;
    if (Has(Collides)) {
        tier = EffectsLow;
    }
    if (Has(HasLifespan) && tier == EffectsHigh) {
        tier = EffectsMedium;
    }
    if (Has(Expires) && !Has(HasEmitCount)) {
        tier = EffectsHigh;
    }
    if (Has(DrivesObject)) {
        tier = EffectsHigh;
    }

    // Runs last, so the callback sees the finished code, flags and tier. Without a callback the
    // size is 0.
    streamSize = measure ? measure(*this) : 0u;
    sizeClass = SizeClassOf(streamSize);
}

}  // namespace engine3d
