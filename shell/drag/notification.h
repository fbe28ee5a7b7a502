#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace shell {

template <class T>
class DragCore;

/// A list of parameterless callbacks that anyone may join or leave and only the owning drag
/// behaviour calls. A callback may leave during the call; it is not called again.
class Notification {
public:
    using Callback = std::function<void()>;
    using Ticket = std::uint64_t;

    /// Adds a callback; the ticket takes it off again.
    Ticket subscribe(Callback callback);
    void unsubscribe(Ticket ticket);

private:
    template <class T>
    friend class DragCore;
    void notify();

    std::vector<std::pair<Ticket, Callback>> m_entries;
    Ticket m_last = 0;
};

}  // namespace shell
