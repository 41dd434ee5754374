/*
 * Opens a window and copies finished frames into it through an SDL software renderer. show()
 * uploads a frame to a streaming texture, draws it and presents it; readPixels() uses the same
 * draw() step without presenting. The window, renderer and texture belong to the object, which
 * also holds one count on SDL's video subsystem.
 */
#include "platform/backend/sdl/SdlWindow.h"

namespace rt {

Result<std::unique_ptr<SdlWindow>> SdlWindow::open(std::string const& title, int width, int height)
{
    // Keeps SDL from using 3D acceleration for the window surface; it must be set before that
    // surface is created.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(std::string("Cannot open a window: ") + SDL_GetError());
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
        width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!window) {
        // The message is copied first, as the cleanup calls may replace SDL's stored error.
        std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("Cannot open a window: " + error);
    }
    // The frame is drawn by our renderer already; SDL only copies it to the window, which its
    // software renderer does without starting a GL driver and its threads.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        std::string error = SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("Cannot draw into the window: " + error);
    }
    return std::make_unique<SdlWindow>(window, renderer);
}

// Takes ownership of both handles and of the video subsystem count that open() acquired.
SdlWindow::SdlWindow(SDL_Window* window, SDL_Renderer* renderer)
    : m_window(window)
    , m_renderer(renderer)
{
}

SdlWindow::~SdlWindow()
{
    // Taken down in reverse order of creation, since the texture belongs to the renderer and the
    // renderer to the window.
    if (m_texture)
        SDL_DestroyTexture(m_texture);
    SDL_DestroyRenderer(m_renderer);
    SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last SDL user shuts SDL down, which also ends its D-Bus connection.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}

int SdlWindow::width() const
{
    // The renderer's output size is in pixels, the unit of the frames; it stays 0 if SDL cannot
    // tell.
    int width = 0;
    SDL_GetRendererOutputSize(m_renderer, &width, nullptr);
    return width;
}

int SdlWindow::height() const
{
    int height = 0;
    SDL_GetRendererOutputSize(m_renderer, nullptr, &height);
    return height;
}

void SdlWindow::show(BitmapData const& frame)
{
    // A texture cannot change its size, so it is replaced when the frame's size changes and reused
    // otherwise.
    if (!m_texture || m_textureWidth != frame.width() || m_textureHeight != frame.height()) {
        if (m_texture)
            SDL_DestroyTexture(m_texture);
        m_texture = SDL_CreateTexture(
            m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, frame.width(), frame.height());
        m_textureWidth = frame.width();
        m_textureHeight = frame.height();
    }
    // A texture that could not be made costs this frame only; the next show() tries again.
    if (!m_texture)
        return;
    SDL_UpdateTexture(m_texture, nullptr, frame.data(), frame.stride());
    draw();
    SDL_RenderPresent(m_renderer);
}

void SdlWindow::draw()
{
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    if (m_texture) {
        // The frame is placed at the top left without scaling. A 540 x 960 frame in a 600 x 1000
        // window leaves 60 columns on the right and 40 rows below in the black of the clear.
        SDL_Rect target { 0, 0, m_textureWidth, m_textureHeight };
        SDL_RenderCopy(m_renderer, m_texture, nullptr, &target);
    }
}

// Presenting leaves SDL's back buffer undefined, so its pixels cannot simply be read after show().
// A bitmap that cannot be created, as for an empty window, ends in an error.
Result<std::shared_ptr<BitmapData>> SdlWindow::readPixels()
{
    int pixelWidth = width();
    int pixelHeight = height();
    auto bitmap
        = BitmapData::create(pixelWidth, pixelHeight, { .transparent = false, .fillColor = 0xFF000000 });
    if (!bitmap)
        return fail("The window has no pixels to read (" + BitmapData::describe(bitmap.error()) + ")");
    // Drawn again without presenting: what the next present would show.
    draw();
    if (SDL_RenderReadPixels(
            m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, bitmap.value()->data(), bitmap.value()->stride())
        != 0)
        return fail(std::string("Cannot read the window's pixels: ") + SDL_GetError());
    bitmap.value()->touch();
    return bitmap.value();
}

}
