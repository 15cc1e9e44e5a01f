// The About box's texts.
#include "appshell/about.h"

#include <cstdio>
#include <iterator>

#include "appshell/crashtext.h"
#include "state/services.h"
#include "state/settings.h"

namespace {

// ASCII printf output widened into out (cap units).
size_t widen(char16_t* out, size_t cap, const char* s) {
    size_t n = 0;
    for (; s[n] && n + 1 < cap; n++) out[n] = char16_t(uint8_t(s[n]));
    out[n] = 0;
    return n;
}
size_t append(char16_t* out, size_t cap, size_t at, const char16_t* s) {
    while (*s && at + 1 < cap) out[at++] = *s++;
    if (cap) out[at < cap ? at : cap - 1] = 0;
    return at;
}
bool startswith(const char16_t* s, const char16_t* prefix) {
    while (*prefix && *s == *prefix) s++, prefix++;
    return !*prefix;
}
const char16_t* find(const char16_t* s, const char16_t* what) {
    for (; *s; s++)
        if (startswith(s, what)) return s;
    return nullptr;
}

void address(const char16_t* name, const char16_t* own, char16_t* buf, size_t size) {
    if (!size) return;
    buf[0] = 0;
    const char16_t* v = get_setting(name, SET_USUAL);
    size_t n = 0;
    if (v)
        while (v[n]) n++;
    append(buf, size, 0, v && *v && n + 2 < size ? v : own);
}

}  // namespace

char16_t versionline[256];
uint32_t (*buildresourceword)() = nullptr;
const char16_t* const makerphone = u"+44 20 7946 0321";

uint32_t buildid() {
    uint32_t word = buildresourceword ? buildresourceword() : 0;
    return word ? word : exechecksum();
}

size_t versiontext(char16_t* buf, size_t cap, const char16_t* creation) {
    char line[256];
    std::snprintf(line, sizeof line, "Version: %i.%i.%i.%i %i %s", QV_MAJOR, QV_MINOR, QV_REVISION, 0, 64, "Unicode");
    widen(versionline, std::size(versionline), line);
    size_t n = append(buf, cap, 0, versionline);
    n = append(buf, cap, n, u"\r\n");
    n = append(buf, cap, n, creation && *creation ? creation : u"Created: Nov 27 2019 at 19:41:54");
    n = append(buf, cap, n, u"\r\n");
    char id[24];
    std::snprintf(id, sizeof id, "Build ID: %08x", buildid());
    char16_t wid[24];
    widen(wid, std::size(wid), id);
    return append(buf, cap, n, wid);
}

void websiteaddress(char16_t* buf, size_t size) { address(u"QuorelWebSite", u"www.quorel.dev", buf, size); }
void supportaddress(char16_t* buf, size_t size) { address(u"QuorelEmailAddress", u"support@quorel.dev", buf, size); }

AboutLink aboutlink(const char16_t* text, char16_t* out, size_t cap) {
    if (cap) out[0] = 0;
    if (startswith(text, u"http:") || startswith(text, u"https:")) {
        append(out, cap, 0, text);
        return AL_WEB;
    }
    if (startswith(text, u"www.")) {
        append(out, cap, append(out, cap, 0, u"http://"), text);
        return AL_WEB;
    }
    if (const char16_t* m = find(text, u"mailto:")) {
        append(out, cap, 0, m + 7);
        return AL_MAIL;
    }
    if (find(text, u"@")) {
        append(out, cap, 0, text);
        return AL_MAIL;
    }
    return AL_NONE;
}

size_t mailversionlink(const char16_t* address, char16_t* out, size_t cap) {
    char16_t text[1024];
    versiontext(text, std::size(text), u"");
    // each line end as ". "
    for (char16_t* c = text; *c; c++)
        if (c[0] == u'\r' && c[1] == u'\n') c[0] = u'.', c[1] = u' ';
    bool sales = find(address, u"sales@");
    size_t n = append(out, cap, 0, u"mailto:");
    n = append(out, cap, n, address);
    n = append(out, cap, n, sales ? u"?subject=Quorel Sales Query&body=re: " : u"?subject=Quorel Support Query&body=re: ");
    n = append(out, cap, n, text);
    if (sales) n = append(out, cap, n, u"%0A%0A");
    return n + 1 < cap ? n : 0;
}
