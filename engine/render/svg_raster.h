#pragma once
// SVG text rasterised a few milliseconds at a time: the file is parsed once, then its shapes
// are filled row by row, and the work stops wherever the time is up and goes on from there at
// the next call. The pixels are those of SDL_image's loader (the same nanosvg, in the same
// order), however the work is cut: a browser, with no threads, makes big art across frames.

#include <memory>
#include <string>

struct SDL_Surface;

namespace eng {

class SvgRaster {
public:
    /// `text` to be rasterised `width` pixels wide; the height follows the picture's shape, as
    /// SDL_image's IMG_LoadSizedSVG_RW(…, width, 0) computes it. Nothing is done yet.
    SvgRaster(std::string text, int width);
    ~SvgRaster();
    SvgRaster(const SvgRaster&) = delete;
    SvgRaster& operator=(const SvgRaster&) = delete;

    /// Works on for about `budgetMs` (0: to the end); true once the picture is made or has
    /// failed. Parsing the file is one piece, and so is preparing each shape's edges; the rows
    /// are cut anywhere.
    bool step(double budgetMs);
    bool done() const;
    /// The picture as ARGB8888 once done, owned by the caller (once); nullptr when it failed,
    /// with the reason in `error`. A width the loader's sums round up by one (153 px art asked
    /// for 154 comes out 155) loses that nearly empty last column, as it does at once.
    SDL_Surface* take();
    const std::string& error() const;

    /// Made whole at once.
    static SDL_Surface* rasterise(std::string text, int width, std::string& error);

private:
    struct State;
    std::unique_ptr<State> m;
};

}  // namespace eng
