/*
 * Turns timed pictures into an animated GIF and can read one back. Each new frame is held until
 * the next frame or finish supplies its end time; only then is it written, as the rectangle that
 * differs from the frame before. giflib's output goes through a callback into the output file,
 * which gets its final name only when finish commits it. Any giflib error ends the recording,
 * discards the file and throws. Once the giflib handle is null, further frames and a second finish
 * do nothing.
 */
#include "desktop/files/gif_recording.h"

#include <errno.h>
#include <gif_lib.h>
#include <string.h>

#include <algorithm>
#include <memory>

#include "desktop/files/output_file.h"
#include "desktop/files/quoted.h"
#include "machine/virtual/front_end.h"

namespace {

// The caller owns the map and frees it; giflib copies the entries, so the local array may go.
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

// The frame at width x height, nearest pixels: the text screen (720 x 400) in a recording that
// began in mode 13h (320 x 200), or the other way round.
indexed_image resized(const indexed_image& frame, int width, int height) {
    if (frame.width == width && frame.height == height) return frame;
    indexed_image out;
    out.width = width;
    out.height = height;
    out.colors = frame.colors;
    out.pixels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // Rounding down keeps the source inside the frame: from 200 rows to 400, row 399 reads row
        // 199.
        const int from_y = y * frame.height / height;
        for (int x = 0; x < width; ++x) {
            out.pixels[static_cast<size_t>(y) * width + x] =
                frame.pixels[static_cast<size_t>(from_y) * frame.width + x * frame.width / width];
        }
    }
    return out;
}

// giflib writes through this into the output file, which keeps the first error.
int write_to(GifFileType* gif, const GifByteType* bytes, int count) {
    output_file& file = *static_cast<output_file*>(gif->UserData);
    // After a failed write the file is discarded and has no stream; returning 0 makes giflib
    // report an error again.
    if (!file.stream()) return 0;
    const size_t n = fwrite(bytes, 1, static_cast<size_t>(count), file.stream());
    if (n != static_cast<size_t>(count)) file.fail(errno);
    return static_cast<int>(n);
}

std::string cannot_record(const std::string& path, const std::string& why) {
    return "cannot record " + quoted_name(path) + ": " + why;
}

}  // namespace

gif_recording::gif_recording(const std::string& path)
    : gif_recording(std::make_unique<output_file>(path)) {}

gif_recording::gif_recording(std::unique_ptr<output_file> file) : file_(std::move(file)) {
    const std::string& path = file_->path();
    if (!file_->ok()) throw host_failure{cannot_record(path, strerror(file_->error()))};
    int error = 0;
    gif_ = EGifOpen(file_.get(), write_to, &error);
    if (!gif_) throw host_failure{cannot_record(path, GifErrorString(error))};
    // Frame delays and looping are extension blocks, which need the GIF89a version.
    EGifSetGifVersion(gif_, true);
}

gif_recording::~gif_recording() {
    if (!gif_) return;
    int error = 0;
    // Closing still writes through write_to, so it must happen here, before file_ is destroyed and
    // removes the temporary file.
    EGifCloseFile(gif_, &error);
}

const std::string& gif_recording::path() const { return file_->path(); }

// The reason is taken first, because closing and discarding can overwrite errno and error. A null
// gif_ then keeps the destructor from closing again.
void gif_recording::fail(int error) {
    // A write that failed says why in errno; giflib's own complaint otherwise.
    const std::string why = !file_->ok() ? strerror(file_->error())
                            : error      ? GifErrorString(error)
                                         : strerror(errno);
    EGifCloseFile(gif_, &error);
    gif_ = nullptr;
    file_->discard();
    throw host_failure{cannot_record(path(), why)};
}

void gif_recording::add_frame(const indexed_image& frame_shown, ticks t) {
    if (!gif_) return;
    const indexed_image frame = has_pending_ || has_written_
                                    ? resized(frame_shown, canvas_width_, canvas_height_)
                                    : frame_shown;
    // The new frame's start is the held frame's end, so the held one can be written now.
    if (has_pending_) {
        write_frame(t);
    } else if (!has_written_) {
        // The first frame sets the picture's size and colours, and it loops for ever.
        started_at_ = t;
        ColorMapObject* colors = color_map(frame.colors);
        const int put = EGifPutScreenDesc(gif_, frame.width, frame.height, 8, 0, colors);
        // giflib has its own copy by now. Freeing comes before the check because fail throws.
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
        canvas_width_ = frame.width;
        canvas_height_ = frame.height;
    }
    pending_ = frame;
    pending_at_ = t;
    has_pending_ = true;
}

void gif_recording::write_frame(ticks until) {
    // Delays are whole hundredths: each frame ends at its true end, rounded, so they add up.
    const int64_t end_cs =
        ((until - started_at_) * 100 + ticks_per_ms * 500) / (ticks_per_ms * 1000);
    int64_t delay = end_cs - centiseconds_ > 0 ? end_cs - centiseconds_ : 0;
    centiseconds_ += delay;
    // GIF's delay field holds at most 655.35 s: a frame shown longer goes on in frames that
    // change nothing, their delays adding up to its own.
    write_image(static_cast<int>(std::min<int64_t>(delay, max_delay_cs)));
    // A delay of 150,000 becomes 65,535 with the image, then 65,535 and 18,930 in unchanged
    // frames. The image must go first, since write_unchanged takes its pixel from written_.
    for (delay -= max_delay_cs; delay > 0; delay -= max_delay_cs) {
        write_unchanged(static_cast<int>(std::min<int64_t>(delay, max_delay_cs)));
    }
}

