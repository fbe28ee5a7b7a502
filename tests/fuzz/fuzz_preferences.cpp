// The preferences reader on any file content: it reads it or keeps it aside, every setting it
// reads lies within its range, and a value written afterwards reads back.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/preferences.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("olive-fuzz-prefs-" + std::to_string(getpid()));
        fs::create_directories(d);
        return d;
    }();
    std::error_code ec;
    for (auto& old : fs::directory_iterator(dir, ec)) fs::remove(old.path(), ec);
    const fs::path file = dir / "preferences.txt";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    eng::Preferences prefs(file);
    for (const eng::Setting& s : eng::settings::all)
        if (!s.allows(prefs.get(s))) std::abort();  // a value outside its range got through
    prefs.set(eng::settings::rateUsCheck, 42);
    eng::Preferences again(file);
    if (again.get(eng::settings::rateUsCheck) != 42) std::abort();  // a value written must read back
    return 0;
}
