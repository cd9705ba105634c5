/*
 * Defines one list of model names and expands it into an index, a text and an interned atom for
 * each name. The same macro list drives the enum and references here and the two arrays in
 * ModelNames.cpp, so they share one order and can't drift apart. Adding a name takes one new X
 * line, with a trailing backslash unless it is the last. An entry is both a C++ identifier and the
 * exact text that is interned, so respelling it changes which model it matches.
 */
#pragma once
#include <cstddef>

#include "core/text/StringRef.h"

// The model names the client compares by atom: vehicle and structure models,
// their wreck ("_destroyed", "_des"), deployed and fixed forms, the barrier
// and force-dome collision models and the remote battle frames.  The physics
// scripts use the same texts.  Every atom is interned once, when the program
// starts (before any client code runs), and every source file that includes
// this header reads the same pooled pointer: model_names::apc == InternName("APC").
#define KORVANE_MODEL_NAMES(X)               \
    X(ant_deployed)                          \
    X(ams_deployed)                          \
    X(apc)                                   \
    X(droppod)                               \
    X(dropship)                              \
    X(liberator)                             \
    X(lightgunship)                          \
    X(lightning)                             \
    X(hoverrider)                            \
    X(mediumtransport)                       \
    X(mosquito)                              \
    X(orbital_shuttle)                       \
    X(phantasm)                              \
    X(prowler)                               \
    X(quadassault)                           \
    X(quadstealth)                           \
    X(flakguard)                             \
    X(sled)                                  \
    X(spitfire_turret)                       \
    X(threemanheavybuggy)                    \
    X(two_man_assault_buggy)                 \
    X(twomanheavybuggy)                      \
    X(twomanhoverbuggy)                      \
    X(vanguard)                              \
    X(avatar_destroyed)                      \
    X(player_destroyed)                      \
    X(deadplayer)                            \
    X(ams_destroyed)                         \
    X(ant_destroyed)                         \
    X(apc_destroyed)                         \
    X(droppod_destroyed)                     \
    X(dropship_destroyed)                    \
    X(liberator_destroyed)                   \
    X(lightgunship_destroyed)                \
    X(lightning_destroyed)                   \
    X(hoverrider_destroyed)                  \
    X(mediumtransport_destroyed)             \
    X(mosquito_destroyed)                    \
    X(orbital_shuttle_destroyed)             \
    X(phantasm_destroyed)                    \
    X(prowler_destroyed)                     \
    X(quadassault_destroyed)                 \
    X(quadstealth_destroyed)                 \
    X(flakguard_destroyed)                   \
    X(spitfire_turret_destroyed)             \
    X(threemanheavybuggy_destroyed)          \
    X(two_man_assault_buggy_destroyed)       \
    X(twomanheavybuggy_destroyed)            \
    X(twomanhoverbuggy_destroyed)            \
    X(vanguard_destroyed)                    \
    X(avatar_barrier)                        \
    X(avatar_barrier_orbital_building)       \
    X(vehicle_barrier)                       \
    X(vehicle_barrier_top_level)             \
    X(zure_vehicle_barrier)                  \
    X(avatar_barrier_virtual_training)       \
    X(warpgate_barrier)                      \
    X(warpgate_alt_barrier)                  \
    X(warpgate_cavern_barrier)               \
    X(warpgate_cavern_aboveground_barrier)   \
    X(warpgate_small_barrier)                \
    X(pad_landing_barrier)                   \
    X(avatar_animated_barrier_small)         \
    X(avatar_animated_barrier_large)         \
    X(expansion_barrier_force_field)         \
    X(force_dome_generator_barrier)          \
    X(force_dome_generator_top_barrier)      \
    X(bfm_door_barrier)                      \
    X(monolith_barrier)                      \
    X(cloaking_shield_barrier)               \
    X(force_dome_amp)                        \
    X(force_dome_comm)                       \
    X(force_dome_cryo)                       \
    X(force_dome_dsp)                        \
    X(force_dome_tech)                       \
    X(dropship_fixed)                        \
    X(ams_fixed)                             \
    X(avatar_fixed)                          \
    X(ams_fixed_moving)                      \
    X(flail)                                 \
    X(flail_deployed)                        \
    X(router)                                \
    X(switchblade)                           \
    X(flail_destroyed)                       \
    X(router_destroyed)                      \
    X(switchblade_destroyed)                 \
    X(router_fixed)                          \
    X(switchblade_fixed)                     \
    X(zure_sentry_turret_fixed)              \
    X(lodestar)                              \
    X(lodestar_fixed)                        \
    X(lodestar_destroyed)                    \
    X(deployable_shield_generator_fixed)     \
    X(tank_traps_destroyed)                  \
    X(tank_traps_fixed)                      \
    X(deployable_shield_generator_destroyed) \
    X(portable_manned_turret_fixed)          \
    X(portble_manned_turret_destroyed)       \
    X(airlift_gunship_destroyed)             \
    X(wardog)                                \
    X(colossus)                              \
    X(aphelion)                              \
    X(peregrine)                             \
    X(colossus_remote)                       \
    X(aphelion_remote)                       \
    X(peregrine_remote)                      \
    X(colossus_des)                          \
    X(aphelion_des)                          \
    X(peregrine_des)                         \
    X(portable_terminal)

namespace model_names {

// Numbers the names from 0 in list order: k_ant_deployed is 0, k_ams_deployed 1 and k_apc 2.
// kCount follows the last name, so it equals the number of names and sizes both arrays. Inserting
// a name in the middle shifts the numbers after it, so an index must not be stored where it
// outlives a build. A name listed twice does not compile, because its enumerator would be defined
// twice.
enum Index : size_t {
// The k_ prefix keeps an enumerator apart from the reference of the same name, since both live in
// this namespace. The helper macro is undefined after use so that it does not leak into the
// including files.
#define KORVANE_MODEL_NAME_INDEX(name) k_##name,
    KORVANE_MODEL_NAMES(KORVANE_MODEL_NAME_INDEX)
#undef KORVANE_MODEL_NAME_INDEX
        kCount
};

// In declaration order; filled from gTexts at start-up.
extern const StringRef gAtoms[kCount];
// Shares its index with gAtoms: gTexts[k_apc] is "apc" and gAtoms[k_apc] is the atom of that text.
// The entries are string literals, so they need no start-up code and can be read at any time.
extern const char* const gTexts[kCount];

// One read-only reference per name, bound to its slot of gAtoms.
#define KORVANE_MODEL_NAME_REF(name) inline const StringRef& name = gAtoms[k_##name];
// Makes model_names::apc another name for gAtoms[k_apc], which is gAtoms[2]. Being inline, the
// references can be defined in a header that many source files include and still be one object
// each in the program. Binding one takes just the address of the slot and does not read it; the
// atom is there once the static initialisers of ModelNames.cpp have run. Static initialisers in
// other source files have no fixed order relative to those, so they must not depend on the atoms.
KORVANE_MODEL_NAMES(KORVANE_MODEL_NAME_REF)
#undef KORVANE_MODEL_NAME_REF

}  // namespace model_names
