#pragma once
// What the game asks of the device beyond drawing and sound.
//
// Links: every platform checks a link before it opens it (only market://, https:// and http://
// links open, see link.h) and, once attached to a World, writes a `link` line for each link it
// opens and an error line for each one it refuses. Headless runs trace links exactly as the
// desktop does, without opening anything.

#include <string>
#include <vector>

namespace eng {

class World;

class Platform {
public:
    virtual ~Platform() = default;
    /// Hands a link to the browser or store.
    virtual void openLink(const std::string& link) = 0;
    /// False when the device has no network connection of any kind.
    virtual bool networkReachable() const = 0;
    /// True where a market:// link reaches an app store (a phone); a browser or a desktop
    /// has none and is given the store's https page instead.
    virtual bool hasAppStore() const { return false; }
    virtual void setCursorVisible(bool visible) = 0;
    virtual void setMultiTouch(bool on) = 0;
    virtual void setLandscape() = 0;

    /// Connects the platform to the world it serves: link lines go to its trace, the
    /// multi-touch setting to its input. The world must outlive the attachment.
    void attach(World& world) { m_world = &world; }
    World* attachedWorld() const { return m_world; }

protected:
    /// The check every openLink makes first: true (after writing the `link` line) for a link
    /// that may be opened, false (after writing an error line) for any other.
    bool admitLink(const std::string& link) const;
    /// Passes the multi-touch setting to the attached world's input.
    void forwardMultiTouch(bool on) const;

private:
    World* m_world = nullptr;
};

/// A platform that opens nothing and reports a fixed reachability: headless runs and tests.
/// It remembers the links it would have opened.
class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(bool online = true) : m_online(online) {}
    void openLink(const std::string& link) override;
    bool networkReachable() const override { return m_online; }
    void setOnline(bool on) { m_online = on; }
    /// A headless run stands for the phone: it has a store unless told otherwise.
    bool hasAppStore() const override { return m_appStore; }
    void setAppStore(bool on) { m_appStore = on; }
    void setCursorVisible(bool) override {}
    void setMultiTouch(bool on) override { forwardMultiTouch(on); }
    void setLandscape() override {}
    const std::vector<std::string>& openedLinks() const { return m_opened; }

private:
    bool m_online;
    bool m_appStore = true;
    std::vector<std::string> m_opened;
};

/// Reachability as Linux reports it: some interface other than loopback is up.
bool detectNetwork();

}  // namespace eng
