// The walkthrough parser on any text: a list of actions or a DataError, nothing else.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/walkthrough.h"
#include "engine/core/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        app::parseWalkthrough(std::string(reinterpret_cast<const char*>(data), size), "fuzz.play");
    } catch (const eng::DataError&) {}
    return 0;
}
