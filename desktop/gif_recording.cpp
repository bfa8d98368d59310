/*
 * Records timed frames into an animated GIF and reads such files back as whole pictures. A frame
 * is held back when it arrives, because its delay is known only once the next frame or the end of
 * the recording comes; it is then written as the rectangle that differs from the frame before. The
 * data goes to a temporary file that finish() renames into place, and a recording that fails or is
 * never finished removes it. A null gif_ marks a recording that is over, after which further calls
 * do nothing.
 */
#include "desktop/gif_recording.h"

#include <errno.h>
#include <gif_lib.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "machine/virtual/front_end.h"

namespace {

ColorMapObject* color_map(const palette& colors) {
    GifColorType entries[256];
    for (int i = 0; i < 256; ++i) {
        entries[i] = {dac_to_8bit(colors[i].r), dac_to_8bit(colors[i].g), dac_to_8bit(colors[i].b)};
    }
    return GifMakeMapObject(256, entries);
}

bool same_colors(const palette& a, const palette& b) {
    for (int i = 0; i < 256; ++i) {
        if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b) return false;
    }
    return true;
}

}  // namespace

// The temporary name is in the same folder as path_, so the final rename stays on one file system.
// It is built from the member, so path_ has to be declared before temp_.
gif_recording::gif_recording(std::string path) : path_(std::move(path)), temp_(path_ + ".XXXXXX") {
    const int fd = mkstemp(temp_.data());
    if (fd < 0) throw host_failure{"cannot record " + path_ + ": " + strerror(errno)};
    // mkstemp makes the file private to its owner, so it gets the permissions of an ordinary new
    // file instead: a mask of 022 gives 0644. The mask can be read only by setting it, hence the
    // second call to restore it.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    int error = 0;
    gif_ = EGifOpenFileHandle(fd, &error);
    if (!gif_) {
        close(fd);
        unlink(temp_.c_str());
        throw host_failure{"cannot record " + path_ + ": " + GifErrorString(error)};
    }
    // Selects GIF89a, the version that has the extensions used here for delays and looping.
    EGifSetGifVersion(gif_, true);
}

// gif_ is still set here only when finish() was not reached, so the partial file is dropped.
gif_recording::~gif_recording() {
    if (!gif_) return;
    int error = 0;
    EGifCloseFile(gif_, &error);
    unlink(temp_.c_str());
}

// The reason is read first, since closing overwrites error and may change errno. gif_ is nulled
// before the throw so that the destructor does not close it again.
void gif_recording::fail(int error) {
    const std::string why = error ? GifErrorString(error) : strerror(errno);
    EGifCloseFile(gif_, &error);
    gif_ = nullptr;
    unlink(temp_.c_str());
    throw host_failure{"cannot record " + path_ + ": " + why};
}

void gif_recording::add_frame(const indexed_image& frame, ticks t) {
    if (!gif_) return;
    if (has_pending_) {
        // A frame of another size is dropped, and the pending one stays on screen until the next
        // frame that fits.
        if (frame.width != pending_.width || frame.height != pending_.height) return;
        write_frame(t);
    } else if (!has_written_) {
        // The first frame sets the picture's size and colours, and it loops for ever.
        started_at_ = t;
        ColorMapObject* colors = color_map(frame.colors);
        const int put = EGifPutScreenDesc(gif_, frame.width, frame.height, 8, 0, colors);
        GifFreeMapObject(colors);
        if (put == GIF_ERROR) fail(gif_->Error);
        static const GifByteType loop[] = {1, 0, 0};
        if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
            EGifPutExtensionBlock(gif_, 11, "NETSCAPE2.0") == GIF_ERROR ||
            EGifPutExtensionBlock(gif_, 3, loop) == GIF_ERROR ||
            EGifPutExtensionTrailer(gif_) == GIF_ERROR) {
            fail(gif_->Error);
        }
        first_colors_ = frame.colors;
    }
    pending_ = frame;
    pending_at_ = t;
    has_pending_ = true;
}

