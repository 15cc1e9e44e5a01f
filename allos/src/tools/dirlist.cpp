// The directory list's lines.
#include "tools/dirlist.h"

namespace {

bool isbreak(char16_t c) { return c == u'\r' || c == u'\n'; }

}  // namespace

bool dirlist_nextline(DirLines* lines, const char16_t** piece, size_t* len) {
    while (lines->at < lines->end && isbreak(*lines->at)) lines->at++;
    if (lines->at == lines->end) return false;
    const char16_t* start = lines->at;
    while (lines->at < lines->end && !isbreak(*lines->at)) lines->at++;
    *piece = start;
    *len = size_t(lines->at - start);
    return true;
}

size_t dirlist_put(char16_t* buf, size_t cap, size_t at, const char16_t* item, size_t len, bool first) {
    if (cap == 0) return 0;
    auto put = [&](char16_t c) {
        if (at + 1 < cap) buf[at++] = c;
    };
    if (!first) put(u'\r'), put(u'\n');
    for (size_t i = 0; i < len; i++) put(item[i]);
    buf[at] = 0;
    return at;
}
