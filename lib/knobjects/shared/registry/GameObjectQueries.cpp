// Spatial and per-type queries over the registered objects and the two
// registry checksums.
#include <strings.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <string>

#include "core/FileLocal.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"

namespace {
namespace FILE_LOCAL {

// Left squared to spare a root per object; callers compare it with the squared radius.
float SquaredDistance(const Vector3d& a, const Vector3d& b) {
    const Vector3d d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

// Falls back to a comparison that ignores case, reached only when both names are non-null.
bool SameClassName(StringRef name, StringRef wanted) {
    if (name == wanted) {
        return true;
    }
    if (name.IsNull() || wanted.IsNull()) {
        return false;
    }
    return strcasecmp(name.c_str(), wanted.c_str()) == 0;
}

// RFC 1950's running checksum: two sums modulo 65,521, starting at 1.
struct Adler32 {
    static constexpr uint32_t kModulus = 65521;
    uint32_t a = 1;
    uint32_t b = 0;
    void Add(uint8_t byte) {
        // Reducing after each byte keeps both sums below 65,521, so the 32-bit additions cannot
        // overflow and b fits the upper half of Value. A first byte of 97 gives a = 98 and b = 98,
        // hence 0x00620062.
        a = (a + byte) % kModulus;
        b = (b + a) % kModulus;
    }
    uint32_t Value() const { return (b << 16) | a; }
};

}  // namespace FILE_LOCAL
}  // namespace

GameObject* GameObjectManager::FindNearestObject(const Vector3d& point, uint32_t typeId) const {
    return FindNearestObject(point, typeId, StringRef(), std::numeric_limits<float>::infinity());
}

GameObject* GameObjectManager::FindNearestObject(const Vector3d& point, uint32_t typeId,
                                                 float radius) const {
    return FindNearestObject(point, typeId, StringRef(), radius);
}

GameObject* GameObjectManager::FindNearestObject(const Vector3d& point, uint32_t typeId,
                                                 StringRef className) const {
    return FindNearestObject(point, typeId, className, std::numeric_limits<float>::infinity());
}

// Walks all registered objects and keeps the nearest match. On equal distances the one met first
// stays, and the result is null when nothing qualifies. The radius itself is excluded: with radius
// 10 the limit is 100, and a squared distance of exactly 100 fails.
GameObject* GameObjectManager::FindNearestObject(const Vector3d& point, uint32_t typeId,
                                                 StringRef className, float radius) const {
    // Without a radius the limit is infinite, so only the strict "nearer
    // than the best so far" test decides.
    const float limit = radius * radius;
    float best = std::numeric_limits<float>::max();
    GameObject* result = nullptr;
    for (const auto& [guid, object] : mObjectsByGuid) {
        if (!object->IsKindOf(typeId)) {
            continue;
        }
        // A null className switches this filter off.
        if (!className.IsNull() && !FILE_LOCAL::SameClassName(object->GetClassName(), className)) {
            continue;
        }
        const float d = FILE_LOCAL::SquaredDistance(point, object->GetPosition());
        if (d < best && d < limit) {
            result = object;
            best = d;
        }
    }
    return result;
}

// The two vectors run in parallel: squaredDistances[i] belongs to objects[i], and an object 3
// units away is stored as 9. Entries follow the registry's walk, not the distance, and earlier
// contents are dropped even if nothing is found.
int32_t GameObjectManager::FindObjectsInRadius(const Vector3d& point, uint32_t typeId, float radius,
                                               std::vector<GameObject*>& objects,
                                               std::vector<float>& squaredDistances) const {
    objects.clear();
    squaredDistances.clear();
    const float limit = radius * radius;
    for (const auto& [guid, object] : mObjectsByGuid) {
        if (!object->IsKindOf(typeId)) {
            continue;
        }
        const float d = FILE_LOCAL::SquaredDistance(point, object->GetPosition());
        if (d < limit) {
            objects.push_back(object);
            squaredDistances.push_back(d);
        }
    }
    return static_cast<int32_t>(objects.size());
}

// Keys are true distances here, so walking the map goes from nearest to farthest. With clearFirst
// false, several queries can gather into one map.
int32_t GameObjectManager::FindObjectsByDistance(const Vector3d& point, uint32_t typeId,
                                                 float radius, std::map<float, GameObject*>& out,
                                                 bool clearFirst, bool matchByKind) const {
    if (clearFirst) {
        out.clear();
    }
    const float limit = radius * radius;
    int32_t count = 0;
    for (const auto& [guid, object] : mObjectsByGuid) {
        // matchByKind also accepts whatever IsKindOf counts as the type; otherwise the type id
        // must be equal.
        const bool matches = matchByKind ? object->IsKindOf(typeId) : object->GetTypeId() == typeId;
        if (!matches) {
            continue;
        }
        const float d = FILE_LOCAL::SquaredDistance(point, object->GetPosition());
        if (d < limit) {
            // emplace leaves an existing key alone, so two objects both at distance 5 make one
            // entry yet raise the count by 2. The count is of matches, not of entries.
            out.emplace(std::sqrt(d), object);
            ++count;
        }
    }
    return count;
}

void GameObjectManager::GetObjectsOfType(uint32_t typeId, std::vector<GameObject*>& out) const {
    out.clear();
    // The bound guards the array index; an id beyond it yields an empty list. The caller gets a
    // copy, which later registry changes do not alter.
    if (typeId < kTypeIdCount) {
        out.assign(mTypeLists[typeId].begin(), mTypeLists[typeId].end());
    }
}

// Adler-32 depends on byte order, so two registries agree only if they are walked in the same
// order. An empty registry gives 0, while one holding only objects with map id 0 gives the
// starting value 1.
uint32_t GameObjectManager::ComputeMapObjectChecksum() const {
    if (mObjectsByGuid.empty()) {
        return 0;
    }
    FILE_LOCAL::Adler32 sum;
    for (const auto& [guid, object] : mObjectsByGuid) {
        if (object->GetMapId() == 0) {
            continue;
        }
        const StringRef name = object->GetClassName();
        const char* text = name.IsNull() ? "" : name.c_str();
        // At most 256 characters of the name count, in lower case, so spelling differences in case
        // do not alter the sum.
        for (size_t i = 0; i < 256 && text[i] != '\0'; ++i) {
            sum.Add(static_cast<uint8_t>(std::tolower(static_cast<unsigned char>(text[i]))));
        }
        const uint32_t mapId = object->GetMapId();
        const uint32_t typeId = object->GetTypeId();
        // Eight bytes follow the name: two of the map id, two of the guid and four of the type id,
        // low byte first. A map id of 0x1234 adds 0x34, then 0x12. Shifting rather than copying
        // memory keeps the result the same on any machine.
        sum.Add(static_cast<uint8_t>(mapId & 0xFF));
        sum.Add(static_cast<uint8_t>((mapId >> 8) & 0xFF));
        sum.Add(static_cast<uint8_t>(guid & 0xFF));
        sum.Add(static_cast<uint8_t>(guid >> 8));
        for (int shift = 0; shift < 32; shift += 8) {
            sum.Add(static_cast<uint8_t>((typeId >> shift) & 0xFF));
        }
    }
    return sum.Value();
}

// Computed on the first call and then kept, so a type name changed later does not show in the
// result. Names are added in index order, which therefore matters as well.
uint32_t GameObjectManager::GetTypeNamesChecksum() {
    if (mTypeNamesChecksum != 0) {
        return mTypeNamesChecksum;
    }
    FILE_LOCAL::Adler32 sum;
    for (uint32_t i = 0; i < PropertiesManager::GetTypeCount(); ++i) {
        const StringRef& name = GetTypeNameAt(i);
        if (name.IsNull()) {
            continue;
        }
        for (const char* c = name.c_str(); *c != '\0'; ++c) {
            sum.Add(static_cast<uint8_t>(std::tolower(static_cast<unsigned char>(*c))));
        }
    }
    // Zero marks "not computed yet", so a sum that comes out as 0 is stored as 1.
    mTypeNamesChecksum = sum.Value() != 0 ? sum.Value() : 1;
    return mTypeNamesChecksum;
}
