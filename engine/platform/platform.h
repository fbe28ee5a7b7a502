#pragma once
// What the game asks of the device beyond drawing and sound.

#include <string>

namespace eng {

class Platform {
public:
    virtual ~Platform() = default;
    /// Hands a link to the browser or store.
    virtual void openLink(const std::string& link) = 0;
    /// False when the device has no network connection of any kind.
    virtual bool networkReachable() const = 0;
    virtual void setCursorVisible(bool visible) = 0;
    virtual void setMultiTouch(bool on) = 0;
    virtual void setLandscape() = 0;
};

/// A platform that opens nothing and reports a fixed reachability: headless runs and tests.
class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(bool online = true) : m_online(online) {}
    void openLink(const std::string&) override {}
    bool networkReachable() const override { return m_online; }
    void setOnline(bool on) { m_online = on; }
    void setCursorVisible(bool) override {}
    void setMultiTouch(bool) override {}
    void setLandscape() override {}

private:
    bool m_online;
};

/// Reachability as Linux reports it: some interface other than loopback is up.
bool detectNetwork();

}  // namespace eng
