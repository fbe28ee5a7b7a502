#pragma once
// The platform of the desktop build: links open in the user's browser through SDL_OpenURL
// (never through a shell), the cursor is SDL's, and a window has no orientation to lock.

#include <optional>
#include <string>

#include "engine/core/platform.h"

namespace eng {

class DesktopPlatform : public Platform {
public:
    /// `online` fixes what networkReachable reports; unset, it is detected at every call.
    explicit DesktopPlatform(std::optional<bool> online = std::nullopt) : m_online(online) {}
    void openLink(const std::string& link) override;
    bool networkReachable() const override { return m_online ? *m_online : detectNetwork(); }
    /// Needs SDL video to be running (the window); does nothing before.
    void setCursorVisible(bool visible) override;
    void setMultiTouch(bool on) override { forwardMultiTouch(on); }
    void setLandscape() override {}

private:
    std::optional<bool> m_online;
};

}  // namespace eng
