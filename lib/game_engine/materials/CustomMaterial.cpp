/*
 * Builds, copies and frees per-object override records, whose colour part and swap and listed
 * lists are created only when first needed. Records and colours come from the engine pools if
 * those exist and from the plain heap otherwise, while UV parts always use the heap. Material
 * names are resolved to pointers as an entry is added, so later readers compare pointers and not
 * text. The flag word mirrors which lists hold entries, and the add and remove methods keep the
 * two in step.
 */
#include "game_engine/materials/CustomMaterial.h"

#include <strings.h>

#include <new>

#include "core/memory/MyMem.h"
#include "core/memory/MyPool.h"
#include "game_engine/materials/MaterialFactory.h"

namespace engine3d {

namespace {

// With 64-bit pointers this is exact: six 32-bit words (24 bytes) and four pointers (32) make 56,
// so a new field needs a larger pool element.
static_assert(sizeof(CustomMaterial) <= 56, "a CustomMaterial fills one pooled element");
static_assert(sizeof(CustomColor) <= 72, "a CustomColor fills one pooled element");

MyPool* Pools() {
    return MyMem::Instance() != nullptr ? MyMem::Instance()->pools.get() : nullptr;
}

Material* Locate(StringRef name) {
    MaterialFactory* factory = MaterialFactory::Instance();
    return factory != nullptr ? factory->LocateMaterial(name) : nullptr;
}

}  // namespace

CustomMaterial* NewCustomMaterial() {
    MyPool* pool = Pools();
    void* memory =
        pool != nullptr ? pool->AllocCustomMaterial() : ::operator new(sizeof(CustomMaterial));
    return new (memory) CustomMaterial();
}

// Accepts null. The pool is looked up again here, so a record must be freed while the same choice
// of pool or heap holds as when it was made.
void FreeCustomMaterial(CustomMaterial* record) {
    if (record == nullptr) {
        return;
    }
    // Must come before the destructor, which leaves the colour and UV records alone.
    record->Release();
    record->~CustomMaterial();
    if (MyPool* pool = Pools()) {
        pool->FreeCustomMaterial(record);
    } else {
        ::operator delete(record);
    }
}

CustomColor* NewCustomColor() {
    MyPool* pool = Pools();
    void* memory = pool != nullptr ? pool->AllocCustomColor() : ::operator new(sizeof(CustomColor));
    return new (memory) CustomColor();
}

void FreeCustomColor(CustomColor* colour) {
    if (colour == nullptr) {
        return;
    }
    colour->~CustomColor();
    if (MyPool* pool = Pools()) {
        pool->FreeCustomColor(colour);
    } else {
        ::operator delete(colour);
    }
}

CustomMaterial::~CustomMaterial() = default;

void CustomMaterial::Release() {
    ReleaseColorAndUV();
    swapList.reset();
    listed.reset();
}

const std::vector<MaterialSwap>& CustomMaterial::Swaps() const {
    static const std::vector<MaterialSwap> kNone;
    return swapList != nullptr ? *swapList : kNone;
}

const std::vector<Material*>& CustomMaterial::Listed() const {
    static const std::vector<Material*> kNone;
    return listed != nullptr ? *listed : kNone;
}

void CustomMaterial::Clear() {
    uvFlags = flags = meshWord = frameIndex = 0;
    swapList.reset();
    listed.reset();
    ReleaseColorAndUV();
}

// Deep copy: lists, colour and UV are duplicated, so either record can be freed first. The
// materials pointed to stay shared, and the pool's link words are not touched. The source must be
// another record, because this one's colour and UV are given back before the source's are read.
void CustomMaterial::CopyFrom(const CustomMaterial& other) {
    uvFlags = other.uvFlags;
    flags = other.flags;
    meshWord = other.meshWord;
    frameIndex = other.frameIndex;
    swapList = other.swapList != nullptr
                   ? std::make_unique<std::vector<MaterialSwap>>(*other.swapList)
                   : nullptr;
    listed =
        other.listed != nullptr ? std::make_unique<std::vector<Material*>>(*other.listed) : nullptr;
    ReleaseColorAndUV();
    if (other.color != nullptr) {
        color = NewCustomColor();
        *color = *other.color;
    }
    if (other.uv != nullptr) {
        uv = new CustomUV(*other.uv);
    }
}

void CustomMaterial::ReleaseColorAndUV() {
    FreeCustomColor(color);
    color = nullptr;
    delete uv;
    uv = nullptr;
}

// Creates the colour on first use; the record keeps ownership, so callers must not free it.
CustomColor* CustomMaterial::GetColor() {
    if (color == nullptr) {
        color = NewCustomColor();
    }
    return color;
}

CustomUV* CustomMaterial::GetUV() {
    if (uv == nullptr) {
        uv = new CustomUV();
    }
    return uv;
}

void CustomMaterial::AddMaterialSwap(StringRef from, StringRef to, StringRef tag) {
    Material* fromMaterial = Locate(from);
    Material* toMaterial = Locate(to);
    if (swapList == nullptr) {
        swapList = std::make_unique<std::vector<MaterialSwap>>();
    }
    for (MaterialSwap& swap : *swapList) {
        // One entry per source material: a second swap from the same source only redirects it, and
        // the entry keeps its first tag.
        if (swap.from == fromMaterial) {
            swap.to = toMaterial;
            return;
        }
    }
    flags |= kHasSwaps;
    swapList->push_back({fromMaterial, toMaterial, tag});
}

void CustomMaterial::RemoveMaterialSwaps(StringRef tag) {
    if (tag.IsNull()) {
        swapList.reset();
        flags &= ~(kHasSwaps | kClearedWithSwaps);
        return;
    }
    if (swapList == nullptr) {
        flags &= ~(kHasSwaps | kClearedWithSwaps);
        return;
    }
    // Atoms are equal without regard to case, so the pointers compare.
    std::erase_if(*swapList, [tag](const MaterialSwap& s) { return s.tag == tag; });
    // Both bits stay set while swaps with other tags remain.
    if (swapList->empty()) {
        flags &= ~(kHasSwaps | kClearedWithSwaps);
    }
}

// Replaces all present swaps, whatever their tag. Returns true if at least one name found a
// partner.
bool CustomMaterial::SwapCombinedMaterials(const std::vector<StringRef>& names,
                                           const std::vector<StringRef>& candidates) {
    RemoveMaterialSwaps(StringRef());
    bool swapped = false;
    for (StringRef n : names) {
        const char* text = n.c_str();
        const char* plus = std::strchr(text, '+');
        if (plus == nullptr) {
            continue;
        }
        // The prefix length includes the plus sign: for "wall+a" the plus is at index 4, so k is 5
        // and "WALL+b" matches but "wallet+b" does not.
        const size_t k = size_t(plus - text) + 1;
        for (StringRef c : candidates) {
            // Candidate order matters: meeting the name itself before another match means it needs
            // no swap.
            if (c == n) {
                break;
            }
            if (std::strlen(c.c_str()) >= k && strncasecmp(c.c_str(), text, k) == 0) {
                AddMaterialSwap(n, c, StringRef());
                swapped = true;
                break;
            }
        }
    }
    return swapped;
}

// A material already listed is not added twice.
void CustomMaterial::AddListedMaterial(StringRef name) {
    Material* material = Locate(name);
    if (listed == nullptr) {
        listed = std::make_unique<std::vector<Material*>>();
    }
    for (Material* m : *listed) {
        if (m == material) {
            return;
        }
    }
    listed->push_back(material);
    flags |= kHasListed;
}

}  // namespace engine3d
