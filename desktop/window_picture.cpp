#include "desktop/window_picture.h"

#include "desktop/window_geometry.h"

window_picture::window_picture(renderer_handle renderer) : renderer_(std::move(renderer)) {
    if (!renderer_) return;
    // Text mode's 640 x 400 is the largest picture.
    frame_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                   SDL_TEXTUREACCESS_STREAMING, 640, 400));
    if (frame_) SDL_SetTextureScaleMode(frame_.get(), SDL_ScaleModeNearest);
}

void window_picture::present(const indexed_image& image, bool aspect) {
    uint32_t* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(frame_.get(), nullptr, reinterpret_cast<void**>(&pixels), &pitch) != 0) {
        return;
    }
    uint32_t argb[256];
    for (int i = 0; i < 256; ++i) {
        const rgb6& c = image.colors[i];
        argb[i] = 0xFF000000u | static_cast<uint32_t>(dac_to_8bit(c.r)) << 16 |
                  static_cast<uint32_t>(dac_to_8bit(c.g)) << 8 | dac_to_8bit(c.b);
    }
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* from = &image.pixels[static_cast<size_t>(y) * image.width];
        for (int x = 0; x < image.width; ++x) pixels[y * (pitch / 4) + x] = argb[from[x]];
    }
    SDL_UnlockTexture(frame_.get());

    // At the window's real size, whatever its window manager made of it.
    SDL_Renderer* r = renderer_.get();
    window_size size = {};
    SDL_GetRendererOutputSize(r, &size.width, &size.height);
    const picture_placement place =
        place_picture(size, shape_of(aspect), image.width, image.height);
    const SDL_Rect to = {place.to.x, place.to.y, place.to.width, place.to.height};
    const SDL_Rect source = {0, 0, image.width, image.height};
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    if (prescale_to(image.width * place.prescale, image.height * place.prescale)) {
        SDL_SetRenderTarget(r, prescaled_.get());
        SDL_RenderCopy(r, frame_.get(), &source, nullptr);
        SDL_SetRenderTarget(r, nullptr);
        SDL_RenderCopy(r, prescaled_.get(), nullptr, &to);
    } else {
        SDL_RenderCopy(r, frame_.get(), &source, &to);
    }
    SDL_RenderPresent(r);
}

bool window_picture::prescale_to(int w, int h) {
    if (prescaled_ && prescaled_w_ == w && prescaled_h_ == h) return true;
    prescaled_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_TARGET, w, h));
    if (!prescaled_) return false;
    SDL_SetTextureScaleMode(prescaled_.get(), SDL_ScaleModeLinear);
    prescaled_w_ = w;
    prescaled_h_ = h;
    return true;
}
