#include "core/LocalGuidFactory.h"

#include <algorithm>

LocalGuidFactory::LocalGuidFactory(uint16_t first, uint16_t count, bool fill)
    : m_first(first),
      m_next(first),
      m_end(std::min<uint32_t>(uint32_t{first} + count, 0xFFFF)),
      m_isFree(65536 / 64, 0) {
    if (fill) {
        for (uint32_t guid = m_next; guid < m_end; ++guid) {
            m_freeList.push_back(static_cast<uint16_t>(guid));
            SetFree(static_cast<uint16_t>(guid), true);
        }
        m_next = m_end;
    }
}

void LocalGuidFactory::SetFree(uint16_t guid, bool free) {
    const uint64_t bit = uint64_t{1} << (guid & 63);
    if (free) {
        m_isFree[guid >> 6] |= bit;
    } else {
        m_isFree[guid >> 6] &= ~bit;
    }
}

bool LocalGuidFactory::TryAllocate(uint16_t& guid) {
    if (!m_freeList.empty()) {
        guid = m_freeList.front();
        m_freeList.pop_front();
        SetFree(guid, false);
        return true;
    }
    if (m_next >= m_end) {
        return false;
    }
    guid = static_cast<uint16_t>(m_next++);
    return true;
}

uint16_t LocalGuidFactory::Allocate() {
    uint16_t guid = 0;
    return TryAllocate(guid) ? guid : 0;
}

bool LocalGuidFactory::Reserve(uint16_t guid) {
    if (!IsFree(guid)) {
        return false;
    }
    m_freeList.erase(std::find(m_freeList.begin(), m_freeList.end(), guid));
    SetFree(guid, false);
    return true;
}

void LocalGuidFactory::Release(uint16_t guid) {
    if (guid < m_first || guid >= m_next || IsFree(guid)) {
        return;
    }
    m_freeList.push_back(guid);
    SetFree(guid, true);
}

bool LocalGuidFactory::HasFree() const {
    return !m_freeList.empty() || m_next < m_end;
}

int LocalGuidFactory::CountFree() const {
    return static_cast<int>(m_freeList.size()) + static_cast<int>(m_end - m_next);
}
