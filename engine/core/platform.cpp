/*
 * Puts links through one check that also traces the outcome, and passes the multi-touch setting to
 * the attached world's input. Without a world, links are still checked but nothing is traced.
 */
#include "engine/core/platform.h"

#include "engine/core/link.h"
#include "engine/core/world.h"

namespace eng {

bool Platform::admitLink(const std::string& link) const {
    bool ok = isOpenableLink(link);
    if (m_world) {
        if (ok) m_world->trace().write("link", link);
        else
            m_world->trace().error("refused to open the link '" + printableLink(link) +
                                   "': only market://, https:// and http:// links are opened");
    }
    return ok;
}

void Platform::forwardMultiTouch(bool on) const {
    if (m_world) m_world->input().setMultiTouch(on);
}

void HeadlessPlatform::openLink(const std::string& link) {
    // Refused links are not remembered.
    if (admitLink(link)) m_opened.push_back(link);
}

}  // namespace eng
