/*
 * Draws the machine's indexed picture on the firmware's screen. Each present() converts the pixels
 * to 32-bit colour, scales them into a second buffer and copies that to the placed rectangle. Both
 * buffers stay between frames, and the screen size is read once, at construction.
 */
#include "uefi/gop_screen.h"

#include "machine/virtual/front/pixels.h"
#include "machine/virtual/front/placement.h"
#include "machine/virtual/front/scale.h"

gop_screen::gop_screen() {
    EFI_GUID guid = EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID;
    if (boot_services().LocateProtocol(&guid, nullptr, reinterpret_cast<void**>(&gop_)) !=
            EFI_SUCCESS ||
        !gop_ || !gop_->Mode || !gop_->Mode->Info) {
        give_up("The firmware has no graphics output.", EFI_UNSUPPORTED);
    }
    width_ = static_cast<int>(gop_->Mode->Info->HorizontalResolution);
    height_ = static_cast<int>(gop_->Mode->Info->VerticalResolution);
}

void gop_screen::present(const indexed_image& image) {
    // Blt takes blue, green, red, reserved from low to high address, whatever the mode's own
    // pixel format (which may have no frame buffer at all).
    colors_.resize(image.pixels.size());
    convert_pixels(image, pixel_bytes::bgrx, colors_.data());

    const picture_placement place =
        place_picture({width_, height_}, shape_of(true), image.width, image.height);
    // The size starts at -1, so the first picture blackens the whole screen. Later only a changed
    // size does, since a smaller picture would leave the edges of the larger one around it.
    if (place.to.width != placed_w_ || place.to.height != placed_h_) {
        EFI_GRAPHICS_OUTPUT_BLT_PIXEL black = {};
        gop_->Blt(gop_, &black, EfiBltVideoFill, 0, 0, 0, 0, static_cast<UINTN>(width_),
                  static_cast<UINTN>(height_), 0);
        placed_w_ = place.to.width;
        placed_h_ = place.to.height;
    }
    scaled_.resize(static_cast<size_t>(place.to.width) * place.to.height);
    scale_picture(colors_.data(), image.width, image.height, place, scaled_.data(), place.to.width);
    // The last argument, a Delta of 0, tells Blt the rows are packed, which holds because scaled_
    // is exactly as wide as the rectangle.
    gop_->Blt(gop_, reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(scaled_.data()),
              EfiBltBufferToVideo, 0, 0, static_cast<UINTN>(place.to.x),
              static_cast<UINTN>(place.to.y), static_cast<UINTN>(place.to.width),
              static_cast<UINTN>(place.to.height), 0);
}
