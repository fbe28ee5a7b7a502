#pragma once
// Per-frame timings of a windowed run, for the measuring tools: with OLIVE_FRAME_LOG=FILE set,
// each frame shown adds a line "SCENE WORK_MS CPU_MS INTERVAL_MS": the wall time from the
// frame's start to its picture shown, the main thread's CPU time in that span, and the time
// since the picture before was shown (0 for the first). Pacing waits are in neither of the first two.
// A frame that holds a new scene back until its art is made shows nothing new: its line ends
// in " held" and has no interval.

#include <cstdio>
#include <string>

namespace app {

class FrameLog {
public:
    /// Opens the file named by OLIVE_FRAME_LOG; does nothing when it is unset or cannot be opened.
    FrameLog();
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    bool on() const { return m_file != nullptr; }
    void frameStarts();
    /// The frame's work is done and it waits for its time to show (left out of its figures).
    void waits();
    void waited();
    /// The frame's picture is shown.
    void shown(const std::string& scene);
    /// The frame ended without a new picture, holding `scene` back.
    void held(const std::string& scene);

private:
    std::FILE* m_file = nullptr;
    double m_start = 0, m_startCpu = 0, m_lastShown = 0;
    double m_waitFrom = 0, m_waitFromCpu = 0, m_waited = 0, m_waitedCpu = 0;  // this frame's wait for its time
};

}  // namespace app
