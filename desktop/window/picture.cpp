#include "desktop/window/picture.h"

#include "machine/virtual/front/pixels.h"
#include "machine/virtual/front/placement.h"
#include "machine/virtual/front/scale.h"

void window_picture::present(const indexed_image& image, bool aspect) {
    // SDL's ARGB8888 is B, G, R, A in memory on the little-endian hosts the program runs on.
    argb_.resize(image.pixels.size());
    convert_pixels(image, pixel_bytes::bgrx, argb_.data());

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
