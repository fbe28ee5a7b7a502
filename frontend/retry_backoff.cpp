/*
 * Returns the stored wait and doubles it for the next call up to the cap: by default 1, 2, 4, 8,
 * 16, 32, 60, 60.
 */
#include "frontend/retry_backoff.h"

#include <algorithm>

namespace frontend {

float RetryBackoff::next() {
    float wait = m_next;
    m_next = std::min(m_most, m_next * 2);
    return wait;
}

}  // namespace frontend