void gif_recording::write_frame(ticks until) {
    // Delays are whole hundredths: each frame ends at its true end, rounded, so they add up.
    const int64_t end_cs =
        ((until - started_at_) * 100 + ticks_per_ms * 500) / (ticks_per_ms * 1000);
    // With frames 14 ms apart the ends at 14, 28 and 42 ms round to 1, 3 and 4 hundredths, giving
    // delays of 1, 2 and 1. Rounding each 14 ms alone would give 3 in all and drift. A time that
    // goes backwards gives 0.
    const int delay = static_cast<int>(end_cs - centiseconds_ > 0 ? end_cs - centiseconds_ : 0);
    centiseconds_ += delay;

    // Only the rectangle that changed is stored; the rest stays from the frame before.
    // A frame in other colours than the first gets its own colour table, and is stored whole
    // when its colours differ from the frame before.
    const indexed_image& f = pending_;
    // Starts as an inside-out rectangle, so the first changed pixel sets all four sides; right
    // stays -1 when none is found.
    int left = f.width, top = f.height, right = -1, bottom = -1;
    // The two tests differ: for palettes A, B, B, A the second and third frames carry their own
    // table, while the second and fourth are stored whole, since an unchanged index there may mean
    // a new colour.
    const bool recolored = !same_colors(f.colors, first_colors_);
    const bool whole = !has_written_ || !same_colors(f.colors, written_.colors);
    for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
            const size_t i = static_cast<size_t>(y) * f.width + x;
            if (!whole && f.pixels[i] == written_.pixels[i]) continue;
            left = x < left ? x : left;
            right = x > right ? x : right;
            top = y < top ? y : top;
            bottom = y;
        }
    }
    if (right < 0) left = top = right = bottom = 0;  // unchanged: one pixel carries the delay

    GraphicsControlBlock control = {};
    // Leaves the drawn picture in place, which the partial rectangles rely on.
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = delay;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    // The control extension applies to the image that follows it, so it goes before the image
    // descriptor.
    if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_ERROR) {
        fail(gif_->Error);
    }
    ColorMapObject* colors = recolored ? color_map(f.colors) : nullptr;
    // A null map makes the image use the table of the first frame.
    const int put =
        EGifPutImageDesc(gif_, left, top, right - left + 1, bottom - top + 1, false, colors);
    GifFreeMapObject(colors);
    if (put == GIF_ERROR) fail(gif_->Error);
    for (int y = top; y <= bottom; ++y) {
        GifPixelType* row =
            const_cast<GifPixelType*>(&f.pixels[static_cast<size_t>(y) * f.width + left]);
        if (EGifPutLine(gif_, row, right - left + 1) == GIF_ERROR) fail(gif_->Error);
    }
    written_ = f;
    has_written_ = true;
    has_pending_ = false;
}

// The last frame lasts until t. Closing frees the handle even when it fails, so gif_ is nulled
// before anything below can throw.
void gif_recording::finish(ticks t) {
    if (!gif_) return;
    if (has_pending_) write_frame(t);
    int error = 0;
    const bool closed = EGifCloseFile(gif_, &error) == GIF_OK;
    gif_ = nullptr;
    // A recording without frames counts as a failure even if the file closed well.
    if (!closed || (!has_written_ && (error = E_GIF_ERR_NOT_WRITEABLE, true))) {
        const std::string why =
            has_written_ ? std::string(GifErrorString(error)) : "no frame was shown";
        unlink(temp_.c_str());
        throw host_failure{"cannot record " + path_ + ": " + why};
    }
    // Done last, so an existing file at path_ is replaced only by a complete recording.
    if (rename(temp_.c_str(), path_.c_str()) != 0) {
        const int e = errno;
        unlink(temp_.c_str());
        throw host_failure{"cannot record " + path_ + ": " + strerror(e)};
    }
}

// frames is left alone when the file cannot be read. One canvas is carried through the loop and
// copied out after each image, so an entry is the whole picture even where the file stores a small
// rectangle.
bool read_gif(const std::string& path, std::vector<gif_frame>& frames) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif) return false;
    if (DGifSlurp(gif) != GIF_OK) {
        DGifCloseFile(gif, &error);
        return false;
    }
    frames.clear();
    indexed_image canvas;
    canvas.width = gif->SWidth;
    canvas.height = gif->SHeight;
    canvas.pixels.assign(static_cast<size_t>(canvas.width) * canvas.height, 0);
    auto colors_of = [](const ColorMapObject* map, palette& into) {
        for (int i = 0; map && i < map->ColorCount && i < 256; ++i) {
            into[i] = {static_cast<uint8_t>(map->Colors[i].Red >> 2),
                       static_cast<uint8_t>(map->Colors[i].Green >> 2),
                       static_cast<uint8_t>(map->Colors[i].Blue >> 2)};
        }
    };
    for (int n = 0; n < gif->ImageCount; ++n) {
        const SavedImage& image = gif->SavedImages[n];
        const GifImageDesc& d = image.ImageDesc;
        GraphicsControlBlock control = {};
        // An image without a control extension leaves this zeroed, and so gets a delay of 0.
        DGifSavedExtensionToGCB(gif, n, &control);
        // The shared table goes in first and the image's own over it, so an image without one
        // returns to the shared colours.
        colors_of(gif->SColorMap, canvas.colors);
        colors_of(d.ColorMap, canvas.colors);
        for (int y = 0; y < d.Height; ++y) {
            for (int x = 0; x < d.Width; ++x) {
                canvas.pixels[static_cast<size_t>(d.Top + y) * canvas.width + d.Left + x] =
                    image.RasterBits[static_cast<size_t>(y) * d.Width + x];
            }
        }
        frames.push_back({canvas, control.DelayTime});
    }
    DGifCloseFile(gif, &error);
    return true;
}
