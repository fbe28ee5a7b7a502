#pragma once
// Spacing of retries after failed loads: the first waits `first` seconds, each further one
// twice as long as the one before, never more than `most`; a success starts over.

namespace frontend {

class RetryBackoff {
public:
    RetryBackoff(float first = 1, float most = 60) : m_first(first), m_most(most), m_next(first) {}
    /// The wait before the next retry; the one after it will be longer.
    float next();
    void reset() { m_next = m_first; }

private:
    float m_first, m_most, m_next;
};

}  // namespace frontend
