/*
 * Turns label texts into GL textures and keeps both the textures and the opened fonts by marking
 * and sweeping. Get finds or makes the entry of a label, renders it when something that shapes the
 * picture has changed, and marks the entry and its font as used. EndFrame then frees what carries
 * no mark and clears the marks of the rest. It therefore has to run after the frame's Get calls,
 * and once the pictures they returned have been drawn.
 */
#include "platform/gl/TextCache.h"

#include "platform/core/Log.h"
#include "platform/gl/GlApi.h"
#include "platform/gl/GlProgram.h"
#include "platform/render/RenderAssets.h"

#include <SDL_ttf.h>
#include <fmt/format.h>

#include <algorithm>
#include <memory>

namespace platform {
namespace {

// Far beyond any label; keeps a runaway size from asking for a giant texture.
constexpr int MAXIMUM_PIXEL_SIZE = 512;

int WrappedAlign(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlignment::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case TextAlignment::Center:
            break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

// The destructor does not run for an object whose constructor throws, so SDL_ttf has to be shut
// down here when the default font fails.
TextCache::TextCache() {
    if (TTF_Init() != 0) throw RenderError(fmt::format("SDL_ttf does not start: {0}", TTF_GetError()));
    try {
        OpenFont(DEFAULT_FONT, 32);
    } catch (...) {
        TTF_Quit();
        throw;
    }
}

// Fonts must be closed before TTF_Quit. Entries without a picture hold texture 0, which
// glDeleteTextures ignores.
TextCache::~TextCache() {
    for (Entry& entry : entries_) glDeleteTextures(1, &entry.picture.texture);
    for (Font& font : fonts_) TTF_CloseFont(static_cast<TTF_Font*>(font.font));
    TTF_Quit();
}

// The cache owns the font it returns; callers must not close it. A font is shared by every label
// with the same name and size, and each call marks it as used, which carries it through the next
// EndFrame.
void* TextCache::OpenFont(const std::string& name, int pixelSize) {
    for (Font& font : fonts_) {
        if (font.name == name && font.pixelSize == pixelSize) {
            font.used = true;
            return font.font;
        }
    }
    const auto path = locator_.Locate(name);
    if (!path)
        throw RenderError(
            fmt::format("no font file {0}.ttf, neither through fontconfig nor in {1}; install the "
                        "Debian package fonts-dejavu-core",
                        name, DEBIAN_DEJAVU_FOLDER));
    TTF_Font* font = TTF_OpenFont(path->c_str(), pixelSize);
    if (!font) throw RenderError(fmt::format("the font {0} does not open: {1}", path->string(), TTF_GetError()));
    fonts_.push_back({name, pixelSize, font, true});
    return font;
}

TextCache::Picture TextCache::Get(const DrawText& text) {
    // The limited size is also the one compared below, so a label that grows from 600 to 900 stays
    // at 512 and is not rendered again.
    const int pixelSize = std::clamp(text.pixelSize, 1, MAXIMUM_PIXEL_SIZE);
    // A negative width would become a huge one in the later cast to Uint32. SDL_ttf takes 0 as
    // breaking lines at newlines alone.
    const int wrapWidth = std::max(text.wrapWidth, 0);
    const std::string_view font = FontFileName(text.font);
    auto found = std::find_if(entries_.begin(), entries_.end(),
                              [&text](const Entry& entry) { return entry.label == text.label; });
    if (found == entries_.end()) {
        // The stored size of 0 can't match a requested one, which is at least 1, so a new entry is
        // rendered in this same call.
        entries_.push_back({text.label, {}, {}, {}, 0, 0, text.alignment, {}, false});
        found = entries_.end() - 1;
    }
    Entry& entry = *found;
    entry.used = true;
    if (entry.text != text.text || entry.font != font || entry.pixelSize != pixelSize || entry.wrapWidth != wrapWidth ||
        entry.alignment != text.alignment) {
        // The request is stored before rendering, so a text that fails to draw is not tried again
        // each frame, only once something about it changes.
        entry.text = text.text;
        entry.font = font;
        entry.pixelSize = pixelSize;
        entry.wrapWidth = wrapWidth;
        entry.alignment = text.alignment;
        Render(entry);
    } else {
        OpenFont(entry.drawnFont, entry.pixelSize);  // keeps the font while the label uses it
    }
    return entry.picture;
}

void TextCache::Render(Entry& entry) {
    // The picture is reset along with its texture, so that the early returns below leave 0 and not
    // the name of a deleted texture.
    glDeleteTextures(1, &entry.picture.texture);
    entry.picture = {};
    if (entry.text.empty()) return;
    TTF_Font* font = nullptr;
    entry.drawnFont = entry.font;
    try {
        font = static_cast<TTF_Font*>(OpenFont(entry.drawnFont, entry.pixelSize));
    } catch (const RenderError& error) {
        // The default font opened at the start; a missing other one falls back to it.
        Log::Error("{0}; the text is drawn in {1}", error.what(), DEFAULT_FONT);
        // The font the label asked for stays in entry.font. Get compares against that one, so the
        // fallback neither renders nor logs again every frame.
        entry.drawnFont = DEFAULT_FONT;
        font = static_cast<TTF_Font*>(OpenFont(entry.drawnFont, entry.pixelSize));
    }
    // The alignment is a state of the font, which labels may share, so it is set before each
    // rendering.
    TTF_SetFontWrappedAlign(font, WrappedAlign(entry.alignment));
    // White glyphs: the sprite shader tints them with the label's colour.
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rendered(
        TTF_RenderUTF8_Blended_Wrapped(font, entry.text.c_str(), SDL_Color{255, 255, 255, 255},
                                       static_cast<Uint32>(entry.wrapWidth)),
        SDL_FreeSurface);
    if (!rendered) return;  // a text SDL_ttf cannot draw shows nothing rather than stopping the game
    // RGBA32 means the bytes R, G, B, A in memory on any byte order, which is what the upload
    // below expects.
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> pixels(
        SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    if (!pixels) return;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Rows may be padded: a picture 30 pixels wide with a pitch of 128 bytes has a row length of
    // 32. The value is context state, so it goes back to 0 for later uploads.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, pixels->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels->w, pixels->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // The texture has no mipmaps, and GL's default minifying filter needs them, so without this
    // line it would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The first uploaded row is the top of the text and sits at v = 0, which is why the sprite
    // shader reads text at 1 - v.
    entry.picture = {texture, pixels->w, pixels->h};
}

// An entry or font goes at the first EndFrame that finds it unmarked. The default font opened by
// the constructor is marked, so it outlasts the first call and closes at the second unless a label
// used it at that size.
void TextCache::EndFrame() {
    std::erase_if(entries_, [](Entry& entry) {
        if (entry.used) {
            entry.used = false;
            return false;
        }
        glDeleteTextures(1, &entry.picture.texture);
        return true;
    });
    std::erase_if(fonts_, [](Font& font) {
        if (font.used) {
            font.used = false;
            return false;
        }
        TTF_CloseFont(static_cast<TTF_Font*>(font.font));
        return true;
    });
}

}  // namespace platform
