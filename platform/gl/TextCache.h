// TextCache: the pictures of the text labels, rendered with SDL_ttf at the pixel size they are
// shown at (so text is sharp at the canvas's scale) and kept as textures while a label shows the
// same text; a label whose text was not drawn in a frame gives its texture back. Only the render
// backend uses it; it needs a current OpenGL context for its whole life.
#pragma once

#include "platform/core/Object.h"
#include "platform/gl/FontLocator.h"
#include "platform/render/DrawList.h"

#include <string>
#include <vector>

namespace platform {

class TextCache {
public:
    struct Picture {
        unsigned int texture = 0;  // 0: nothing to draw (empty text)
        int width = 0;             // pixels
        int height = 0;
    };

    // Opens the default font at once, so that a missing font is a RenderError at start.
    TextCache();
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The picture of the text, rendered again when it differs from the one its label showed.
    Picture Get(const DrawText& text);
    // Gives back what no Get asked for since the last call.
    void EndFrame();

private:
    struct Font {
        std::string name;
        int pixelSize = 0;
        void* font = nullptr;  // TTF_Font
        bool used = false;
    };
    struct Entry {
        ObjectHandle label;
        std::string text;
        std::string font;       // as the label asks
        std::string drawnFont;  // as drawn: the default one when the label's is missing
        int pixelSize = 0;
        int wrapWidth = 0;
        TextAlignment alignment = TextAlignment::Center;
        Picture picture;
        bool used = false;
    };

    void* OpenFont(const std::string& name, int pixelSize);
    void Render(Entry& entry);

    FontLocator locator_;
    std::vector<Font> fonts_;
    std::vector<Entry> entries_;
};

}  // namespace platform
