// The front-end kit's placement: where the picture goes on a window or screen of a given size,
// as plain arithmetic on sizes (no SDL, no firmware), so a table of sizes can test it.
#pragma once

// The picture's shape: mode 13h's 320 x 200 shown 4:3 (pixels 1.2 times as tall as wide, as on
// a monitor of the time) or 16:10 (square pixels).
struct picture_shape {
    int width, height;
};
constexpr picture_shape shape_of(bool aspect) {
    return aspect ? picture_shape{4, 3} : picture_shape{16, 10};
}

// The size of what the picture is shown in: a window, a page's stage, a firmware's screen.
struct window_size {
    int width, height;
};

struct rectangle {
    int x, y, width, height;
};

// How an image of image_width x image_height is shown in a window of that size: the largest
// rectangle of the shape that fits, centred (at least 1 x 1), and the whole factors it is first
// scaled by with nearest pixels, across and down, so that one smooth scale down to the
// rectangle keeps pixels crisp and rows even (at 3x in 4:3: 3 across, exactly; 4 down, then
// 800 rows to 720). The factors are kept within textures of max_texture pixels a side.
struct picture_placement {
    rectangle to;
    int prescale_x, prescale_y;
};
constexpr int max_texture = 8192;
picture_placement place_picture(window_size window, picture_shape shape, int image_width,
                                int image_height);
