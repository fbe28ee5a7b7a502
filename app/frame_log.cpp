/*
 * Measures a frame by taking wall and CPU readings at its start, subtracting what passed between
 * waits() and waited(), and writing one line when it is shown or held. Without an open file every
 * call returns at once.
 */
#include "app/frame_log.h"

#include <cstdlib>
#include <ctime>

#include "engine/platform/frame_clock.h"

namespace app {

namespace {

double threadCpuSeconds() {
#if defined(CLOCK_THREAD_CPUTIME_ID)
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
#else
    return 0;
#endif
}

}  // namespace

FrameLog::FrameLog() {
    // An empty value counts as unset; "w" empties a log left by an earlier run.
    if (const char* path = std::getenv("OLIVE_FRAME_LOG"); path && *path) m_file = std::fopen(path, "w");
}

FrameLog::~FrameLog() {
    if (m_file) std::fclose(m_file);
}

void FrameLog::frameStarts() {
    if (!m_file) return;
    m_start = eng::monotonicSeconds();
    m_startCpu = threadCpuSeconds();
    m_waited = m_waitedCpu = 0;
}

void FrameLog::waits() {
    if (!m_file) return;
    m_waitFrom = eng::monotonicSeconds();
    m_waitFromCpu = threadCpuSeconds();
}

void FrameLog::waited() {
    if (!m_file) return;
    // Adds up, so a frame may wait more than once; frameStarts() clears the sums.
    m_waited += eng::monotonicSeconds() - m_waitFrom;
    m_waitedCpu += threadCpuSeconds() - m_waitFromCpu;
}

void FrameLog::shown(const std::string& scene) {
    if (!m_file || m_start == 0) return;
    double now = eng::monotonicSeconds();
    // Started at 10.000 s, waited 0.010 s, shown at 10.016 s: 6 ms of work.
    std::fprintf(m_file, "%s %.3f %.3f %.3f\n", scene.empty() ? "-" : scene.c_str(), (now - m_start - m_waited) * 1e3,
                 (threadCpuSeconds() - m_startCpu - m_waitedCpu) * 1e3,
                 m_lastShown > 0 ? (now - m_lastShown) * 1e3 : 0.0);
    m_lastShown = now;
}

// Leaves m_lastShown alone, so the next shown picture's interval spans the held frames.
void FrameLog::held(const std::string& scene) {
    if (!m_file || m_start == 0) return;
    std::fprintf(m_file, "%s %.3f %.3f 0 held\n", scene.empty() ? "-" : scene.c_str(),
                 (eng::monotonicSeconds() - m_start) * 1e3, (threadCpuSeconds() - m_startCpu) * 1e3);
}

}  // namespace app
