/*
 * Gathers the process's services into one ClientContext and guards its two optional parts.
 * MakeClientContext binds references to the required services and stores plain pointers for the UI
 * module and the engine; UI and Engine pass these through Need, which raises a fatal error naming
 * the missing part.
 */
#include "knclient/ui/ClientContext.h"

#include "core/GameClock.h"
#include "core/diagnostics/CrashFilter.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/ui/ColorManager.h"
#include "knclient/ui/StringTable.h"
#include "ui/UIManager.h"

namespace {
namespace FILE_LOCAL {

template <class T>
T& Need(T* part, const char* name) {
    if (part == nullptr) {
        RaiseFatalErrorFormatted("The client context has no %s", name);
    }
    return *part;
}

}  // namespace FILE_LOCAL
}  // namespace

KorvaneUI& ClientContext::UI() const {
    return FILE_LOCAL::Need(ui, "UI module");
}

engine3d::Engine3d& ClientContext::Engine() const {
    return FILE_LOCAL::Need(engine, "engine");
}

ClientContext MakeClientContext(KorvaneUI* ui) {
    // The UI manager and the clock are dereferenced here, so both must exist before the call.
    return ClientContext{
        .strings = StringTable::GetInstance(),
        .colours = ColorManager::Instance(),
        .keyMaps = KeyMapManager::GetInstance(),
        .uiManager = *UIManager::GetInstance(),
        .clock = *GameClock::Get(),
        .settings = ClientSettings::Get(),
        .ui = ui,
        .engine = engine3d::Engine3d::Instance(),
    };
}
