// Locked rows and columns: the lock lists, their display maps, and how
// scrolling, inserts, deletes and shape changes move the entries.
#include "grid/gridlock.h"

#include <algorithm>
#include <cstring>

#include "grid/gridlayout.h"
#include "grid/gridmodel.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "memory/valframe.h"
#include "state/aplerror.h"
#include "state/util.h"

namespace {

W* listitems(W* list) { return static_cast<W*>(pdata(list)); }
int headitem(bool cols) { return cols ? GLK_COLS : GLK_ROWS; }

// The word that holds the first entry of an axis, null without a list.
// Valid until the next allocation.
W* headword(int32_t n, bool cols) {
    W* list = grid_slot(n, GSL_LOCKS);
    return list ? &listitems(list)[headitem(cols)] : nullptr;
}

W* firstentry(int32_t n, bool cols) {
    W* h = headword(n, cols);
    return h && isref(*h) ? P(*h) : nullptr;
}
W* nextentry(W* e) { return isref(e[LKE_NEXT]) ? P(e[LKE_NEXT]) : nullptr; }

int64_t linecount(int32_t n, bool cols) {
    int64_t rows, columns;
    grid_shape(n, &rows, &columns);
    return cols ? columns : rows;
}

W* ensurelist(int32_t n) {
    if (W* list = grid_slot(n, GSL_LOCKS)) return list;
    W* v = getarray(ET_NESTED, 1, GLK_ITEMS);
    std::memset(pdata(v), 0, GLK_ITEMS * sizeof(W));
    grid_setslot(n, GSL_LOCKS, A(v));
    return v;
}

// Entry e taken out of the list that starts at *head and released.
void unlinkentry(W* head, W* e) {
    W* w = head;
    while (isref(*w) && P(*w) != e) w = &P(*w)[LKE_NEXT];
    if (!isref(*w)) return;
    W gone = *w;
    *w = e[LKE_NEXT];
    e[LKE_NEXT] = 0;
    _relpref(&gone);
}

// Whether entry e places its line on the map of an axis of count lines.
bool onmap(W* e, int64_t count) {
    return (e[LKE_FLAGS] & LKF_LOCKED) && e[LKE_KEY] >= 0 && e[LKE_KEY] < count && e[LKE_POS] >= 0 &&
           e[LKE_POS] < count;
}

// Build the display map of an axis of count lines into map: the lines that
// no entry places go in order, then each placed line is put at its position,
// lowest position first, so that every placed line ends where its entry says
// and the map stays a permutation whatever the entries hold.
void buildmap(W* first, int64_t count, int32_t* map) {
    int64_t fill = 0;
    for (int64_t i = 0; i < count; i++) {
        bool placed = false;
        for (W* e = first; e && !placed; e = nextentry(e)) placed = onmap(e, count) && e[LKE_KEY] == i;
        if (!placed) map[fill++] = int32_t(i);
    }
    // entries by position, ties in list order
    W lastpos = -1;
    W* lastentry = nullptr;
    for (;;) {
        W* pick = nullptr;
        bool pastlast = lastentry == nullptr;
        for (W* e = first; e; e = nextentry(e)) {
            if (e == lastentry) {
                pastlast = true;
                continue;
            }
            if (!onmap(e, count)) continue;
            W p = e[LKE_POS];
            bool after = p > lastpos || (p == lastpos && pastlast);
            if (after && (!pick || p < pick[LKE_POS])) pick = e;
        }
        if (!pick) break;
        int64_t q = std::min<int64_t>(pick[LKE_POS], fill);
        std::memmove(map + q + 1, map + q, size_t(fill - q) * sizeof(int32_t));
        map[q] = int32_t(pick[LKE_KEY]);
        fill++;
        lastpos = pick[LKE_POS];
        lastentry = pick;
    }
}

// The locked entries of an axis that satisfy keep, removed.
template <class F>
void removeif(int32_t n, bool cols, F keep) {
    for (W* e = firstentry(n, cols); e;) {
        W* next = nextentry(e);
        if (!keep(e)) unlinkentry(headword(n, cols), e);
        e = next;
    }
}

}  // namespace

W* grid_lockfind(int32_t n, int64_t key, bool cols) {
    for (W* e = firstentry(n, cols); e; e = nextentry(e))
        if (e[LKE_KEY] == key) return e;
    return nullptr;
}

W* grid_lockat(int32_t n, int64_t pos, bool cols) {
    for (W* e = firstentry(n, cols); e; e = nextentry(e))
        if (e[LKE_POS] == pos) return e;
    return nullptr;
}

