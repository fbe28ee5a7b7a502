#include "tools/ogg_check.h"

#include <cstring>
#include <ogg/ogg.h>

namespace eng {

// libogg finds the pages and checks each one's checksum; what is left is to say where the
// stream goes wrong: a page cut off or damaged, no last page, or bytes after it.
std::string oggFault(const std::string& bytes) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    std::size_t at = 0, pages = 0;
    bool ended = false;
    std::string fault;
    while (fault.empty() && at < bytes.size()) {
        const std::string where = "page " + std::to_string(pages + 1) + " (byte " + std::to_string(at) + ")";
        ogg_page page;
        long got = ogg_sync_pageseek(&sync, &page);
        if (got <= 0 && ended) {  // no page, or one cut off, after the last page
            fault = "bytes follow the end of the stream at byte " + std::to_string(at);
        } else if (got == 0) {  // the page goes on past the end of the bytes
            fault = bytes.size() - at < 27 ? where + " is cut off" : where + " is cut off: the file is cut short";
        } else if (got < 0) {  // no page starts here, or its checksum does not match
            fault = bytes.compare(at, 4, "OggS") == 0 ? where + " is damaged (its checksum does not match)"
                                                      : where + " is not an Ogg page";
        } else if (ended && !ogg_page_bos(&page)) {
            fault = "bytes follow the end of the stream at byte " + std::to_string(at);
        } else {
            ended = ogg_page_eos(&page) != 0;
            at += static_cast<std::size_t>(got);
            ++pages;
        }
    }
    ogg_sync_clear(&sync);
    if (!fault.empty()) return fault;
    if (pages == 0) return "it is empty";
    if (!ended) return "the stream has no last page: the file is cut short";
    return {};
}

}  // namespace eng
