// The HTML clipboard block of copied lines.  One writer serves both the
// measuring and the writing pass, so their byte counts cannot differ.
#include "guiobj/htmlclip.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "format/utf.h"
#include "session/sessview.h"

static HtmlLook plainlook(uint8_t) { return HtmlLook{{255, 255, 255}, {0, 0, 0}, 0}; }
HtmlLook (*htmllook)(uint8_t) = plainlook;

namespace {
struct Out {
    uint8_t* dst;
    int64_t n;
    void bytes(const void* p, int64_t k) {
        if (dst) std::memcpy(dst + n, p, k);
        n += k;
    }
    void text(const char* s) { bytes(s, std::strlen(s)); }
    // A character of the text: markup characters as entities, the rest as
    // UTF-8; a code UTF-8 cannot hold becomes U+FFFD.
    void ch(uint32_t c) {
        switch (c) {
        case '<': return text("&lt;");
        case '>': return text("&gt;");
        case '&': return text("&amp;");
        case '"': return text("&quot;");
        case '\'': return text("&#39;");
        default: break;
        }
        uint8_t buf[8];
        int k = utf8_put(c, buf);
        if (k < 0) k = utf8_put(0xFFFD, buf);
        bytes(buf, k);
    }
};

bool samelook(const HtmlLook& a, const HtmlLook& b) {
    return !std::memcmp(a.bg, b.bg, 3) && !std::memcmp(a.fg, b.fg, 3) && a.style == b.style;
}

void openrun(Out& o, bool colours, uint8_t code) {
    if (!colours) return o.text("<span>");
    HtmlLook k = htmllook(sesscolourclass(code));
    char buf[96];
    std::snprintf(buf, sizeof buf, "<span style=\"background-color: #%02x%02x%02x; color: #%02x%02x%02x;", k.bg[0],
                  k.bg[1], k.bg[2], k.fg[0], k.fg[1], k.fg[2]);
    o.text(buf);
    bool bold = k.style & HTML_BOLD, italic = k.style & HTML_ITALIC;
    if (bold && italic) o.text(" font-style: italic; font-weight: bold;");
    else if (bold) o.text(" font-weight: bold;");
    else if (italic) o.text(" font-style: italic;");
    o.text("\">");
}

// Offsets in the header are eight digits written over their placeholders.
void putoffset(uint8_t* block, int64_t at, int64_t value) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%08lld", static_cast<long long>(value));
    std::memcpy(block + at, buf, 8);
}
}  // namespace

bool html_runbreak(bool colours, const uint8_t* codes, int64_t i, int64_t j) {
    if (!colours) return false;
    return !samelook(htmllook(sesscolourclass(codes[i])), htmllook(sesscolourclass(codes[j])));
}

int64_t html_body(uint8_t* dst, const HtmlLine* lines, int64_t count, bool colours, const char* face) {
    Out o{dst, 0};
    o.text("<code>\n<span style=\"white-space: pre; font-family: '");
    // the face name is UTF-8 already: only its markup characters change
    for (const char* f = face ? face : ""; *f; f++) {
        if (static_cast<uint8_t>(*f) < 0x80) o.ch(static_cast<uint8_t>(*f));
        else o.bytes(f, 1);
    }
    o.text("';\">");
    for (int64_t l = 0; l < count; l++) {
        const HtmlLine& line = lines[l];
        // A line without colour codes is written whole, never past its text.
        int64_t n = line.codes ? line.ncodes : line.nchars;
        if (n > line.nchars) n = line.nchars;
        bool coloured = colours && line.codes;
        for (int64_t i = 0, j = 1; j <= n; j++) {
            if (j < n && !html_runbreak(coloured, line.codes, i, j)) continue;
            openrun(o, coloured, coloured ? line.codes[i] : 0);
            for (int64_t k = i; k < j; k++) o.ch(line.chars[k]);
            o.text("</span>");
            i = j;
        }
        if (l + 1 < count) o.text("<br>");
    }
    o.text("</span>\n</code>");
    return o.n;
}

uint8_t* html_block(const HtmlLine* lines, int64_t n, bool colours, const char* face, int64_t* len) {
    int64_t body = html_body(nullptr, lines, n, colours, face);
    if (body <= 0) return nullptr;
    auto* block = static_cast<uint8_t*>(std::malloc(body + 1024));
    if (!block) return nullptr;
    Out o{block, 0};
    o.text("Version:0.9\nStartHTML:<<<<<<<1\nEndHTML:<<<<<<<2\nStartFragment:<<<<<<<3\nEndFragment:<<<<<<<4\n");
    // where each placeholder stands in the header
    constexpr int64_t STARTHTML = 22, ENDHTML = 39, STARTFRAG = 62, ENDFRAG = 83;
    putoffset(block, STARTHTML, o.n);
    o.text("<!DOCTYPE html>\n<html>\n<head><title>Pasted From Quorel</title><meta charset=\"utf-8\"/></head>\n"
           "<body>\n<!--StartFragment-->\n");
    putoffset(block, STARTFRAG, o.n);
    o.n += html_body(block + o.n, lines, n, colours, face);
    putoffset(block, ENDFRAG, o.n);
    o.text("<!--EndFragment-->\n</body>\n</html>");
    putoffset(block, ENDHTML, o.n);
    *len = o.n;
    return block;
}
