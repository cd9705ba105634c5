#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/files/DataBaseManager.h"
#include "knclient/sound/SoundSystem.h"
#include "platform/sound/NullAudioDevice.h"
#include "soundwriter/SoundWriter.h"
#include "support/AssetTestFolder.h"
#include "support/ObjectTestFixture.h"

using objtest::LogCapture;
using objtest::ScriptedEngine;

// A sound system over the null device, with its banks and sound files in a
// temp folder that is also the asset database's root.
class SoundTest : public ::testing::Test {
protected:
    AssetTestFolder folder;
    ScriptedEngine engine;
    platform::sound::NullAudioDevice* device = nullptr;
    std::unique_ptr<SoundSystem> sound;

    void TearDown() override {
        sound.reset();
        DataBaseManager::DestroyInstance();
    }

    void MakeSound() {
        auto made = std::make_unique<platform::sound::NullAudioDevice>();
        device = made.get();
        sound = std::make_unique<SoundSystem>(std::move(made), folder.Path());
        sound->SetEngine(&engine);
    }

    // A sound system with the fallback provider open over the banks written
    // so far.
    void MakeOpenSound(bool lowQuality = false) {
        MakeSound();
        ASSERT_TRUE(
            sound->SelectProvider(platform::sound::kFallbackProviderName, "3dsounds", lowQuality));
    }

    void WriteBank(const soundwriter::BankWriter& bank, const std::string& base) {
        const std::string path = folder / base;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(bank.Write(path));
    }

    // A main bank of `count` one-second samples "s0", "s1", ...
    void WriteMainBank(int count = 20) {
        soundwriter::BankWriter bank;
        for (int i = 0; i < count; ++i) {
            bank.Add("s" + std::to_string(i), soundwriter::MakeFill(44100, 0));
        }
        WriteBank(bank, "3dsounds");
    }

    DataBaseManager& Database() { return DataBaseManager::CreateInstance(folder.Path()); }

    int VoiceOf(int32_t playId) {
        Sound3DProvider* provider = sound->GetProvider();
        for (int i = 0; i < platform::sound::kVoiceCount; ++i) {
            if (provider->GetVoice(i).GetPlayId() == playId) {
                return i;
            }
        }
        return -1;
    }
};
