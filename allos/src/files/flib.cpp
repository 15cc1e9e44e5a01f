// ⎕FLIB: the component files of one directory, found by their first header
// bytes.
#include "files/flib.h"

#include <cstring>

#include "exec/apply.h"
#include "files/cfformat.h"
#include "files/pff.h"
#include "format/utf.h"
#include "memory/memory.h"
#include "memory/nativebuf.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "platform/pnfs.h"
#include "state/aplerror.h"
#include "state/util.h"

namespace {

constexpr int CODE_FLIB = 153;
constexpr int32_t MSG_BADNAME = 398;   // "Invalid filename"
constexpr UW NAMELIMIT = 260;
// The names found, 0-ended one after another (kept between calls).
char* names;
UW namecap, namelen, namecount;

// Whether the open file is a user's component file: its kind is one of the
// table's (not an external variable's, not a nascent file's) and the
// engine's header reader takes its header as a tie would.
bool cfstart(int fd) {
    PnfsStat st;
    if (pnfs_fstat(fd, &st) != 0 || st.kind != PNK_FILE) return false;
    uint8_t b[256];
    CfProps props;
    int64_t n = pnfs_read(fd, b, sizeof b);
    if (n < 2 || b[0] != CF_MAGIC || !cf_props(b[1], &props)) return false;
    CfHeader h;
    return cf_readheader(&h, b, UW(n), UW(st.size)) == CFH_OK;
}

int flib_file(char* path, size_t dirlen, void*) {
    int fd = pnfs_open(path, PNO_READ, 16);
    if (fd < 0) return 0;
    bool ok = cfstart(fd);
    pnfs_close(fd);
    if (!ok) return 0;
    // A name without an extension is listed with a trailing full stop.
    size_t n = std::strlen(path);
    bool plain = !std::strchr(path + dirlen, '.');
    growbuffer(names, namecap, namelen + n + 2, 4096);
    for (size_t i = 0; i < n; i++) names[namelen++] = path[i] == '/' ? pnfs_sep : path[i];
    if (plain) names[namelen++] = '.';
    names[namelen++] = 0;
    namecount++;
    return 0;
}

// The names as rows of a matrix padded with blanks (0 by 0 for none).
W* flib_result() {
    char32_t row[WALKCAP];
    UW width = 0;
    const char* p = names;
    for (UW i = 0; i < namecount; i++, p += std::strlen(p) + 1) {
        W k = fromutf8name(reinterpret_cast<const uint8_t*>(p), std::strlen(p), row, 4, WALKCAP);
        if (k > W(width)) width = UW(k);
    }
    W* r = getmatrix(ET_WCHAR32, namecount, namecount ? width : 0);
    char32_t* d = static_cast<char32_t*>(pdata(r));
    p = names;
    for (UW i = 0; i < namecount; i++, p += std::strlen(p) + 1) {
        W k = fromutf8name(reinterpret_cast<const uint8_t*>(p), std::strlen(p), d, 4, width);
        for (UW j = k < 0 ? 0 : UW(k); j < width; j++) d[j] = U' ';
        d += width;
    }
    squeeze_array(r);
    return r;
}

void quadflib() {
    W* a = isref(reg(REG_RIGHT).pocket) ? P(reg(REG_RIGHT).pocket) : nullptr;
    if (!a || !isarray(a) || pkind(a) != PK_SIMPLE || !(typeinfo[ptype(a)].flags & TF_CHAR))
        aplerror(ERR_DOMAIN, MSG_BADNAME, 0, "flib", __LINE__);
    if (prank(a) > 1) aplerror(ERR_RANK, MSG_BADNAME, 0, "flib", __LINE__);
    convarg();
    a = P(reg(REG_RIGHT).pocket);
    UW n = pocketcount(a);
    if (n >= NAMELIMIT) aplerror(ERR_LIMIT, MSG_BADNAME, 0, "flib", __LINE__);
    const char32_t* s = static_cast<const char32_t*>(pdata(a));
    UW k = 0;
    while (k < n && s[k]) k++;
    char dir[WALKCAP];
    W m = toutf8(s, 4, k, reinterpret_cast<uint8_t*>(dir), WALKCAP - 1, UTF8_RAW);
    if (m < 0) aplerror(ERR_DOMAIN, MSG_BADNAME, 0, "flib", __LINE__);
    dir[m] = 0;
    slotrelease(&reg(REG_RIGHT).pocket);
    namelen = namecount = 0;
    dirwalk(dir, size_t(m), flib_file, nullptr, false, false);
    reg(REG_RESULT).pocket = A(flib_result());
}

}  // namespace

void flib_init() { sethandler(CODE_FLIB, quadflib, nullptr); }
