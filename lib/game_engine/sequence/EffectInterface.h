#pragma once
#include <cstdint>

#include "core/text/StringRef.h"

struct Matrix;

namespace engine3d {

// What an effect asks of the object it is attached to.
class EffectInterface {
public:
    virtual ~EffectInterface() = default;
    // The bone's world matrix, or null when the object has no such bone.
    virtual const Matrix* GetBoneMatrix(int32_t bone) = 0;
    virtual StringRef GetName() const = 0;
    // False when every slot is taken.
    virtual bool AttachEffect(int32_t key) = 0;
    // False when no slot holds the key.
    virtual bool DetachEffect(int32_t key) = 0;
};

}  // namespace engine3d
