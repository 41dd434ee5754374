#pragma once

#include "platform/core/Result.h"
#include "platform/display/BitmapData.h"

#include <SDL.h>

#include <memory>
#include <string>

namespace rt {

// The desktop window: shows a screen-sized ARGB frame and reads back what it shows.
class SdlWindow {
public:
    static Result<std::unique_ptr<SdlWindow>> open(std::string const& title, int width, int height);
    SdlWindow(SDL_Window* window, SDL_Renderer* renderer);
    SdlWindow(SdlWindow const&) = delete;
    SdlWindow& operator=(SdlWindow const&) = delete;
    ~SdlWindow();

    // The drawable size in pixels.
    int width() const;
    int height() const;
    Uint32 id() const { return SDL_GetWindowID(m_window); }

    void show(BitmapData const& frame);
    // The pixels the window shows now, as opaque ARGB.
    Result<std::shared_ptr<BitmapData>> readPixels();

private:
    void draw();

    SDL_Window* m_window { nullptr };
    SDL_Renderer* m_renderer { nullptr };
    SDL_Texture* m_texture { nullptr };
    int m_textureWidth { 0 };
    int m_textureHeight { 0 };
};

}
