/*
 * Answers a markup name in three stages: the skip set, then a check of the name's form, then a
 * load of the whole entry from the asset files.
 */
#include "knclient/ui/canvas/SkelLoader.h"

#include <algorithm>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "core/files/AssetFile.h"

namespace {
namespace FILE_LOCAL {

// The same confinement as the toolkit's own loader: no absolute name, no
// "..", no backslash and no control character.
bool IsConfined(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) {
        return false;
    }
    for (char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return false;
        }
    }
    size_t start = 0;
    // The test is <= and the end is clamped to the size, so a last component, even an empty one,
    // is looked at before start passes the size. "a/../b" is refused at its second component;
    // "a..b" passes, since a whole component must equal "..".
    while (start <= name.size()) {
        const size_t end = std::min(name.find('/', start), name.size());
        if (name.compare(start, end - start, "..") == 0) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace FILE_LOCAL
}  // namespace

bool SkelLoader::ReadResource(const std::string& name, std::string& text) {
    // Looked up before the form check, so a name in the set succeeds whatever its form.
    if (mSkipped.count(name) != 0) {
        return true;
    }
    if (!FILE_LOCAL::IsConfined(name)) {
        klog::Warning("SkelLoader", "ReadFile", "Refused the markup name %s", name.c_str());
        return false;
    }
    AssetFile file(InternName(name.c_str()), false);
    if (!file.IsLoaded()) {
        return false;
    }
    text.assign(reinterpret_cast<const char*>(file.GetData()), file.GetSize());
    return true;
}
