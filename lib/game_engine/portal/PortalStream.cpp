/*
 * Adapts the two file forms to PortalSource, so one set of readers serves both. The chunk form
 * copies each successful read to the echo file; Count bounds list sizes by the bytes left.
 */
#include "game_engine/portal/PortalStream.h"

#include "core/diagnostics/Log.h"
#include "core/files/ChunkedData.h"
#include "game_engine/mesh/MeshFileReads.h"
#include "game_engine/mesh/UberMesh.h"

namespace engine3d {

uint32_t PortalSource::Count(size_t minBytes, const char* what) {
    uint32_t count = 0;
    if (!U32(count)) {
        return 0;
    }
    // With 200 bytes left and records of 84, at most 2 fit, so a count of 5 becomes 2. A minimum
    // of 0 is taken as 1 to avoid dividing by zero.
    const size_t most = Left() / (minBytes == 0 ? 1 : minBytes);
    if (count > most) {
        klog::Warning("PortalSystem", "Load", "%s count %u exceeds the %zu bytes left", what, count,
                      Left());
        count = uint32_t(most);
    }
    return count;
}

bool ChunkPortalSource::Bytes(void* out, size_t n) {
    if (!file_.ReadBytes(out, n)) {
        return false;
    }
    if (echo_ != nullptr) {
        echo_->WriteBytes(out, n);
    }
    return true;
}

bool ChunkPortalSource::Text(std::string& out) {
    if (!meshread::Text(file_, out)) {
        return false;
    }
    if (echo_ != nullptr) {
        echo_->WriteString(out);
    }
    return true;
}

size_t ChunkPortalSource::Left() const {
    return file_.Reader().GetBytesLeft();
}

bool UberPortalSource::Bytes(void* out, size_t n) {
    return file_.ReadBytes(out, n);
}

bool UberPortalSource::Text(std::string& out) {
    return file_.ReadString(out);
}

size_t UberPortalSource::Left() const {
    return file_.GetMainLeft();
}

}  // namespace engine3d
