#pragma once
// The length of an Ogg Vorbis file, read from its headers alone (no decoding), so that the
// game knows how long a spoken line lasts also where no sound device plays it.

#include <filesystem>
#include <optional>
#include <string_view>

namespace eng {

/// Seconds of sound in the Ogg Vorbis data: the last page's granule position (samples) over
/// the sample rate of the identification header. Nothing when it is not Ogg Vorbis data.
std::optional<double> oggVorbisSeconds(std::string_view data);
/// The same for a file; nothing when it cannot be read.
std::optional<double> oggVorbisFileSeconds(const std::filesystem::path& file);

}  // namespace eng
