#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "game_engine/EngineHandle.h"

class ClientFrameVehicle;
class ThrusterEffectController;

// The frame's jets show its thrust: each of the five jet groups of every
// effect set burns high, medium or low by a fraction of the capacitor, and
// the idle jets and flames burn while the frame flies.  Every attached mesh
// the type names as a child effect mesh carries one such set.  The frame
// owns one and hands it itself at construction.
class FrameJets {
public:
    explicit FrameJets(ClientFrameVehicle& frame);
    FrameJets(const FrameJets&) = delete;
    FrameJets& operator=(const FrameJets&) = delete;
    ~FrameJets();

    // The jet level of a fraction: 1 high, 2 medium, 3 low, 0 none.
    static int32_t JetLevel(float fraction);
    void UpdateJetEffects();
    // The effect sets the jets drive (one per child effect package).
    void AddJetEffects(std::unique_ptr<ThrusterEffectController> jets);
    // The set on the mesh gives its package back and goes.
    void DropJetEffectsOn(engine3d::E3DHandle mesh);
    // Every set gives its package back and goes.
    void DropJetEffects();
    // The jets warm (a driver aboard) or cool (the driver gone).
    void SetWarmup(bool warm);
    bool HasJetEffects() const { return !mJetEffects.empty(); }
    size_t GetJetEffectCount() const { return mJetEffects.size(); }
    const ThrusterEffectController* GetJetEffects(size_t i) const {
        return mJetEffects.at(i).get();
    }
    // The levels the last update drove, by direction (upward, forward,
    // reverse, left, right).
    const std::array<int32_t, 5>& GetJetLevels() const { return mJetLevels; }

private:
    ClientFrameVehicle& mFrame;
    std::vector<std::unique_ptr<ThrusterEffectController>> mJetEffects;
    std::array<int32_t, 5> mJetLevels{};
};
