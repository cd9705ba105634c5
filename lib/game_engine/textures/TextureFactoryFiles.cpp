// The flat-file registry of the texture factory: low-resolution flat files
// in registration order, full-resolution ones in patch, class and overlay
// slots, and the look-up of a texture file among them or as a loose file.
#include <cstring>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/files/FileMemory.h"
#include "game_engine/E3D_FileServices.h"
#include "game_engine/Engine3dLog.h"
#include "game_engine/FlatFile.h"
#include "game_engine/textures/DdsHeader.h"
#include "game_engine/textures/TextureFactory.h"
#include "platform/os/File.h"

namespace engine3d {

namespace {

// The class slot of a file class, -1 when it has none.
int ClassSlot(uint32_t classBits) {
    struct Row {
        uint32_t bits;
        int slot;
    };
    // Slots need not follow bit order: 0x10000 takes 15 while 0x8000 takes 16. The table has no
    // row for the patch class, whose slot FindFlatFile takes from kPatchClassSlot, nor for
    // overlays, which have their own list.
    static constexpr Row kSlots[] = {{0x1, 0},     {0x4, 2},      {0x8, 3},     {0x10, 4},
                                     {0x20, 5},    {0x40, 6},     {0x80, 7},    {0x100, 8},
                                     {0x200, 9},   {0x400, 10},   {0x800, 11},  {0x1000, 12},
                                     {0x4000, 14}, {0x10000, 15}, {0x8000, 16}, {0x40000, 18}};
    // The whole value must match, so combined bits have no slot: 0x4 gives 2 and 0x8 gives 3, but
    // 0xC gives -1.
    for (const Row& row : kSlots) {
        if (row.bits == classBits) {
            return row.slot;
        }
    }
    return -1;
}

// The texture an entry names: the entry name without its four-character
// extension; the null name for entries without one.
StringRef TextureNameOf(StringRef entry) {
    if (entry.IsNull()) {
        return StringRef::NullName();
    }
    const std::string text = entry.c_str();
    // At least one character must remain before the extension: "a.dds" becomes "a", while ".dds"
    // with its four characters gives the null name. The last four characters are cut without
    // checking that they begin with a dot.
    if (text.size() <= 4) {
        return StringRef::NullName();
    }
    return InternName(text.substr(0, text.size() - 4).c_str());
}

// Flat files are read in overlay slots up to this index (a bound on what a
// caller can make the list grow to).
constexpr int kMaxOverlays = 4096;

}  // namespace

// Looks the archive up by its entry name, then looks for its index under the name that FlatFile
// derives from it. Null means that no pack lists the archive; one that is listed but reads as
// empty is logged and still yields a FlatFile.
std::unique_ptr<FlatFile> TextureFactory::OpenPackedFlatFile(StringRef name) {
    // Only a plain entry name is asked for: a path is the loose road's.
    if (files_ == nullptr || name.IsNull() || !platform::os::IsSafeContentName(name.c_str())) {
        return nullptr;
    }
    StringRef pack = StringRef::NullName();
    uint32_t size = 0;
    if (!files_->LocatePackedFile(name, pack, size)) {
        return nullptr;
    }
    std::vector<uint8_t> archive = files_->LoadFile(name);
    if (archive.empty()) {
        Engine3dLog("TextureFactory: flat file %s could not be read from %s\n", name.c_str(),
                    pack.c_str());
    }
    std::vector<uint8_t> index;
    const StringRef indexName = InternName(FlatFile::IndexNameOf(name.c_str()).c_str());
    // An index name equal to the archive's own name would load the archive again as its index.
    // Without an index entry the vector stays empty. The look-up reuses pack and size, so the
    // archive's values are gone afterwards.
    if (indexName != name && files_->LocatePackedFile(indexName, pack, size)) {
        index = files_->LoadFile(indexName);
    }
    return std::make_unique<FlatFile>(name, std::move(archive), std::move(index));
}

// Tries the content folder first, then the open packs. The result is never null: a file found in
// neither place becomes a FlatFile with an empty path, and the outcome of Open is dropped, so
// RegisterFlatFile detects failure by an empty entry list.
std::unique_ptr<FlatFile> TextureFactory::OpenFlatFile(StringRef name, uint32_t classBits) {
    const auto path = platform::os::FindContentFile(contentRoot_, name.c_str());
    std::unique_ptr<FlatFile> file;
    if (path) {
        file = std::make_unique<FlatFile>(name, *path);
    } else if (file = OpenPackedFlatFile(name); file == nullptr) {
        Engine3dLog(
            "TextureFactory: flat file %s not found in the content folder or an open pack\n",
            name.c_str());
        file = std::make_unique<FlatFile>(name, std::string());
    }
    (void)file->Open(FileMemory::kStreamed);
    // FindFlatFile compares this value when it searches the low-resolution files, so it must be
    // set before the file is registered.
    file->classBits = classBits;
    return file;
}

// Registers a low-resolution flat file and creates a Texture for each entry name that has none
// yet. Entries are either attached at once or only registered for a later read. The answer is true
// when a file of that name was already there and nothing was done, and false after a new
// registration.
bool TextureFactory::SetTextureFlatFile(StringRef name, uint32_t classBits, uint32_t loadMask,
                                        bool loadNow) {
    for (auto it = lowFiles_.begin(); it != lowFiles_.end(); ++it) {
        // A map-class file replaces the first map-class file found, whatever the names are, so
        // giving the same map name again opens the file anew. For other classes a known name ends
        // the call.
        if (classBits == kMapClass) {
            if ((*it)->classBits == kMapClass) {
                ForgetFlatFile(it->get());
                // The erase invalidates the iterator, so the loop has to end here.
                lowFiles_.erase(it);
                break;
            }
        } else if ((*it)->GetName() == name) {
            return true;
        }
    }
    std::unique_ptr<FlatFile> file = OpenFlatFile(name, classBits);
    bool allLoaded = true;
    for (const FlatFile::Entry& entry : file->GetEntries()) {
        const StringRef textureName = TextureNameOf(entry.name);
        if (textureName.IsNull()) {
            continue;
        }
        auto& slot = textures_[textureName];
        if (slot == nullptr) {
            slot = std::make_unique<Texture>(*this, textureName);
        }
        Texture& texture = *slot;
        // The low-resolution copy that came first stays; a later entry of the same texture name is
        // logged and skipped, and does not keep this file open.
        if (texture.lowCopy != nullptr) {
            Engine3dLog(
                "TextureFactory::SetTextureFlatFile: WARNING*** Texture(%s) is duplicated "
                "in FlatFile: %s\n",
                entry.name.c_str(), name.c_str());
            continue;
        }
        TextureLoader* policy = PolicyOf(textureName);
        // A texture without a policy loads with the file. With loadNow false no entry is read
        // here, whatever its policy says.
        if (loadNow && (policy == nullptr || policy->LoadWithFlatFile())) {
            const uint8_t* data = file->ReadAt(entry.offset, entry.size);
            if (data != nullptr && entry.size != 0) {
                texture.AttachLowResEntry(entry.name, data, entry.size, classBits, loadMask, true);
            }
            continue;
        }
        texture.RegisterLowResEntry(entry.name, classBits, loadMask);
        allLoaded = false;
    }
    // Entries that were only registered still have to be read through this file, so a single one
    // of them keeps it open.
    if (allLoaded) {
        file->Close();
    }
    lowFiles_.push_back(std::move(file));
    return false;
}

// Finds the place for a full-resolution file. The index counts only for patches and overlays;
// other classes have one slot each. A pointer into the overlay list holds only until that list
// grows again.
std::unique_ptr<FlatFile>* TextureFactory::FullSlot(uint32_t classBits, int index) {
    if (classBits == kPatchClass) {
        return index >= 0 && index < kPatchSlots ? &patchSlots_[size_t(index)] : nullptr;
    }
    if (classBits == kOverlayClass) {
        if (index < 0 || index >= kMaxOverlays) {
            return nullptr;
        }
        // Growing fills the gap with null slots: index 5 on an empty list makes six slots, so
        // every walk over the overlays must expect null.
        if (overlays_.size() < size_t(index) + 1) {
            overlays_.resize(size_t(index) + 1);
        }
        return &overlays_[size_t(index)];
    }
    const int slot = ClassSlot(classBits);
    return slot >= 0 ? &classSlots_[size_t(slot)] : nullptr;
}

bool TextureFactory::RegisterFlatFile(uint32_t classBits, StringRef name, int index) {
    std::unique_ptr<FlatFile>* slot = FullSlot(classBits, index);
    if (slot == nullptr) {
        return false;
    }
    // The old file goes before the new one is opened, so a failed registration leaves the slot
    // empty. Its textures are not unloaded here, unlike in ReleaseFlatFile.
    if (*slot != nullptr) {
        ForgetFlatFile(slot->get());
        slot->reset();
    }
    std::unique_ptr<FlatFile> file = OpenFlatFile(name, classBits);
    if (file->GetEntries().empty()) {
        return false;
    }
    *slot = std::move(file);
    return true;
}

// Unloads and frees the textures named by the entries, and skips names the registry does not know.
// The file itself is left alone, so callers that drop it must do so afterwards, while its entries
// can still be read.
void TextureFactory::ReleaseListed(FlatFile& file) {
    for (const FlatFile::Entry& entry : file.GetEntries()) {
        const StringRef textureName = TextureNameOf(entry.name);
        if (Texture* texture = textureName.IsNull() ? nullptr : FindTexture(textureName)) {
            texture->Unload(true, true);
            FreeTexture(textureName);
        }
    }
}

bool TextureFactory::ReleaseFlatFile(uint32_t classBits, StringRef, int index) {
    // FullSlot would grow the overlay list for an index past its end, so a release checks the
    // range first.
    if (classBits == kOverlayClass && (index < 0 || size_t(index) >= overlays_.size())) {
        return false;
    }
    std::unique_ptr<FlatFile>* slot = FullSlot(classBits, index);
    if (slot == nullptr || *slot == nullptr) {
        return false;
    }
    ReleaseListed(**slot);
    ForgetFlatFile(slot->get());
    slot->reset();
    return false;
}

bool TextureFactory::ReleaseTextureFlatFile(StringRef name) {
    for (auto it = lowFiles_.begin(); it != lowFiles_.end(); ++it) {
        if ((*it)->GetName() == name) {
            // The entry list is needed to find the textures, and batch entries must let go of the
            // file before the erase destroys it.
            ReleaseListed(**it);
            ForgetFlatFile(it->get());
            lowFiles_.erase(it);
            return true;
        }
    }
    return false;
}

// The low-resolution search wants the exact class and takes the earliest registered file. The
// full-resolution search uses the class only to choose which slot to try first, and then accepts
// the entry from any slot.
FlatFile* TextureFactory::FindFlatFile(StringRef name, uint32_t classBits, bool lowResolution) {
    const auto holds = [name](const std::unique_ptr<FlatFile>& file) {
        return file != nullptr && file->Find(name) != nullptr;
    };
    if (lowResolution) {
        for (auto& file : lowFiles_) {
            if (file->classBits == classBits && holds(file)) {
                return file.get();
            }
        }
        return nullptr;
    }
    // Patches come before all other files, and the highest index wins: an entry held by patches 3
    // and 7 is taken from 7.
    for (int i = kPatchSlots - 1; i >= 0; --i) {
        if (holds(patchSlots_[size_t(i)])) {
            return patchSlots_[size_t(i)].get();
        }
    }
    const int own = classBits == kPatchClass ? kPatchClassSlot : ClassSlot(classBits);
    if (own >= 0 && holds(classSlots_[size_t(own)])) {
        return classSlots_[size_t(own)].get();
    }
    // With no slot of its own, own is -1 and this loop covers all the class slots.
    for (int i = 0; i < kClassSlots; ++i) {
        if (i != own && holds(classSlots_[size_t(i)])) {
            return classSlots_[size_t(i)].get();
        }
    }
    for (auto& file : overlays_) {
        if (holds(file)) {
            return file.get();
        }
    }
    return nullptr;
}

// Reads from a flat file if one holds the name and the read succeeds; otherwise it falls through
// to the loose file and then the pack. On failure the reader is reset to no data.
bool TextureFactory::GetTextureFile(StringRef fileName, ByteReader& reader, uint32_t classBits,
                                    bool lowResolution) {
    if (FlatFile* file = FindFlatFile(fileName, classBits, lowResolution); file != nullptr) {
        const FlatFile::Entry* entry = file->Find(fileName);
        if (const uint8_t* data = file->ReadAt(entry->offset, entry->size); data != nullptr) {
            reader.Reset(data, entry->size);
            return true;
        }
    }
    // The buffer is a member so that loose bytes outlast the call. They last until the next call
    // that gets past the flat files, which empties it here.
    looseBuffer_.clear();
    looseBuffer_.shrink_to_fit();
    // A loose file is found by its own name: in the content folder first,
    // else as an entry of an open pack through the file services.
    if (!fileName.IsNull() && platform::os::IsSafeContentName(fileName.c_str())) {
        if (const auto path = platform::os::FindContentPath(contentRoot_, fileName.c_str())) {
            platform::os::MappedFile mapped;
            if (mapped.Open(*path) && mapped.Size() > 0) {
                // The bytes are copied because the mapping ends with this block. An empty loose
                // file is passed over, and the pack is tried next.
                looseBuffer_.assign(mapped.Data(), mapped.Data() + mapped.Size());
            }
        }
        StringRef pack = StringRef::NullName();
        uint32_t size = 0;
        if (looseBuffer_.empty() && files_ != nullptr &&
            files_->LocatePackedFile(fileName, pack, size)) {
            looseBuffer_ = files_->LoadFile(fileName);
        }
    }
    if (looseBuffer_.empty()) {
        Engine3dLog("TextureFactory::GetTextureFile: TEXTURE FILE NOT FOUND: %s\n",
                    fileName.c_str());
        reader.Reset(nullptr, 0);
        return false;
    }
    reader.Reset(looseBuffer_.data(), looseBuffer_.size());
    return true;
}

// Must run before a flat file is destroyed, since waiting batch entries hold plain pointers to it.
// The entries keep their places with a null file, so the batch count does not change.
void TextureFactory::ForgetFlatFile(FlatFile* file) {
    for (int i = 0; i < batchCount_; ++i) {
        if (batch_[size_t(i)].file == file) {
            batch_[size_t(i)].file = nullptr;
        }
    }
}

FlatFile* TextureFactory::FindRegisteredFlatFile(StringRef name) const {
    const auto findIn = [name](const auto& slots) -> FlatFile* {
        for (const std::unique_ptr<FlatFile>& file : slots) {
            if (file != nullptr && file->GetName() == name) {
                return file.get();
            }
        }
        return nullptr;
    };
    // After the low-resolution files come patches, class slots and overlays, each from the lowest
    // index up.
    for (FlatFile* file :
         {findIn(lowFiles_), findIn(patchSlots_), findIn(classSlots_), findIn(overlays_)}) {
        if (file != nullptr) {
            return file;
        }
    }
    return nullptr;
}

// Finds the file by address, not by name. The file is destroyed on success, so the caller's
// reference is dead once this returns true.
bool TextureFactory::ReleaseFlatFile(const FlatFile& file) {
    const auto releaseIn = [this, &file](auto& slots) {
        for (std::unique_ptr<FlatFile>& slot : slots) {
            if (slot.get() == &file) {
                ReleaseListed(*slot);
                ForgetFlatFile(slot.get());
                slot.reset();
                return true;
            }
        }
        return false;
    };
    if (releaseIn(lowFiles_)) {
        // The other loops over the low-resolution files do not test for null, so the emptied slot
        // is removed. The patch, class and overlay slots may stay null and keep their indices.
        std::erase(lowFiles_, nullptr);
        return true;
    }
    return releaseIn(patchSlots_) || releaseIn(classSlots_) || releaseIn(overlays_);
}

bool TextureFactory::UnloadFlatFileTextures(StringRef name) {
    FlatFile* file = name.IsNull() ? nullptr : FindRegisteredFlatFile(name);
    if (file == nullptr) {
        return false;
    }
    ReleaseListed(*file);
    return true;
}

int32_t TextureFactory::LoadSizeClass(TextureKind sizeClass, StringRef name) {
    FlatFile* file = name.IsNull() ? nullptr : FindRegisteredFlatFile(name);
    // Kind 0 is what FindTextureKind answers for no match, so it is not accepted as a size class.
    if (file == nullptr || sizeClass <= 0) {
        return 0;
    }
    int32_t loaded = 0;
    // The names first: reading an entry reuses the shared stream buffer.
    std::vector<StringRef> matching;
    for (const FlatFile::Entry& entry : file->GetEntries()) {
        // Each entry is read just to learn its kind from the DDS header; entries that cannot be
        // read are skipped.
        const uint8_t* data = file->ReadAt(entry.offset, entry.size);
        if (data == nullptr) {
            continue;
        }
        ByteReader reader(data, entry.size);
        if (GetDdsTextureKind(reader) == sizeClass) {
            matching.push_back(TextureNameOf(entry.name));
        }
    }
    for (StringRef texture : matching) {
        if (!texture.IsNull() && LoadTexture(texture)) {
            ++loaded;
        }
    }
    return loaded;
}

}  // namespace engine3d
