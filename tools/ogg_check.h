#pragma once
// A check of an Ogg file as a whole, for the scene checker: the mixer plays what it can of a
// cut or damaged file, silently, so the fault is found before play.

#include <string>

namespace eng {

/// Why an Ogg file's bytes would not play to their end: a page is cut off or damaged (its
/// checksum does not match), the stream never ends (no last page), or bytes follow it.
/// Empty when it is fine.
std::string oggFault(const std::string& bytes);

}  // namespace eng
