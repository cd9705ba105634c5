#pragma once
#include <cstddef>
#include <type_traits>

#include "knclient/game/GameHudHost.h"

// The parts of the HUD the game session speaks to, one small interface per
// HUD family.  A part the HUD lacks answers with its interface's defaults (a
// client without that window), so a member is never null.  Made from one
// object, the parts are the interfaces that object answers: a test's fake
// that overrides a few operations of two families answers those two.
struct GameHud {
    GameHud() = default;
    GameHud(std::nullptr_t) {}
    template <class T>
    GameHud(T* all) {
        if (all == nullptr) {
            return;
        }
        present = true;
        if constexpr (std::is_convertible_v<T*, GameHudHost*>) {
            host = all;
        }
    }

    // False for the session without a HUD.
    bool present = false;
    GameHudHost* host = &None<GameHudHost>();

    // The do-nothing part of a family.
    template <class Part>
    static Part& None() {
        static Part none;
        return none;
    }
};
