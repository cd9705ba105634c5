/*
 * Reads the client keys of terminals and of the shield generator, main and capture variants built
 * on them. Terminal and generator keys have a table each, built on first use and shared by their
 * records; a key found in a table is read there and goes no further. Other keys pass down to the
 * base records, and a variant calls both its client terminal side and its shared side, since
 * neither calls the other. The order of those two calls decides whose result the caller sees.
 */
#include "knclient/properties/ClientTerminalProperties.h"

#include "core/FileLocal.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
const RecordKeyTable<ClientTerminalProperties>& TerminalKeys() {
    using Record = ClientTerminalProperties;
    static const RecordKeyTable<Record> table = [] {
        RecordKeyTable<Record> t;
        t.Add("HasPopupDialog", &Record::hasPopupDialog);
        t.Add("mesh_sequence_override", &Record::meshSequenceOverride);
        t.Add("PopupDialogName", &Record::popupDialogName);
        t.Add("pain_terminal_swap_package", &Record::painTerminalSwapPackage);
        return t;
    }();
    return table;
}

const RecordKeyTable<ClientShieldGeneratorProperties>& GeneratorKeys() {
    using Record = ClientShieldGeneratorProperties;
    static const RecordKeyTable<Record> table = [] {
        RecordKeyTable<Record> t;
        t.Add("force_field_damage_min_time", &Record::forceFieldDamageMinTime);
        t.Add("force_field_damage_max_time", &Record::forceFieldDamageMaxTime);
        t.Add("force_field_damage_min_hit_points", &Record::forceFieldDamageMinHitPoints);
        t.Add("force_field_damage_max_hit_points", &Record::forceFieldDamageMaxHitPoints);
        return t;
    }();
    return table;
}
}  // namespace FILE_LOCAL
}  // namespace

ClientTerminalProperties::ClientTerminalProperties() = default;
ClientTerminalProperties::~ClientTerminalProperties() = default;

// A listed key returns the row's own result, even when the text does not parse, and the bases
// never see it.
bool ClientTerminalProperties::SetProperty(StringRef key, const char* text) {
    if (const auto* row = FILE_LOCAL::TerminalKeys().Find(key)) {
        return row->Read(*this, text);
    }
    (void)ClientGameObjectProperties::SetProperty(key, text);
    return TerminalProperties::SetProperty(key, text);
}

ClientShieldGeneratorProperties::ClientShieldGeneratorProperties() = default;
ClientShieldGeneratorProperties::~ClientShieldGeneratorProperties() = default;

// A terminal key such as HasPopupDialog is stored by the terminal call, then still offered to the
// shared generator, whose answer is returned.
bool ClientShieldGeneratorProperties::SetProperty(StringRef key, const char* text) {
    if (const auto* row = FILE_LOCAL::GeneratorKeys().Find(key)) {
        return row->Read(*this, text);
    }
    (void)ClientTerminalProperties::SetProperty(key, text);
    return ShieldGeneratorProperties::SetProperty(key, text);
}

ClientMainTerminalProperties::ClientMainTerminalProperties() = default;
ClientMainTerminalProperties::~ClientMainTerminalProperties() = default;

bool ClientMainTerminalProperties::SetProperty(StringRef key, const char* text) {
    (void)ClientTerminalProperties::SetProperty(key, text);
    return MainTerminalProperties::SetProperty(key, text);
}

ClientCaptureTerminalProperties::ClientCaptureTerminalProperties() = default;
ClientCaptureTerminalProperties::~ClientCaptureTerminalProperties() = default;

// Here the terminal side runs last, so a terminal key such as HasPopupDialog returns the result of
// its own table row. Where both sides write the same field, the terminal side has the last word.
bool ClientCaptureTerminalProperties::SetProperty(StringRef key, const char* text) {
    (void)CaptureTerminalProperties::SetProperty(key, text);
    return ClientTerminalProperties::SetProperty(key, text);
}