void grid_dropmaps(int32_t n) {
    W* list = grid_slot(n, GSL_LOCKS);
    if (!list) return;
    for (int item : {GLK_COLMAP, GLK_ROWMAP}) {
        W* w = &listitems(list)[item];
        if (isref(*w)) _relpref(w);
        *w = 0;
    }
}

W* grid_lockline(int32_t n, int64_t key, int64_t pos, bool cols) {
    ensurelist(n);
    W* e = grid_lockfind(n, key, cols);
    if (pos < 0) pos = e ? e[LKE_POS] : key;
    W* f = grid_lockat(n, pos, cols);
    if (e && f && e != f) unlinkentry(headword(n, cols), e);
    W* r = f ? f : e;
    if (!r) {
        r = si_newframe(SUB_GRIDLOCK, 3, 0);
        // in ascending position: before the first entry at pos or beyond
        W* w = headword(n, cols);
        while (isref(*w) && P(*w)[LKE_POS] < pos) w = &P(*w)[LKE_NEXT];
        r[LKE_NEXT] = *w;
        *w = A(r);
    }
    r[LKE_KEY] = W(key);
    r[LKE_POS] = W(pos);
    r[LKE_FLAGS] |= LKF_LOCKED;
    grid_dropmaps(n);
    return r;
}

void grid_unlockline(int32_t n, int64_t key, bool cols) {
    if (W* e = grid_lockfind(n, key, cols)) {
        unlinkentry(headword(n, cols), e);
        grid_dropmaps(n);
    }
}

// The inverse map is built with the display map into the same cache, so that
// a real index finds its position without a scan.  A cache of another length
// (made for another shape) is made again.
const int32_t* grid_displaymap(int32_t n, bool cols, int64_t* count) {
    *count = linecount(n, cols);
    if (!firstentry(n, cols)) return nullptr;
    int item = headitem(cols) + 1;
    W* w = &listitems(grid_slot(n, GSL_LOCKS))[item];
    if (isref(*w) && pocketcount(P(*w)) != UW(2 * *count)) _relpref(w);
    if (!isref(*w)) {
        W* map = getarray(ET_INT32, 1, UW(2 * *count));
        kindword(map) |= KW_KEEPTYPE;
        int32_t* m = static_cast<int32_t*>(pdata(map));
        buildmap(firstentry(n, cols), *count, m);
        for (int64_t p = 0; p < *count; p++) m[*count + m[p]] = int32_t(p);
        listitems(grid_slot(n, GSL_LOCKS))[item] = A(map);
    }
    return static_cast<const int32_t*>(pdata(P(listitems(grid_slot(n, GSL_LOCKS))[item])));
}

void grid_todisplay(int32_t n, int64_t* index, bool cols) {
    int64_t count;
    const int32_t* maps = grid_displaymap(n, cols, &count);
    if (maps && *index >= 0 && *index < count) *index = maps[count + *index];
}

void grid_toreal(int32_t n, int64_t* pos, bool cols) {
    int64_t count;
    const int32_t* map = grid_displaymap(n, cols, &count);
    if (map && *pos >= 0 && *pos < count) *pos = map[*pos];
}

bool grid_lockedaway(int32_t n, int64_t key, bool cols) {
    W* e = grid_lockfind(n, key, cols);
    return e && (e[LKE_FLAGS] & LKF_LOCKED) && e[LKE_POS] != key;
}

int64_t grid_firstfree(int32_t n, int64_t start, bool cols, bool ownfree) {
    if (!firstentry(n, cols)) return start;
    for (int64_t p = start, count = linecount(n, cols); p < count; p++) {
        W* e = grid_lockat(n, p, cols);
        if (!e || (ownfree && e[LKE_KEY] == p)) return p;
    }
    return start;
}

int grid_scrolllocks(int32_t n, int64_t dc, int64_t dr) {
    for (bool cols : {true, false}) {
        int64_t d = cols ? dc : dr;
        if (!d) continue;
        int64_t count = linecount(n, cols);
        for (W* e = firstentry(n, cols); e; e = nextentry(e)) {
            if (!(e[LKE_FLAGS] & LKF_LOCKED)) continue;
            // below the locked lines of smaller index, above room for those of larger
            int64_t before = 0, from = 0;
            for (W* o = firstentry(n, cols); o; o = nextentry(o)) {
                if (!(o[LKE_FLAGS] & LKF_LOCKED)) continue;
                if (o[LKE_KEY] < e[LKE_KEY]) before++;
                else from++;
            }
            e[LKE_POS] = W(std::max(std::min<int64_t>(e[LKE_POS] + d, count - from), before));
        }
    }
    grid_dropmaps(n);
    return 3;
}

