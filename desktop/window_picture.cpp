/*
 * Draws an indexed picture into the window through two textures. Each pixel goes through the
 * palette into a streaming texture of the picture's own size, which is enlarged with nearest
 * pixels into a render target, and that is drawn with linear filtering over a black window. Both
 * textures are kept between calls and remade only when their size changes.
 */
#include "desktop/window_picture.h"

#include "desktop/window_geometry.h"

// Making a first texture here gives ready() its answer before anything is presented; with a null
// renderer frame_ stays null.
window_picture::window_picture(renderer_handle renderer) : renderer_(std::move(renderer)) {
    if (renderer_) frame_to(picture_columns, 200);
}

// A failed creation leaves frame_ null but the old sizes in place, so a size match counts only
// together with a texture.
bool window_picture::frame_to(int w, int h) {
    if (frame_ && frame_w_ == w && frame_h_ == h) return true;
    frame_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                   SDL_TEXTUREACCESS_STREAMING, w, h));
    if (!frame_) return false;
    SDL_SetTextureScaleMode(frame_.get(), SDL_ScaleModeNearest);
    frame_w_ = w;
    frame_h_ = h;
    return true;
}

void window_picture::present(const indexed_image& image, bool aspect) {
    // The texture is the picture's size (mode 13h's or text mode's), so no more memory is held
    // than it needs.
    if (!frame_to(image.width, image.height)) return;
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
        // pitch is in bytes and may be more than 4 * width, so rows step by pitch / 4 texels: 1280
        // bytes step 320.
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
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    if (prescale_to(image.width * place.prescale_x, image.height * place.prescale_y)) {
        // The clear above went to the window; this copy covers the whole target, which so needs
        // none. The window must be the target again before prescaled_ is drawn, or it would be
        // drawn into itself.
        SDL_SetRenderTarget(r, prescaled_.get());
        SDL_RenderCopy(r, frame_.get(), nullptr, nullptr);
        SDL_SetRenderTarget(r, nullptr);
        SDL_RenderCopy(r, prescaled_.get(), nullptr, &to);
    } else {
        // Without a render target the picture still shows, scaled in one step with nearest pixels.
        SDL_RenderCopy(r, frame_.get(), nullptr, &to);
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
