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

// The cached placement table of an axis (an int32 vector in the list's map
// item): the axis's line count, the number k of lines that entries place,
// then four vectors of k: the placed display positions ascending with the
// line at each, and the placed lines ascending with the position of each.
// The other lines fill the remaining positions in order, so a conversion is
// a few binary searches over the placed lines, and a scroll, which moves
// every entry, rebuilds k elements rather than a map of every line.
enum { PT_COUNT, PT_PLACED, PT_HEAD };

// Pairs (a[i], b[i]) sorted by a, stable (the entries come nearly sorted).
void sortpairs(int32_t* a, int32_t* b, int64_t k) {
    for (int64_t i = 1; i < k; i++) {
        int32_t x = a[i], y = b[i];
        int64_t j = i;
        for (; j > 0 && a[j - 1] > x; j--) a[j] = a[j - 1], b[j] = b[j - 1];
        a[j] = x, b[j] = y;
    }
}

// The table of the k placed entries of the list from first, for count lines.
// Entries are placed lowest position first, ties in list order; each is put
// at its position (no further than the lines placed so far reach), and the
// placed lines at or beyond it move one on, so every placed line ends where
// its entry says and two entries of one position keep their list order.
void buildtable(W* first, int64_t count, int32_t* t, int64_t k) {
    int32_t *pos = t + PT_HEAD, *line = pos + k, *bykey = line + k, *keypos = bykey + k;
    t[PT_COUNT] = int32_t(count);
    t[PT_PLACED] = int32_t(k);
    int64_t i = 0;
    for (W* e = first; e; e = nextentry(e))
        if (onmap(e, count)) bykey[i] = int32_t(e[LKE_POS]), keypos[i++] = int32_t(e[LKE_KEY]);
    sortpairs(bykey, keypos, k);
    for (i = 0; i < k; i++) {
        int32_t q = int32_t(std::min<int64_t>(bykey[i], count - k + i));
        int64_t j = i;
        for (; j > 0 && pos[j - 1] >= q; j--) pos[j] = pos[j - 1] + 1, line[j] = line[j - 1];
        pos[j] = q, line[j] = keypos[i];
    }
    std::memcpy(bykey, line, size_t(k) * sizeof(int32_t));
    std::memcpy(keypos, pos, size_t(k) * sizeof(int32_t));
    sortpairs(bykey, keypos, k);
}

// The number of elements of the ascending v[0 ... k-1] that are less than x.
int64_t below(const int32_t* v, int64_t k, int64_t x) {
    return std::lower_bound(v, v + k, x) - v;
}

// x through one direction of the table: from holds the placed values of x's
// side ascending, to what each becomes, other the placed values of the
// result's side ascending.  An x that is not placed is the r-th unplaced of
// its side, and becomes the r-th value that other does not hold.
int64_t convert(const int32_t* from, const int32_t* to, const int32_t* other, int64_t k, int64_t x) {
    int64_t i = below(from, k, x);
    if (i < k && from[i] == x) return to[i];
    int64_t r = x - i, lo = 0, hi = k;
    // other[m] - m never falls: the m with other[m] - m <= r are the placed values before the result
    while (lo < hi) {
        int64_t m = (lo + hi) / 2;
        if (other[m] - m <= r) lo = m + 1;
        else hi = m;
    }
    return r + lo;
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

namespace {

// The placement table of an axis, built when it is not cached or was made
// for another line count (Values changed, or a saved cache of another
// shape), with the line count in *count; null without entries.  Valid until
// the next allocation.
const int32_t* placements(int32_t n, bool cols, int64_t* count) {
    *count = linecount(n, cols);
    if (!firstentry(n, cols)) return nullptr;
    int item = headitem(cols) + 1;
    W* w = &listitems(grid_slot(n, GSL_LOCKS))[item];
    if (isref(*w)) {
        const int32_t* t = static_cast<const int32_t*>(pdata(P(*w)));
        UW size = pocketcount(P(*w));
        if (size >= PT_HEAD && t[PT_COUNT] == *count && size == UW(PT_HEAD + 4 * int64_t(t[PT_PLACED]))) return t;
        _relpref(w);
    }
    int64_t k = 0;
    for (W* e = firstentry(n, cols); e; e = nextentry(e)) k += onmap(e, *count);
    W* table = getarray(ET_INT32, 1, UW(PT_HEAD + 4 * k));
    kindword(table) |= KW_KEEPTYPE;
    int32_t* t = static_cast<int32_t*>(pdata(table));
    buildtable(firstentry(n, cols), *count, t, k);
    listitems(grid_slot(n, GSL_LOCKS))[item] = A(table);
    return t;
}

// *x through the table of an axis: positions to lines (toline set) or back.
// A value outside the lines stays as it is.
void convertin(int32_t n, int64_t* x, bool cols, bool toline) {
    int64_t count;
    const int32_t* t = placements(n, cols, &count);
    if (!t || *x < 0 || *x >= count) return;
    int64_t k = t[PT_PLACED];
    const int32_t *pos = t + PT_HEAD, *line = pos + k, *bykey = line + k, *keypos = bykey + k;
    *x = toline ? convert(pos, line, bykey, k, *x) : convert(bykey, keypos, pos, k, *x);
}

}  // namespace

void grid_todisplay(int32_t n, int64_t* index, bool cols) { convertin(n, index, cols, false); }

void grid_toreal(int32_t n, int64_t* pos, bool cols) { convertin(n, pos, cols, true); }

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