// Goes directly before the image it applies to. Leaving the picture in place afterwards is what
// lets the next image store only its changed rectangle.
void gif_recording::put_control(int delay) {
    GraphicsControlBlock control = {};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = delay;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_ERROR) {
        fail(gif_->Error);
    }
}

void gif_recording::write_unchanged(int delay) {
    put_control(delay);
    // One pixel as it already is, in the colours of the frame before.
    ColorMapObject* colors =
        same_colors(written_.colors, first_colors_) ? nullptr : color_map(written_.colors);
    // A null map makes the image use the GIF's own colour table.
    const int put = EGifPutImageDesc(gif_, 0, 0, 1, 1, false, colors);
    GifFreeMapObject(colors);
    if (put == GIF_ERROR) fail(gif_->Error);
    GifPixelType pixel = written_.pixels[0];
    if (EGifPutLine(gif_, &pixel, 1) == GIF_ERROR) fail(gif_->Error);
}

void gif_recording::write_image(int delay) {
    // Only the rectangle that changed is stored; the rest stays from the frame before.
    // A frame in other colours than the first gets its own colour table, and is stored whole
    // when its colours differ from the frame before.
    const indexed_image& f = pending_;
    // The bounds start inside out, so the first changed pixel sets all four. Changes at (10, 10)
    // and (17, 12) give a rectangle 8 wide and 3 high.
    int left = f.width, top = f.height, right = -1, bottom = -1;
    const bool recolored = !same_colors(f.colors, first_colors_);
    // Equal indexes mean equal colours only under the same palette, so pixels are compared only
    // then. A return to the first colours is stored whole but needs no table of its own.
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

    put_control(delay);
    ColorMapObject* colors = recolored ? color_map(f.colors) : nullptr;
    const int put =
        EGifPutImageDesc(gif_, left, top, right - left + 1, bottom - top + 1, false, colors);
    GifFreeMapObject(colors);
    if (put == GIF_ERROR) fail(gif_->Error);
    for (int y = top; y <= bottom; ++y) {
        // giflib masks the row in place to the table's bit depth; with 256 colours that is all
        // eight bits, so the frame does not change.
        GifPixelType* row =
            const_cast<GifPixelType*>(&f.pixels[static_cast<size_t>(y) * f.width + left]);
        if (EGifPutLine(gif_, row, right - left + 1) == GIF_ERROR) fail(gif_->Error);
    }
    // The whole frame is kept, not just the rectangle, because it equals what a viewer now shows.
    written_ = f;
    has_written_ = true;
    has_pending_ = false;
}

void gif_recording::finish(ticks t) {
    if (!gif_) return;
    if (has_pending_) write_frame(t);
    int error = 0;
    // Closing writes the GIF's last bytes, so it has to come before the commit.
    const bool closed = EGifCloseFile(gif_, &error) == GIF_OK;
    gif_ = nullptr;
    if (!has_written_) {
        file_->discard();
        throw host_failure{cannot_record(path(), "no frame was shown")};
    }
    // A failed close without a recorded write error still has to make the commit fail.
    if (!closed && file_->ok()) file_->fail(EIO);
    const std::string why = file_->ok() ? "" : strerror(file_->error());
    if (!file_->commit()) {
        throw host_failure{cannot_record(path(), why.empty() ? strerror(file_->error()) : why)};
    }
}

bool read_gif(const std::string& path, std::vector<gif_frame>& frames) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif) return false;
    if (DGifSlurp(gif) != GIF_OK) {
        DGifCloseFile(gif, &error);
        return false;
    }
    // Cleared only after the file was read, so a false return leaves the caller's frames alone.
    frames.clear();
    indexed_image canvas;
    canvas.width = gif->SWidth;
    canvas.height = gif->SHeight;
    // One canvas carries over from image to image, matching the disposal mode put_control writes.
    canvas.pixels.assign(static_cast<size_t>(canvas.width) * canvas.height, 0);
    auto colors_of = [](const ColorMapObject* map, palette& into) {
        for (int i = 0; map && i < map->ColorCount && i < 256; ++i) {
            // Back from 8 bits a channel to the DAC's 6.
            into[i] = {static_cast<uint8_t>(map->Colors[i].Red >> 2),
                       static_cast<uint8_t>(map->Colors[i].Green >> 2),
                       static_cast<uint8_t>(map->Colors[i].Blue >> 2)};
        }
    };
    for (int n = 0; n < gif->ImageCount; ++n) {
        const SavedImage& image = gif->SavedImages[n];
        const GifImageDesc& d = image.ImageDesc;
        GraphicsControlBlock control = {};
        // An image without a control block leaves control zeroed, so its delay is 0.
        DGifSavedExtensionToGCB(gif, n, &control);
        colors_of(gif->SColorMap, canvas.colors);
        // An image's own table, when it has one, replaces the shared colours.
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
