#pragma once
// The engine's log and trace. Log lines go to the trace as `log` or `error`; every other
// engine event has a kind of its own. A sink prints `TIME KIND TEXT` lines.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Trace {
public:
    using Sink = std::function<void(double time, std::string_view kind, std::string_view text)>;

    void setSink(Sink s) { m_sink = std::move(s); }
    void setClock(const double* seconds) { m_clock = seconds; }
    void write(std::string_view kind, std::string_view text) const {
        if (m_sink) m_sink(m_clock ? *m_clock : 0.0, kind, text);
    }
    void info(std::string_view line) const { write("log", line); }
    void error(std::string_view line) const { write("error", line); }

private:
    Sink m_sink;
    const double* m_clock = nullptr;
};

}  // namespace eng
