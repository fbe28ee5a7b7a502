#pragma once
// An X server of the test's own, for tests that need a real window (and Mesa's GL on it).

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace test {

/// An Xvfb server on the first free display of OLIVE_DISPLAYS (default 50 to 99), stopped
/// by its pid at the end.
class Xvfb {
public:
    Xvfb() {
        std::istringstream candidates(std::getenv("OLIVE_DISPLAYS") ? std::getenv("OLIVE_DISPLAYS") : "");
        std::vector<int> numbers;
        for (int n; candidates >> n;) numbers.push_back(n);
        if (numbers.empty())
            for (int n = 50; n <= 99; ++n) numbers.push_back(n);
        for (int n : numbers) {
            const std::filesystem::path socket = "/tmp/.X11-unix/X" + std::to_string(n);
            std::error_code ec;
            if (std::filesystem::exists(socket, ec)) continue;  // another server's
            std::string display = ":";  // appended: GCC 12 warns wrongly about ":" + std::to_string(n)
            display += std::to_string(n);
            pid_t pid = ::fork();
            if (pid == 0) {
                std::freopen("/dev/null", "w", stderr);
                ::execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
                         static_cast<char*>(nullptr));
                ::_exit(127);
            }
            for (int i = 0; i < 100 && !std::filesystem::exists(socket, ec); ++i) {
                if (::waitpid(pid, nullptr, WNOHANG) == pid) {
                    pid = 0;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            if (pid > 0 && std::filesystem::exists(socket, ec)) {
                m_pid = pid;
                m_display = display;
                return;
            }
            if (pid > 0) ::kill(pid, SIGTERM), ::waitpid(pid, nullptr, 0);
        }
    }
    ~Xvfb() {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;
    const std::string& display() const { return m_display; }

private:
    pid_t m_pid = 0;
    std::string m_display;
};

/// Sets an environment variable for the scope, then puts back what was there.
struct ScopedEnv {
    ScopedEnv(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (m_old) ::setenv(m_name, m_old->c_str(), 1);
        else ::unsetenv(m_name);
    }
    const char* m_name;
    std::optional<std::string> m_old;
};

}  // namespace test
