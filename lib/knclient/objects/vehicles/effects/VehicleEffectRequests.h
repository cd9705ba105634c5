#pragma once
#include <cstdint>

#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"
#include "knclient/engine/DeferredCommandQueue.h"

// The three effect-package requests the vehicle effect helpers queue for the
// frame's end.  Without a queue, or with a full one, the request is dropped:
// the helpers carry on as if it went out, as every producer of the queue does.
namespace vehiclefx {

inline void QueueFade(DeferredCommandQueue* queue, engine3d::E3DHandle package, int32_t index,
                      float seconds, bool fadeIn) {
    if (queue == nullptr) {
        return;
    }
    EffectPackageCommand command;
    command.kind =
        fadeIn ? EffectPackageCommand::kFadeInEffect : EffectPackageCommand::kFadeOutEffect;
    command.package = package;
    command.index = index;
    command.time = seconds;
    (void)queue->QueueEffectPackageCommand(command);
}

inline void QueueTrigger(DeferredCommandQueue* queue, engine3d::E3DHandle package, StringRef key) {
    if (queue == nullptr) {
        return;
    }
    EffectPackageCommand command;
    command.kind = EffectPackageCommand::kTriggerKey;
    command.package = package;
    command.key = key;
    (void)queue->QueueEffectPackageCommand(command);
}

}  // namespace vehiclefx
