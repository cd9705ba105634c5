/*
 * Reads the text settings of deployed explosives and mines into their client records. A key found
 * in the class's own table is read there and goes no further; a miss passes to the base readers,
 * and a mine asks the explosive reader before the shared mine record.
 */
#include "knclient/properties/ClientExplosiveProperties.h"

#include "knobjects/shared/properties/RecordKeyTable.h"

ClientExplosiveProperties::ClientExplosiveProperties() = default;
ClientExplosiveProperties::~ClientExplosiveProperties() = default;

bool ClientExplosiveProperties::SetProperty(StringRef key, const char* text) {
    static const RecordKeyTable<ClientExplosiveProperties> keys = [] {
        RecordKeyTable<ClientExplosiveProperties> t;
        t.Add("render_range", &ClientExplosiveProperties::renderRange);
        return t;
    }();
    if (const auto* row = keys.Find(key)) {
        return row->Read(*this, text);
    }
    return ClientGameObjectProperties::SetProperty(key, text);
}

ClientHEMineProperties::ClientHEMineProperties() = default;
ClientHEMineProperties::~ClientHEMineProperties() = default;

bool ClientHEMineProperties::SetProperty(StringRef key, const char* text) {
    static const RecordKeyTable<ClientHEMineProperties> keys = [] {
        RecordKeyTable<ClientHEMineProperties> t;
        t.Add("effect_detonate", &ClientHEMineProperties::detonateEffect);
        t.Add("effect_dud", &ClientHEMineProperties::dudEffect);
        return t;
    }();
    if (const auto* row = keys.Find(key)) {
        return row->Read(*this, text);
    }
    (void)ClientExplosiveProperties::SetProperty(key, text);
    // The answer is the shared record's alone, even for render_range, which the explosive reader
    // has already handled by this point.
    return HEMineProperties::SetProperty(key, text);
}
