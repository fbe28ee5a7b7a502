#include "shell/drag/notification.h"

#include <algorithm>

namespace shell {

Notification::Ticket Notification::subscribe(Callback callback) {
    m_entries.emplace_back(++m_last, std::move(callback));
    return m_last;
}

void Notification::unsubscribe(Ticket ticket) {
    std::erase_if(m_entries, [ticket](const auto& e) { return e.first == ticket; });
}

void Notification::notify() {
    if (m_entries.empty()) return;
    // Called from a copy: a callback may join or leave while the others are being called.
    auto entries = m_entries;
    for (auto& [ticket, callback] : entries) {
        bool still =
            std::any_of(m_entries.begin(), m_entries.end(), [t = ticket](const auto& e) { return e.first == t; });
        if (still && callback) callback();
    }
}

}  // namespace shell
