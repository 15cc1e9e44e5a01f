// Draws the interpreter's named strips and cursor images and writes them as
// the resource script allos/src/graphics/namedimages.rc: the full-colour
// strips and cursor images as PNG files (raw data), the plain tool-bar
// strips as 4- and 8-bit bitmaps.
//   quorel_namedimages out.rc        write the script
//   quorel_namedimages --check rc    whether rc is what would be written
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/dib.h"
#include "graphics/namedbitmaps.h"
#include "graphics/pngapl.h"

namespace {

// Nine colours the images of a strip take in turn.
constexpr uint32_t hues[9] = {0x2F6FCF, 0xCF4F2F, 0x3F9F3F, 0xCF9F1F, 0x8F4FBF,
                              0x1F9FAF, 0x7F7F7F, 0xBF3F7F, 0x5F5F1F};

uint32_t darker(uint32_t c) { return (c >> 1) & 0x7F7F7F; }

// Whether (x, y) of an image of size s lies in strip k's shape: a square, a
// disc, a diamond, a frame or a bar.
bool inshape(int k, int x, int y, int s) {
    int m = s / 8, c2 = s - 1;
    int dx = 2 * x - c2, dy = 2 * y - c2, r = s - 2 * m;
    switch (k % 5) {
    case 0: return x >= m && y >= m && x < s - m && y < s - m;
    case 1: return dx * dx + dy * dy <= r * r;
    case 2: return std::abs(dx) + std::abs(dy) <= r;
    case 3: return x >= m && y >= m && x < s - m && y < s - m && (x < 2 * m || y < 2 * m || x >= s - 2 * m || y >= s - 2 * m);
    default: return y >= s / 2 - m && y < s / 2 + m && x >= m && x < s - m;
    }
}

// Image i of strip k at size s: its colour inside the shape with a darker
// edge, clear outside.
uint32_t strippixel(int k, int i, int x, int y, int s) {
    if (!inshape(k, x, y, s)) return 0;
    bool edge = !inshape(k, x - 1, y, s) || !inshape(k, x + 1, y, s) || !inshape(k, x, y - 1, s) || !inshape(k, x, y + 1, s);
    uint32_t c = hues[i % 9];
    return 0xFF000000u | (edge ? darker(c) : c);
}

// An arrow pointing up and left: black with a white edge, clear elsewhere.
uint32_t cursorpixel(int k, int x, int y, int s) {
    auto in = [s](int px, int py) { return px >= 0 && py >= 0 && py < s * 3 / 4 && px <= py / 2 + 1; };
    if (!in(x, y)) return 0;
    bool edge = !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1);
    // each cursor its own small mark on the shaft, so that no two are the same image
    bool mark = y == s / 2 && x == (k % 4);
    return edge ? 0xFFFFFFFFu : mark ? 0xFF3F3F3Fu : 0xFF000000u;
}

struct Resource {
    std::string name;
    bool bitmap;   // a packed DIB (type 2) rather than raw data
    std::vector<uint8_t> bytes;
};

std::vector<uint8_t> png(const std::vector<uint32_t>& px, int w, int h) {
    EncodedBytes e{};
    if (!png_encode(PixelImage{w, h, px.data(), true}, &e)) std::abort();
    std::vector<uint8_t> b(e.bytes, e.bytes + e.count);
    std::free(e.bytes);
    return b;
}

std::vector<uint8_t> stripimage(int k, int s) {
    int w = s * NB_STRIPIMAGES;
    std::vector<uint32_t> px(size_t(w) * size_t(s));
    for (int y = 0; y < s; y++)
        for (int x = 0; x < w; x++) px[size_t(y) * size_t(w) + size_t(x)] = strippixel(k, x / s, x % s, y, s);
    return png(px, w, s);
}

std::vector<uint8_t> cursorimage(int k, int s) {
    std::vector<uint32_t> px(size_t(s) * size_t(s));
    for (int y = 0; y < s; y++)
        for (int x = 0; x < s; x++) px[size_t(y) * size_t(s) + size_t(x)] = cursorpixel(k, x, y, s);
    return png(px, s, s);
}

