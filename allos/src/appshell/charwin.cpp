// The window-free part of the character windows' keys, pointer and caret.
#include "appshell/charwin.h"

#include <iterator>

#include "editor/jsoncolour.h"
#include "format/utf.h"
#include "state/settings.h"

volatile bool sesspaused;
char32_t urltext[URLMAX];

namespace {
int32_t highlight = -1, delayms = -1;
}  // namespace

bool lockormodifierkey(uint32_t vk) {
    return vk == 0 || (vk >= 16 && vk <= 18) || vk == 20 || vk == 144 || vk == 145;
}

int32_t namedelayms() {
    constexpr int64_t DEFAULTMS = 400, LEASTMS = 10;
    if (delayms < 0) {
        int64_t ms = setting_int(u"KeyboardInputDelay", DEFAULTMS);
        delayms = int32_t(ms < LEASTMS ? LEASTMS : ms > INT32_MAX ? INT32_MAX : ms);
    }
    return delayms;
}

void namedelayreset() { delayms = -1; }

int32_t urlhighlight() {
    if (highlight < 0) {
        int64_t v = setting_int(u"URLHighlight", 1);
        highlight = v == 0 || v == 1 ? int32_t(v) : 2;
    }
    return highlight;
}

void urlhighlightreset() { highlight = -1; }

void urlset(const char32_t* text, size_t n) {
    if (n >= URLMAX) n = 0;   // a link too long to keep is no link, rather than a cut one
    for (size_t i = 0; i < n; i++) urltext[i] = text[i];
    urltext[n] = 0;
}

bool urlopen(void* owner) {
    size_t n = 0;
    while (urltext[n]) n++;
    char16_t text[2 * URLMAX];
    size_t units = utf16_text(text, std::size(text), urltext, n);
    urlforget();
    // text under the pointer comes from files and output: only the link
    // rule's own prefixes open anything
    return n && units != SIZE_MAX && link_open(owner, text, nullptr);
}

void urlrect(int32_t first, int32_t last, int32_t y, int32_t cw, int32_t ch, int32_t* rect) {
    int32_t top = ch > 0 ? y / ch * ch : 0;
    rect[0] = first * cw;
    rect[1] = top;
    rect[2] = last * cw;
    rect[3] = top + ch;
}
