#include "desktop/window/picture.h"

#include "desktop/window/geometry.h"
#include "desktop/window/scale.h"

void window_picture::present(const indexed_image& image, bool aspect) {
    uint32_t colors[256];
    for (int i = 0; i < 256; ++i) {
        const rgb6& c = image.colors[i];
        colors[i] = 0xFF000000u | static_cast<uint32_t>(dac_to_8bit(c.r)) << 16 |
                    static_cast<uint32_t>(dac_to_8bit(c.g)) << 8 | dac_to_8bit(c.b);
    }
    argb_.resize(image.pixels.size());
    for (size_t i = 0; i < image.pixels.size(); ++i) argb_[i] = colors[image.pixels[i]];

    // At the window's real size, whatever its window manager made of it.
    SDL_Renderer* r = renderer_.get();
    window_size size = {};
    SDL_GetRendererOutputSize(r, &size.width, &size.height);
    const picture_placement place =
        place_picture(size, shape_of(aspect), image.width, image.height);
    if (!shown_to(place.to.width, place.to.height)) return;
    uint32_t* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(shown_.get(), nullptr, reinterpret_cast<void**>(&pixels), &pitch) != 0) {
        return;
    }
    scale_picture(argb_.data(), image.width, image.height, place, pixels, pitch / 4);
    SDL_UnlockTexture(shown_.get());

    const SDL_Rect to = {place.to.x, place.to.y, place.to.width, place.to.height};
    // Black bars only where the picture leaves some of the window (a window-sized clear costs
    // as much as the copy).
    if (place.to.x > 0 || place.to.y > 0 || place.to.width < size.width ||
        place.to.height < size.height) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
    }
    SDL_RenderCopy(r, shown_.get(), nullptr, &to);
    SDL_RenderPresent(r);
}

bool window_picture::shown_to(int w, int h) {
    if (shown_ && shown_w_ == w && shown_h_ == h) return true;
    shown_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                   SDL_TEXTUREACCESS_STREAMING, w, h));
    if (!shown_) return false;
    shown_w_ = w;
    shown_h_ = h;
    return true;
}
