// make_font VGA_BIOS.bin out.cpp: the VGA BIOS fonts for the virtual PC, taken at build time
// from a VGA BIOS image (SeaBIOS's vgabios-stdvga.bin) and written as the tables of font.h.
//
// A VGA BIOS holds its 8 x 8 and 8 x 16 fonts as plain tables of 256 glyphs in code page 437
// order, one byte a row. Where they sit differs from one build of the BIOS to the next, so they
// are found by what they hold: glyph 00h and the space blank, glyph 01h the smiling face, and
// the full block DBh all set.
#include <stdint.h>
#include <stdio.h>

#include <string>
#include <vector>

namespace {

constexpr int glyphs = 256;

// The smiling face, glyph 01h, as every IBM-compatible VGA font draws it.
constexpr uint8_t face_8[8] = {0x7E, 0x81, 0xA5, 0x81, 0xBD, 0x99, 0x81, 0x7E};
constexpr uint8_t face_16[16] = {0x00, 0x00, 0x7E, 0x81, 0xA5, 0x81, 0x81, 0xBD,
                                 0x99, 0x81, 0x81, 0x7E, 0x00, 0x00, 0x00, 0x00};

bool glyph_is(const uint8_t* glyph, int height, uint8_t row) {
    for (int i = 0; i < height; ++i) {
        if (glyph[i] != row) return false;
    }
    return true;
}

bool glyph_equals(const uint8_t* glyph, const uint8_t* want, int height) {
    for (int i = 0; i < height; ++i) {
        if (glyph[i] != want[i]) return false;
    }
    return true;
}

// The offset of the first table of glyphs of this height in the image, or -1.
long find_font(const std::vector<uint8_t>& image, int height, const uint8_t* face) {
    const size_t table = static_cast<size_t>(glyphs * height);
    for (size_t at = 0; at + table <= image.size(); ++at) {
        const uint8_t* font = image.data() + at;
        const auto glyph = [&](int c) { return font + c * height; };
        if (glyph_is(glyph(0x00), height, 0x00) && glyph_equals(glyph(0x01), face, height) &&
            glyph_is(glyph(0x20), height, 0x00) && glyph_is(glyph(0xDB), height, 0xFF)) {
            return static_cast<long>(at);
        }
    }
    return -1;
}

bool read_file(const char* path, std::vector<uint8_t>& data) {
    FILE* in = fopen(path, "rb");
    if (!in) return false;
    uint8_t chunk[4096];
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, in)) > 0;) {
        data.insert(data.end(), chunk, chunk + n);
    }
    const bool read = !ferror(in);
    fclose(in);
    return read;
}

void write_font(FILE* out, const uint8_t* font, int height, const char* name) {
    fprintf(out, "const uint8_t %s[256][%d] = {\n", name, height);
    for (int c = 0; c < glyphs; ++c) {
        fprintf(out, "    {");
        for (int row = 0; row < height; ++row) fprintf(out, "0x%02X,", font[c * height + row]);
        fprintf(out, "},  // %02Xh\n", c);
    }
    fprintf(out, "};\n\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: make_font VGA_BIOS.bin out.cpp\n");
        return 2;
    }
    std::vector<uint8_t> image;
    if (!read_file(argv[1], image)) {
        perror(argv[1]);
        return 1;
    }
    const long small = find_font(image, 8, face_8);
    const long tall = find_font(image, 16, face_16);
    if (small < 0 || tall < 0) {
        fprintf(stderr, "make_font: %s holds no VGA %s font table (256 glyphs in code page 437)\n",
                argv[1], small < 0 ? "8 x 8" : "8 x 16");
        return 1;
    }
    // Written under a temporary name and renamed when whole, so a failed run leaves no half a
    // table for the next build to take.
    const std::string temporary = std::string(argv[2]) + ".tmp";
    FILE* out = fopen(temporary.c_str(), "w");
    if (!out) {
        perror(temporary.c_str());
        return 1;
    }
    fprintf(out, "// Made by make_font from %s (8 x 8 at %05lXh, 8 x 16 at %05lXh).\n", argv[1],
            small, tall);
    fprintf(out, "#include \"machine/virtual/font.h\"\n\n");
    write_font(out, image.data() + small, 8, "font_8x8");
    write_font(out, image.data() + tall, 16, "font_8x16");
    const bool written = !ferror(out);
    if (fclose(out) != 0 || !written || rename(temporary.c_str(), argv[2]) != 0) {
        perror(argv[2]);
        remove(temporary.c_str());
        return 1;
    }
    return 0;
}
