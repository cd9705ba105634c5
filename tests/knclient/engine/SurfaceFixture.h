/*
 * Ties a temp folder, the asset database and an in-memory log to the lifetime of one object. Files
 * go in through Write, Publish then points the database at their folder, and CountLog searches
 * what has been logged. The log manager, the database and the surface factory are process-wide, so
 * two of these objects must not overlap.
 */
#pragma once
#include <string>
#include <vector>

#include "core/diagnostics/LogDeviceManager.h"
#include "core/diagnostics/MemoryLogDevice.h"
#include "core/files/DataBaseManager.h"
#include "knclient/engine/SurfaceFactory.h"
#include "support/TempFolder.h"
#include "surfacewriter/SurfaceWriter.h"

// Surface files made by the surface writer in a temp folder that the asset
// database lists, and the program log in memory.
class SurfaceFixture {
public:
    SurfaceFixture() {
        LogDeviceManager* manager = LogDeviceManager::Get();
        manager->CreateLogDevice("capture", LogDeviceManager::kMemoryDeviceType,
                                 {{"storagelength", "262144"}});
        manager->SetDefaultDevice("capture");
        device_ = static_cast<MemoryLogDevice*>(manager->GetDefaultDevice());
        SurfaceFactory::Instance().SetCoordinateMask(SurfaceFactory::kDefaultMask);
    }
    ~SurfaceFixture() {
        // This body runs before the members are destroyed, so the temp folder still exists here.
        // The log goes last and is still there for the two calls before it.
        SurfaceFactory::Instance().Unload();
        DataBaseManager::DestroyInstance();
        LogDeviceManager::Destroy();
    }
    SurfaceFixture(const SurfaceFixture&) = delete;
    SurfaceFixture& operator=(const SurfaceFixture&) = delete;

    void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        folder.Write("surfaces/" + name, std::string(bytes.begin(), bytes.end()));
    }
    // Lists the files written so far.
    void Publish() {
        DataBaseManager::CreateInstance(folder.Path()).allowLooseReads = true;
        DataBaseManager::GetInstance().AddPath("surfaces");
    }
    int CountLog(const std::string& text) const {
        const std::string all(device_->GetStorage(), device_->GetCursorOffset());
        int n = 0;
        // The search resumes one character after each hit, so overlapping matches count: "aa" is
        // found twice in "aaa".
        for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) {
            ++n;
        }
        return n;
    }

    TempFolder folder;

private:
    MemoryLogDevice* device_ = nullptr;
};
