#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "game_engine/render/RenderSeams.h"

namespace engine3d {

class Material;
class MeshSection;
class TextureFactory;

// What the queue needs of materials: the queued mark (material flag
// 0x1000000) and the priming of their textures, which clears the mark.  The
// material work implements it.
class MaterialPriming {
public:
    static constexpr uint32_t kQueuedFlag = 0x1000000;
    virtual ~MaterialPriming() = default;
    virtual bool IsQueued(Material* material) const = 0;
    virtual void MarkQueued(Material* material) = 0;
    virtual void PrimeTextures(Material* material) = 0;
};

// Makes a section's vertex data ready in place of MeshSection::PrimeGeometry
// (tests count the calls through it).
class GeometryPriming {
public:
    virtual ~GeometryPriming() = default;
    virtual void PrimeGeometry(MeshSection* section) = 0;
};

// Materials whose textures are primed at the end of the frame, and mesh
// sections whose vertex data are made ready a few at a time.  It is the
// render core's residency seam: a registered material joins the queue.
class PrefetchQueue final : public TextureResidency {
public:
    static constexpr uint32_t kCapacity = 8000;
    static constexpr uint32_t kSectionsPerService = 10;

    // The engine builds the queue before the texture factory exists.
    explicit PrefetchQueue(TextureFactory* textures = nullptr) : textures_(textures) {}
    void SetTextureFactory(TextureFactory* textures) { textures_ = textures; }

    void SetMaterialPriming(MaterialPriming* priming) { materials_ = priming; }
    void SetGeometryPriming(GeometryPriming* priming) { geometry_ = priming; }

    // Appends a material not yet queued while fewer than 8,000 are listed,
    // and marks it queued; otherwise nothing.
    void AddMaterial(Material* material);
    // Appends a section while fewer than 8,000 are pending.
    bool AddSection(MeshSection* section);
    // Primes every queued material once, empties the list, then reads the
    // low-resolution batch.
    void Flush();
    // Makes at most 10 sections ready, taken from the end of the array
    // (MeshSection::PrimeGeometry unless a priming seam is set).
    void ServicePending();

    void QueueMaterial(Material* material, int) override { AddMaterial(material); }

    uint32_t GetMaterialCount() const { return materialCount_; }
    uint32_t GetSectionCount() const { return sectionCount_; }

private:
    TextureFactory* textures_;
    MaterialPriming* materials_ = nullptr;
    GeometryPriming* geometry_ = nullptr;
    uint32_t materialCount_ = 0;
    uint32_t sectionCount_ = 0;
    std::unique_ptr<std::array<Material*, kCapacity>> queued_ =
        std::make_unique<std::array<Material*, kCapacity>>();
    std::unique_ptr<std::array<MeshSection*, kCapacity>> sections_ =
        std::make_unique<std::array<MeshSection*, kCapacity>>();
};

}  // namespace engine3d
