#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/files/DataBaseManager.h"
#include "core/text/CommandParser.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/physics/PhysicsFactory_C.h"
#include "knclient/physics/PhysicsTrace.h"
#include "packwriter/PackWriter.h"
#include "support/TempFolder.h"

// A factory built over the five batch files of a test (written into a pack
// of our own writer in a temp folder), with the physics trace on and
// captured.
class PhysicsFactoryFixture : public ::testing::Test {
protected:
    void TearDown() override {
        PhysicsFactory_C::DestroyInstance();
        DataBaseManager::DestroyInstance();
        SetPhysicsTraceHook(nullptr, nullptr);
        ClientSettings::Get().debugFlags = savedFlags_;
    }

    // files: batch file name to its text; the others are absent.
    PhysicsFactory_C& Build(const std::map<std::string, std::string>& files = {},
                            bool trace = true) {
        savedFlags_ = ClientSettings::Get().debugFlags;
        if (trace) {
            ClientSettings::Get().debugFlags |= ClientSettings::kDebugPhysicsTrace;
        } else {
            ClientSettings::Get().debugFlags &= ~ClientSettings::kDebugPhysicsTrace;
        }
        SetPhysicsTraceFolder(folder.Path());
        SetPhysicsTraceHook(
            [](const char* text, void* user) {
                static_cast<std::vector<std::string>*>(user)->emplace_back(text);
            },
            &traces);
        PackWriter pack;
        pack.AddFile("readme.txt", std::vector<uint8_t>{'x'});
        for (const auto& [name, text] : files) {
            pack.AddFile(name, std::vector<uint8_t>(text.begin(), text.end()));
        }
        EXPECT_TRUE(pack.Write(folder.Join("physics.pak")));
        DataBaseManager::CreateInstance(folder.Path()).OpenPack("physics");
        PhysicsFactory_C* factory = PhysicsFactory_C::Instance();
        EXPECT_NE(factory, nullptr);
        return *factory;
    }

    // Runs console lines (our own test text) through the parser.
    void Run(const std::string& lines) { parser.ExecuteText(lines); }

    std::string LastTrace() const { return traces.empty() ? std::string() : traces.back(); }

    CommandParser parser;
    TempFolder folder;
    std::vector<std::string> traces;

private:
    uint32_t savedFlags_ = 0;
};
