#include <strings.h>

#include "game_engine/Engine3d.h"
#include "knclient/properties/ClientWeaponProperties.h"

// The muzzle and recoil bones: resolved when a weapon of the type first fires
// from a mesh, through the engine facade, and kept in the shared record.
void ClientWeaponProperties::ResolveMuzzleBones(int32_t mesh, engine3d::E3DHandle sequence) {
    if (mesh < 0) {
        return;
    }
    const auto index = static_cast<size_t>(mesh);
    if (index < resolvedMeshes.size() && resolvedMeshes[index]) {
        return;
    }
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    if (engine == nullptr) {
        return;  // nothing to look up in; a later call resolves
    }
    int32_t first = 0;
    for (const std::unique_ptr<ClientWeaponFireMode>& slot : clientFireModes) {
        if (!slot) {
            continue;
        }
        ClientWeaponFireMode& mode = *slot;
        if (first >= mesh && mode.meshCount > 0) {
            for (StringRef name : mode.muzzleNames) {
                const int32_t bone = engine->GetBoneIndex(sequence, name);
                if (bone != 0) {
                    mode.muzzleBones.push_back(bone);
                }
            }
            if (mode.HasFlag(ClientWeaponFireMode::kRecoils) &&
                strcasecmp(mode.recoilBoneName.c_str(), "null") != 0) {
                mode.recoilBone =
                    engine->GetBoneIndex(sequence, InternName(mode.recoilBoneName.c_str()));
                if (mode.recoilBone == 0) {
                    mode.flags &= ~static_cast<uint32_t>(ClientWeaponFireMode::kRecoils);
                }
            }
        }
        first += mode.meshCount;
    }
    if (resolvedMeshes.size() <= index) {
        resolvedMeshes.resize(index + 1, false);
    }
    resolvedMeshes[index] = true;
}
