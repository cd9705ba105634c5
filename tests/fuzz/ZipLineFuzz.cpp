// ".zpl" zip-line batch files: loaded as a map's file from a temp folder, then
// every line is mounted, ridden and searched.
#include <stdlib.h>

#include <fstream>
#include <string>

#include "FuzzTarget.h"
#include "core/files/DataBaseManager.h"
#include "core/text/CommandParser.h"
#include "knclient/world/ZipLineManager.h"

namespace {

std::string Folder() {
    // Made once per process; each later input overwrites the same file in it.
    static std::string folder = [] {
        char pattern[] = "/tmp/korvane-zpl-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made != nullptr ? made : "/tmp");
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CommandParser parser;
    {
        // The block ends before LoadMap, so the file is closed and complete when it is read by its
        // map name.
        std::ofstream out(Folder() + "/fuzz01.zpl", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // The database has to exist before LoadMap and is destroyed at the end, so each input starts
    // with a new one.
    DataBaseManager::CreateInstance(Folder()).allowLooseReads = true;
    ZipLineManager zip;
    zip.LoadMap(InternName("fuzz01"));
    for (int32_t i = 0; i < zip.GetPathCount(); ++i) {
        const ObjectPath& path = *zip.GetPath(i);
        // A kept path must have at least one segment, hence two points; GetPoint(0) below relies
        // on that too.
        if (path.GetPointCount() < 2) {
            __builtin_trap();
        }
        Vector3d first;
        path.GetPoint(0, first);
        bool atStart = false;
        (void)zip.FindMountPoint(first, atStart);
        Vector3d position = first;
        // At most four moves, each starting where the last one ended; a true result from MoveAlong
        // ends the ride early.
        for (int step = 0; step < 4; ++step) {
            Vector3d next;
            if (zip.MoveAlong(i, 0.1f, true, position, next)) {
                break;
            }
            position = next;
        }
        float distance = 0.0f;
        Vector3d foot;
        (void)zip.FindNearestSegment(path, 5.0f, false, first, distance, foot);
        (void)zip.HasArrived(i, first, false);
    }
    // Removing index 0 until the count is zero also checks that RemovePath lowers the count, since
    // otherwise this would not end.
    while (zip.GetPathCount() > 0) {
        zip.RemovePath(0);
    }
    DataBaseManager::DestroyInstance();
    return 0;
}