void grid_lockshift(int32_t n, bool insert, int64_t pos, bool cols) {
    if (!insert) removeif(n, cols, [pos](W* e) { return e[LKE_KEY] != pos; });
    int64_t count = linecount(n, cols);
    for (W* e = firstentry(n, cols); e; e = nextentry(e)) {
        if (e[LKE_KEY] > pos || (insert && e[LKE_KEY] == pos)) e[LKE_KEY] += insert ? 1 : -1;
        if (!insert && e[LKE_POS] >= count) e[LKE_POS]--;
    }
    grid_dropmaps(n);
}

void grid_locktrim(int32_t n) {
    for (bool cols : {true, false}) {
        int64_t count = linecount(n, cols);
        removeif(n, cols, [count](W* e) { return e[LKE_KEY] < count; });
        for (W* e = firstentry(n, cols); e; e = nextentry(e))
            if (e[LKE_POS] >= count) e[LKE_POS] = e[LKE_KEY];
    }
    grid_dropmaps(n);
}

void grid_lockcopy(int32_t n, int64_t src, int64_t dst, bool cols) {
    if (grid_lockfind(n, src, cols)) grid_lockline(n, dst, dst, cols);
}

void grid_unlockedvisible(int32_t n, int64_t* rows, int64_t* cols) {
    int64_t visible[2];
    grid_visiblecounts(n, nullptr, &visible[0], &visible[1]);
    for (bool c : {true, false}) {
        int64_t first = grid_firstshown(n, c), k = 0;
        for (int64_t p = first; p < first + visible[c ? 0 : 1]; p++) {
            int64_t line = p;
            grid_toreal(n, &line, c);
            k += grid_lockfind(n, line, c) == nullptr;
        }
        *(c ? cols : rows) = k;
    }
}

int64_t grid_lockcount(int32_t n, bool cols) {
    int64_t k = 0;
    for (W* e = firstentry(n, cols); e; e = nextentry(e)) k += (e[LKE_FLAGS] & LKF_LOCKED) != 0;
    return k;
}

W grid_locktable(int32_t n, bool cols) {
    int64_t k = grid_lockcount(n, cols);
    W* t = getarray(ET_INT32, 2, UW(2 * k));
    pshape(t)[0] = 2;
    pshape(t)[1] = UW(k);
    int32_t* d = static_cast<int32_t*>(pdata(t));
    int32_t io = curio();
    int64_t j = 0;
    for (W* e = firstentry(n, cols); e; e = nextentry(e)) {
        if (!(e[LKE_FLAGS] & LKF_LOCKED)) continue;
        d[j] = int32_t(e[LKE_KEY] + io);
        d[k + j] = int32_t(e[LKE_POS] + io);
        j++;
    }
    squeeze_array(t);
    return A(t);
}

bool grid_lock(int32_t n, bool cols, bool lock, W* listslot, W* result) {
    if (!isref(*listslot)) return false;
    W* list = P(*listslot);
    uint32_t rank = prank(list);
    if (rank > 2) APLERR(ERR_RANK);
    if (!isarray(list) || pkind(list) != PK_SIMPLE || !(typeinfo[ptype(list)].flags & TF_NUMERIC))
        APLERR(ERR_DOMAIN);
    if (rank == 2 && pshape(list)[0] != 2) APLERR(ERR_LENGTH);
    UW pairs = rank == 2 ? pshape(list)[1] : pocketcount(list);
    // every number is read before anything changes: one that is no whole number changes nothing
    for (UW i = 0; i < (rank == 2 ? 2 * pairs : pairs); i++) {
        double x = pock_realat(list, i, 0.5);
        if (x != double(int64_t(x))) APLERR(ERR_DOMAIN);
    }
    int32_t io = curio();
    int64_t count = linecount(n, cols);
    ensurelist(n);
    for (UW i = 0; i < pairs; i++) {
        // read again at each step: locking allocates, and the list may move
        list = P(*listslot);
        int64_t line = int64_t(pock_realat(list, i, 0)) - io;
        if (line < 0 || line >= count) continue;
        if (!lock) {
            grid_unlockline(n, line, cols);
            continue;
        }
        int64_t pos = rank == 2 ? int64_t(pock_realat(list, pairs + i, 0)) - io : -1;
        // a line placed beyond the lines would be shown nowhere
        if (pos >= count) continue;
        grid_lockline(n, line, pos, cols);
    }
    grid_dropmaps(n);
    *result = grid_locktable(n, cols);
    return true;
}
