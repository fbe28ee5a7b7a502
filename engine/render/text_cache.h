#pragma once
// Text rendered with the game's font into textures, cached by text, layout, colour and pixel
// size. The colour is rendered in rather than tinted on: tinting is slow in software.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/core/math.h"
#include "engine/render/placement.h"

struct SDL_Renderer;
typedef struct _TTF_Font TTF_Font;

namespace eng {

class Trace;

class TextCache {
public:
    struct Layout {
        std::string text;
        std::string align = "center";  ///< of lines within the block: left, center, right
        bool bold = false;
        float wrapPerSize = 0;  ///< wrap width over letter height; 0 = lines break at '\n' only
        Color color;  ///< alpha is left to the drawing
    };
    struct Image : TextureView {
        int pixelSize = 0;  ///< the font size it was rendered at
        std::uint64_t lastUsed = 0;  ///< the scene mark it was last asked for under
    };

    TextCache(SDL_Renderer* renderer, std::filesystem::path fontFile, const Trace* trace);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// The text rendered at exactly `pixelSize`, or nullptr (empty text, no font).
    const Image* exact(const Layout& layout, int pixelSize);
    /// A rendering between about `pixelSize` and 1.5 times it, for text whose size keeps changing.
    const Image* near(const Layout& layout, int pixelSize);
    void dropTextures();
    /// A scene begins: returns its mark. `endScene(mark)` then lets go of every text not asked
    /// for since, the earlier scene's words, as the art cache does with its images.
    std::uint64_t beginScene() { return ++m_mark; }
    void endScene(std::uint64_t mark);
    int rendered() const { return m_rendered; }
    /// Textures held now, and their pixel memory in bytes.
    int textureCount() const;
    std::size_t textureBytes() const;

private:
    TTF_Font* font(int pixelSize, bool bold);
    const Image* render(const Layout& layout, const std::string& key, int pixelSize);
    static std::string keyOf(const Layout& layout);
    const Image* used(Image& img);  // marks it asked for in this scene

    SDL_Renderer* m_renderer;
    std::filesystem::path m_fontFile;
    const Trace* m_trace;
    bool m_fontFailed = false;
    bool m_ttfStarted = false;
    std::map<bool, TTF_Font*> m_fonts;  // bold or not
    std::uint64_t m_mark = 0;
    std::unordered_map<std::string, std::map<int, Image>> m_images;  // layout -> pixel size -> texture
    int m_rendered = 0;
};

}  // namespace eng