// A 16-pixel strip as a packed DIB of 4 or 8 bits: light grey (the colour
// the lists take as transparent) outside the shapes; the table holds grey
// and the nine colours with their darker edges.
std::vector<uint8_t> plainstrip(int k, int bits) {
    const int s = 16, w = s * NB_STRIPIMAGES;
    DibBlock b = dibnewfull(w, s, bits);
    DibHeader* h = diblock(b);
    uint32_t table[19] = {0xC0C0C0};
    for (int i = 0; i < 9; i++) table[1 + i] = hues[i], table[10 + i] = darker(hues[i]);
    int n = bits == 4 ? 16 : 19;
    for (int i = 0; i < n; i++) {
        uint8_t* e = dibtable(h) + 4 * i;
        e[0] = uint8_t(table[i]), e[1] = uint8_t(table[i] >> 8), e[2] = uint8_t(table[i] >> 16);
    }
    uint64_t stride = dibrowbytes(w, bits);
    for (int y = 0; y < s; y++) {
        uint8_t* row = dibbits(h) + uint64_t(s - 1 - y) * stride;
        for (int x = 0; x < w; x++) {
            uint32_t p = strippixel(k, x / s, x % s, y, s);
            int i = (x / s) % 9;
            // a 4-bit table has room for the colours but only six of the edges
            int idx = !p ? 0 : (p & 0xFFFFFF) == hues[i] ? 1 + i : bits == 4 && i > 5 ? 1 + i : 10 + i;
            if (bits == 8) row[x] = uint8_t(idx);
            else row[x / 2] |= uint8_t(x & 1 ? idx : idx << 4);
        }
    }
    size_t used = dibbitsoffset(h) + size_t(stride) * s;
    std::vector<uint8_t> out(reinterpret_cast<uint8_t*>(h), reinterpret_cast<uint8_t*>(h) + used);
    dibunlock(b);
    dibfree(b);
    return out;
}

std::vector<Resource> resources() {
    std::vector<Resource> all;
    static const char* const strips[] = {"SESSION_TOOLBAR_THEME", "TRACE_TOOLBAR_THEME", "CLASSES_THEME",
                                         "EXPLORER_THEME", "KEYBOARD"};
    for (int k = 0; k < 5; k++)
        for (int s : NB_STRIPSIZES) all.push_back({std::string(strips[k]) + "_" + std::to_string(s), false, stripimage(k, s)});
    static const char* const cursors[] = {"COPY", "EXMULTI", "EXMULTIC", "GRIDDRAG", "GRIDMOVE", "GRIDSIZEEW",
                                          "GRIDSIZENS", "NOENTRY", "PASTETARGET", "SPY", "TSM_M", "TSM_S", "TSM_T"};
    for (int k = 0; k < 13; k++)
        for (int s : NB_CURSORSIZES) all.push_back({std::string(cursors[k]) + "_" + std::to_string(s), false, cursorimage(k, s)});
    static const char* const plain[] = {"TB_NORMAL", "TB_HOT", "TB_INACTIVE"};
    for (int k = 0; k < 3; k++) {
        all.push_back({std::string(plain[k]) + "_16", true, plainstrip(k, 4)});
        all.push_back({plain[k], true, plainstrip(k, 4)});
    }
    all.push_back({"BM_TRACE_16", true, plainstrip(1, 8)});
    return all;
}

std::string script() {
    std::string t = "// The interpreter's named strips and cursor images, drawn and written by\n"
                    "// tools/namedimages: write it again with that program, never by hand.\n";
    char word[16];
    for (const Resource& r : resources()) {
        t += r.name + (r.bitmap ? " 2 {" : " RCDATA {");
        std::vector<uint8_t> b = r.bytes;
        // words of two bytes, low first: an odd image ends with a byte no reader looks at
        if (b.size() & 1) b.push_back(0);
        for (size_t i = 0; i < b.size(); i += 2) {
            std::snprintf(word, sizeof word, "%s0x%04X", !i ? "\n " : i % 32 ? ", " : ",\n ", unsigned(b[i] | b[i + 1] << 8));
            t += word;
        }
        t += "\n}\n";
    }
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: quorel_namedimages out.rc | --check rc\n");
        return 2;
    }
    std::string want = script();
    const char* path = argv[argc - 1];
    if (check) {
        std::string have;
        if (std::FILE* f = std::fopen(path, "rb")) {
            char buf[65536];
            for (size_t k; (k = std::fread(buf, 1, sizeof buf, f)) > 0;) have.append(buf, k);
            std::fclose(f);
        }
        if (have == want) return 0;
        std::fprintf(stderr, "%s is not what tools/namedimages writes: write it again\n", path);
        return 1;
    }
    std::FILE* f = std::fopen(path, "wb");
    if (!f || std::fwrite(want.data(), 1, want.size(), f) != want.size() || std::fclose(f) != 0) return 1;
    return 0;
}
