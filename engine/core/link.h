#pragma once
// Which links the game may hand to the browser or the store. Links come from data and from
// the advertising SDK, so nothing else is ever opened, and nothing goes through a shell.

#include <string>
#include <string_view>

namespace eng {

/// True for a market://, https:// or http:// link (the scheme in any letter case) with
/// something after the scheme and only printable characters other than spaces.
bool isOpenableLink(std::string_view link);

/// The link as it may appear in a log line: control characters shown as '?', cut after 300
/// characters, so a bad link cannot break or flood the trace.
std::string printableLink(std::string_view link);

}  // namespace eng
