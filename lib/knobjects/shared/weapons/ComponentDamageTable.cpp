/*
 * Keeps per-component damage in an ordered map, scales numbers by it and carries it through a bit
 * stream. A component without an entry counts as factor 1.0, so callers can scale without asking
 * first. Write and Read match field by field: a change of width or order in one needs the same
 * change in the other. The optional wrapper gives the same neutral answers while it holds no
 * table.
 */
#include "knobjects/shared/weapons/ComponentDamageTable.h"

#include <vector>

#include <cstdint>
#include "core/BitStream.h"
#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"

namespace {
namespace FILE_LOCAL {

// The map key is a signed 32-bit number, but the stream field has 16 bits: -1 and 65536 are both
// refused.
bool FitsComponentField(int32_t component) {
    return component >= 0 && component <= 0xFFFF;
}

// n x factor nudged by 0.01 away from zero, in double: a float product
// loses whole numbers above 2^24, and a nudge toward +inf would drop an
// exact negative product such as -10 x 0.3 to -2.
double NudgedProduct(double n, float factor) {
    const double product = n * static_cast<double>(factor);
    // 0.7f is stored slightly below 0.7, so 10 x 0.7f is about 6.9999999 and would truncate to 6;
    // the nudge lifts it to about 7.01, which gives 7.
    return product < 0.0 ? product - 0.01 : product + 0.01;
}

}  // namespace FILE_LOCAL
}  // namespace

void ComponentDamageTable::Set(int32_t component, uint16_t value, float factor, bool flag) {
    ComponentDamage& entry = mEntries[component];
    entry.value = value;
    entry.factor = factor;
    entry.flag = flag;
}

void ComponentDamageTable::Remove(int32_t component) {
    mEntries.erase(component);
}

bool ComponentDamageTable::AnyFlagged() const {
    for (const auto& [component, entry] : mEntries) {
        if (entry.flag) {
            return true;
        }
    }
    return false;
}

bool ComponentDamageTable::Get(int32_t component, uint16_t& value, float& factor,
                               bool& flag) const {
    const auto it = mEntries.find(component);
    // The outputs are filled on this path too, so a caller that ignores the result still works
    // with neutral values.
    if (it == mEntries.end()) {
        value = 0;
        factor = 1.0f;
        flag = false;
        return false;
    }
    value = it->second.value;
    factor = it->second.factor;
    flag = it->second.flag;
    return true;
}

float ComponentDamageTable::GetFactor(int32_t component) const {
    const auto it = mEntries.find(component);
    return it != mEntries.end() ? it->second.factor : 1.0f;
}

uint32_t ComponentDamageTable::ScaleInteger(uint32_t n, int32_t component) const {
    const double value = FILE_LOCAL::NudgedProduct(n, GetFactor(component));
    // Written as a negated test because NaN fails every comparison and must end up here as well.
    if (!(value > 0.0)) {
        return 0;  // negative products and NaN
    }
    // Converting a double outside the target range is undefined, so the limit is tested before the
    // cast: 3000000000 x 2.0 gives UINT32_MAX.
    return value >= 4294967295.0 ? UINT32_MAX : static_cast<uint32_t>(value);
}

int32_t ComponentDamageTable::ScaleInteger(int32_t n, int32_t component) const {
    const double value = FILE_LOCAL::NudgedProduct(n, GetFactor(component));
    // Only NaN differs from itself; it would pass both range tests below and reach the cast.
    if (!(value == value)) {
        return 0;
    }
    if (value >= 2147483647.0) {
        return INT32_MAX;
    }
    if (value <= -2147483648.0) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value);  // toward zero
}

void ComponentDamageTable::CollectComponents(std::set<int32_t>& components) const {
    for (const auto& [component, entry] : mEntries) {
        components.insert(component);
    }
}

void ComponentDamageTable::Write(BitStream& stream) const {
    uint32_t count = 0;
    for (const auto& [component, entry] : mEntries) {
        if (FILE_LOCAL::FitsComponentField(component)) {
            ++count;
        } else {
            klog::Error("ComponentDamageTable", "Write",
                        "Component %d does not fit the stream and is left out", component);
        }
    }
    // Components 0 to 65535 allow 65536 entries, one more than the 16-bit count can state; with
    // all of them present, 65535 is left out.
    if (count > 0xFFFF) {
        count = 0xFFFF;
    }
    stream.WriteUInt32(count, kCountBits);
    uint32_t written = 0;
    for (const auto& [component, entry] : mEntries) {
        if (written == count) {
            break;
        }
        // Must skip by the same test as the counting pass, or the entries written would no longer
        // match the count a reader loops over.
        if (!FILE_LOCAL::FitsComponentField(component)) {
            continue;
        }
        stream.WriteUInt32(static_cast<uint32_t>(component), kComponentBits);
        stream.WriteUInt32(entry.value, kValueBits);
        stream.WriteRawFloat(entry.factor);
        stream.WriteUInt32(entry.flag ? 1u : 0u, 1);
        ++written;
    }
}

void ComponentDamageTable::Read(BitStream& stream) {
    struct ReadEntry {
        int32_t component;
        ComponentDamage damage;
    };
    const uint32_t count = stream.ReadUInt32(kCountBits);
    std::vector<ReadEntry> read;
    read.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        ReadEntry entry{};
        entry.component = static_cast<int32_t>(stream.ReadUInt32(kComponentBits));
        entry.damage.value = static_cast<uint16_t>(stream.ReadUInt32(kValueBits));
        entry.damage.factor = stream.ReadRawFloat();
        entry.damage.flag = stream.ReadUInt32(1) != 0;
        read.push_back(entry);
    }
    // Applied in stream order, so a component listed twice ends up with its last values.
    for (const ReadEntry& entry : read) {
        mEntries[entry.component] = entry.damage;
    }
}

// --- a table that may not exist yet --------------------------------------------------------

ComponentDamageTable& OptionalComponentDamage::Ensure() {
    // Later calls return the same table; the reference holds until Replace or Drop gives that
    // table up.
    if (mTable == nullptr) {
        mTable = std::make_unique<ComponentDamageTable>();
    }
    return *mTable;
}

bool OptionalComponentDamage::Get(int32_t component, uint16_t& value, float& factor,
                                  bool& flag) const {
    if (!Exists()) {
        value = 0;
        factor = 1.0f;
        flag = false;
        return false;
    }
    return mTable->Get(component, value, factor, flag);
}

void OptionalComponentDamage::CollectComponents(std::set<int32_t>& components) const {
    if (Exists()) {
        mTable->CollectComponents(components);
    }
}
