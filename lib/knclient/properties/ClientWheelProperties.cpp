/*
 * Reads the settings of one vehicle wheel or tread and keeps the values derived from them in step.
 * SetProperty passes a key to SetSubkey, which finds it in a table built once, and then refreshes
 * the float copy of the tread. Lengths are stored together with their reciprocals, and material
 * names together with the engine handles looked up for them while the key is read.
 */
#include "knclient/properties/ClientWheelProperties.h"

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "game_engine/Engine3d.h"
#include "game_engine/MyThunk.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
using Wheel = ClientWheelProperties;
using Table = RecordKeyTable<Wheel>;
using Key = Table::Key;

// These keys fill two members at once, a length and its reciprocal or a name and its handle, so
// they can't be plain rows. kRotateMaterialLow is served by the default branch in SetSubkey.
enum SpecialTag : int {
    kRadius,
    kRollMaterial,
    kRollMaterialLow,
    kRollMaterialLength,
    kRotateMaterial,
    kRotateMaterialLow,
};

const Table& Keys() {
    static const Table table = [] {
        Table t;
        t.Add("radius", Key::Special{kRadius});
        t.Add("rollmatname", Key::Special{kRollMaterial});
        t.Add("rollmatname_low", Key::Special{kRollMaterialLow});
        t.Add("rollmatlen", Key::Special{kRollMaterialLength});
        t.Add("rotatematname", Key::Special{kRotateMaterial});
        t.Add("rotatematname_low", Key::Special{kRotateMaterialLow});
        t.Add("tread", &Wheel::tread);
        t.Add("direction", &Wheel::direction);
        t.Add("constraint", &Wheel::constraint);
        t.Add("model", &Wheel::model);
        t.Add("righttread", &Wheel::rightTread);
        t.Add("bonename", &Wheel::boneName);
        t.Add("wakebonename", &Wheel::wakeBoneName);
        t.Add("wakeindex", &Wheel::wakeIndex);
        t.Add("hasphysics", &Wheel::hasPhysics);
        return t;
    }();
    return table;
}

// A length and its reciprocal; 0 or less is refused.
bool ReadLength(const char* key, const char* text, float& length, float& inverse) {
    float value = 0.0f;
    if (!Properties::ParseFloat(text, value)) {
        return false;
    }
    // Written as a negated comparison so that a NaN is refused too; "value <= 0" would let it
    // through.
    if (!(value > 0.0f)) {
        klog::Error("ClientWheelProperties", "SetProperty",
                    "%s must be above 0 (its reciprocal is used); '%s' ignored", key, text);
        return false;
    }
    // Both are written only after the checks have passed, so a refused text leaves the old pair
    // intact. A length of 4 stores 0.25 beside it.
    length = value;
    inverse = 1.0f / value;
    return true;
}

// The name, and the engine's material of that name when it has one; the
// engine makes a material for any name it is asked for, so existence is
// asked first.
bool ReadMaterial(const char* text, StringRef& name, engine3d::E3DHandle& handle) {
    (void)Properties::ParseStringRef(text, name);
    // Cleared first so that a new name without a material does not keep the handle of the previous
    // one.
    handle = engine3d::E3DHandle{};
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    engine3d::MyThunk* thunk = engine != nullptr ? engine->GetThunk() : nullptr;
    if (thunk != nullptr && thunk->MaterialExists(name)) {
        handle = thunk->LocateMaterial(name);
    }
    // A name without a material, or an engine that is not there yet, is no error: the name is
    // kept, the handle stays empty and the key counts as read.
    return true;
}
}  // namespace FILE_LOCAL
}  // namespace

ClientWheelProperties::ClientWheelProperties() = default;
ClientWheelProperties::~ClientWheelProperties() = default;

// treadAsFloat is refreshed after any key, whatever the result. Code that writes tread directly
// must update the copy itself.
bool ClientWheelProperties::SetProperty(StringRef key, const char* text) {
    const bool result = SetSubkey(key, text);
    treadAsFloat = static_cast<float>(tread);
    return result;
}

// Keys outside the table go to the base class, and its answer is returned.
bool ClientWheelProperties::SetSubkey(StringRef key, const char* text) {
    const FILE_LOCAL::Key* row = FILE_LOCAL::Keys().Find(key);
    if (row == nullptr) {
        return Properties::SetProperty(key, text);
    }
    return row->ReadSpecialOnly(*this, text, [&](int tag, int32_t FILE_LOCAL::Wheel::*) {
        switch (tag) {
            case FILE_LOCAL::kRadius:
                return FILE_LOCAL::ReadLength("radius", text, radius, inverseRadius);
            case FILE_LOCAL::kRollMaterialLength:
                return FILE_LOCAL::ReadLength("rollmatlen", text, rollMaterialLength,
                                              inverseRollMaterialLength);
            case FILE_LOCAL::kRollMaterial:
                return FILE_LOCAL::ReadMaterial(text, rollMaterialName, rollMaterial);
            case FILE_LOCAL::kRollMaterialLow:
                return FILE_LOCAL::ReadMaterial(text, rollMaterialNameLow, rollMaterialLow);
            case FILE_LOCAL::kRotateMaterial:
                return FILE_LOCAL::ReadMaterial(text, rotateMaterialName, rotateMaterial);
            default:
                return FILE_LOCAL::ReadMaterial(text, rotateMaterialNameLow, rotateMaterialLow);
        }
    });
}
