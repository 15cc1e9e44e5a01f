#include "guiobj/guiplace.h"

#include <cstdlib>
#include <cstring>

#include "guiobj/guicheck.h"
#include "guiobj/guiclass.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/valframe.h"
#include "state/guard.h"

PlaceServices placesvc;

namespace {

W* itemsof(W* v) { return static_cast<W*>(pdata(v)); }
bool nestedof(W v, UW n) { return isref(v) && pkind(P(v)) == PK_NESTED && prank(P(v)) == 1 && pocketcount(P(v)) >= n; }
bool int8vector(W v) {
    return isref(v) && pkind(P(v)) == PK_SIMPLE && ptype(P(v)) == ET_INT8 && prank(P(v)) == 1;
}
void release(W* w) {
    W old = *w;
    *w = 0;
    if (isref(old)) _relpref(&old);
}

// Object n's ObjectState vector (with room for the docking record), or null.
W* objstate(int32_t n) {
    W* o = guiobj_at(n);
    if (!o || !isref(o[GO_STORE])) return nullptr;
    W v = P(o[GO_STORE])[PS_VALUES];
    if (!nestedof(v, PVI_COUNT)) return nullptr;
    W s = itemsof(P(v))[PVI_STATE];
    return nestedof(s, OSI_COUNT) ? P(s) : nullptr;
}

// The word of object n that holds the head of its placement list, or null
// when it has no docking record (one made first with make).
W* listhead(int32_t n, bool make) { return gui_dockitem(n, DR_PLACES, make); }

bool isnode(W v) {
    return isref(v) && pkind(P(v)) == PK_FRAME && ptag(P(v)) == TAG_PLACENODE && P(v)[4] == 3 && pwords(P(v)) > PN_KEY;
}
// A list of nodes that ends: a damaged image's may run in a circle, which
// the second, twice as fast walk meets.
bool soundlist(W v) {
    for (W slow = v; v; slow = P(slow)[PN_NEXT]) {
        if (!isnode(v)) return false;
        v = P(v)[PN_NEXT];
        if (!v) return true;
        if (!isnode(v)) return false;
        v = P(v)[PN_NEXT];
        if (v == P(slow)[PN_NEXT]) return false;
    }
    return true;
}

int32_t ownkey(int32_t host, int32_t key) { return key == host ? -1 : key; }

// The node's item when it is a whole one.
uint8_t* itemof(W* node) {
    W v = node[PN_ITEM];
    return int8vector(v) && pocketcount(P(v)) == PLACE_ITEMBYTES ? static_cast<uint8_t*>(pdata(P(v))) : nullptr;
}

template <class T>
T at(const uint8_t* b, int off) {
    T v;
    std::memcpy(&v, b + off, sizeof v);
    return v;
}
template <class T>
void put(uint8_t* b, int off, T v) {
    std::memcpy(b + off, &v, sizeof v);
}

// A new int8 vector of n bytes copied from bytes (zeroed for null); bytes,
// not numbers: a copy or a collection must not narrow it to bits.
W newbytes(const uint8_t* bytes, UW n) {
    W* v = getarray(ET_INT8, 1, n);
    kindword(v) |= KW_KEEPTYPE;
    if (bytes) std::memcpy(pdata(v), bytes, n);
    else std::memset(pdata(v), 0, n);
    return A(v);
}

// The item of key on host made whole; signals WS FULL when there is no room.
uint8_t* wholeitem(int32_t host, int32_t key) {
    if (uint8_t* b = itemof(gui_placenodemake(host, key))) return b;
    W item = newbytes(nullptr, PLACE_ITEMBYTES);
    W* node = gui_placenode(host, key);   // moved by the allocation, perhaps
    release(&node[PN_ITEM]);
    node[PN_ITEM] = item;
    return itemof(node);
}

// The layout blob of key on host replaced by n bytes; signals WS FULL.
void putblob(int32_t host, int32_t key, const uint8_t* bytes, size_t n) {
    gui_placenodemake(host, key);
    W blob = n ? newbytes(bytes, UW(n)) : 0;
    W* node = gui_placenode(host, key);
    release(&node[PN_BLOB]);
    node[PN_BLOB] = blob;
}

uint8_t* windowrecord(int32_t n) {
    uint8_t* r = guirec_try(n);
    return r && r[RB_KIND] == SK_WINDOW ? r : nullptr;
}

}  // namespace

W* gui_dockitem(int32_t n, int item, bool make) {
    W* s = objstate(n);
    if (!s) return nullptr;
    if (!nestedof(itemsof(s)[OSI_DOCK], DR_ITEMS)) {
        if (!make) return nullptr;
        W rec = A(getarray(ET_NESTED, 1, DR_ITEMS));
        s = objstate(n);   // the allocation may have moved it
        release(&itemsof(s)[OSI_DOCK]);
        itemsof(s)[OSI_DOCK] = rec;
    }
    return &itemsof(P(itemsof(s)[OSI_DOCK]))[item];
}

W* gui_placenode(int32_t host, int32_t key) {
    W* head = listhead(host, false);
    if (!head) return nullptr;
    if (!soundlist(*head)) {
        release(head);
        return nullptr;
    }
    key = ownkey(host, key);
    for (W v = *head; v; v = P(v)[PN_NEXT])
        if (int32_t(P(v)[PN_KEY]) == key) return P(v);
    return nullptr;
}

W* gui_placenodemake(int32_t host, int32_t key) {
    if (W* node = gui_placenode(host, key)) return node;
    if (!listhead(host, true)) return nullptr;
    W* node = si_newframe(SUB_PLACENODE, PN_KEY - 4, 3);
    W* head = listhead(host, false);
    node[PN_NEXT] = *head;   // the head's reference moves into the node
    node[PN_KEY] = W(ownkey(host, key));
    *head = A(node);
    return node;
}

uint8_t* gui_placeitem(int32_t host, int32_t key) {
    uint8_t* b = nullptr;
    if (!objstate(host) || guireleasing) return nullptr;
    // the allocations may find no room: then nothing is saved
    if (!guarded([&] { b = wholeitem(host, key); })) return nullptr;
    return b;
}

bool gui_storeplacement(int32_t object, int32_t key, const int32_t rect[4], int32_t state) {
    uint8_t* b = gui_placeitem(object, key);
    if (!b) return false;
    std::memcpy(b + PIB_RECT, rect, 4 * sizeof(int32_t));
    put<uint32_t>(b, PIB_FLAGS, at<uint32_t>(b, PIB_FLAGS) | PIF_RECT | PIF_STATE);
    put<int32_t>(b, PIB_STATE, state);
    return true;
}

bool gui_storepaneflags(int32_t object, int32_t key, uint32_t flags) {
    uint8_t* b = gui_placeitem(object, key);
    if (!b) return false;
    uint32_t own = at<uint32_t>(b, PIB_FLAGS) & (PIF_RECT | PIF_STATE);
    put<uint32_t>(b, PIB_FLAGS, (flags & PIF_PANEMASK) | own | PIF_PANEFLAGS);
    return true;
}

int gui_savewinplacement(int32_t object, void* window, int32_t key) {
    int32_t rect[4], state = 0;
    if (object && placesvc.readplacement && placesvc.readplacement(window, rect, &state))
        gui_storeplacement(object, key, rect, state);
    return 1;
}

bool gui_saveditem(int32_t object, int32_t key, int32_t rect[4], uint32_t* flags, int32_t* state) {
    W* node = object ? gui_placenode(object, key) : nullptr;
    const uint8_t* b = node ? itemof(node) : nullptr;
    if (!b) return false;
    std::memcpy(rect, b + PIB_RECT, 4 * sizeof(int32_t));
    *flags = at<uint32_t>(b, PIB_FLAGS);
    *state = at<int32_t>(b, PIB_STATE);
    return true;
}

int gui_savedplacement(int32_t object, int32_t key, GuiPlacement* out) {
    uint32_t style = out->style;
    *out = PLACE_DEFAULT;
    out->style = style;
    int32_t rect[4], state;
    uint32_t flags;
    if (!gui_saveditem(object, key, rect, &flags, &state)) return 0;
    if (flags & PIF_RECT) *out = {rect[0], rect[1], rect[2], rect[3], out->style};
    if (flags & PIF_STATE) out->style = (state & 1 ? PLACE_MAXIMIZE : 0) | (state & 2 ? PLACE_MINIMIZE : 0);
    return 1;
}

const uint8_t* gui_placeblob(int32_t host, int32_t key, size_t* n) {
    W* node = gui_placenode(host, key);
    W v = node ? node[PN_BLOB] : 0;
    if (!int8vector(v)) return nullptr;
    *n = pocketcount(P(v));
    return static_cast<const uint8_t*>(pdata(P(v)));
}

bool gui_storeblob(int32_t host, int32_t key, const uint8_t* bytes, size_t n) {
    if (!objstate(host) || guireleasing) return false;
    return guarded([&] { putblob(host, key, bytes, n); });
}

int gui_savedocklayout(int32_t host, void* window, int32_t key) {
    if (!guiobj_at(host) || !placesvc.getlayout) return 1;
    uint8_t* bytes = nullptr;
    size_t n = window ? placesvc.getlayout(window, &bytes) : 0;
    gui_storeblob(host, key, bytes, n);   // no room: nothing saved
    std::free(bytes);
    return 1;
}

int gui_loaddocklayout(int32_t host, void* window, int32_t key) {
    size_t n = 0;
    const uint8_t* b = gui_placeblob(host, key, &n);
    if (!b || !window || !placesvc.setlayout) return 1;
    // the window's side may run code that moves the heap: it takes a copy
    auto* copy = static_cast<uint8_t*>(std::malloc(n));
    if (!copy) return 1;
    std::memcpy(copy, b, n);
    placesvc.setlayout(window, copy, n);
    std::free(copy);
    return 1;
}

void gui_clearplacements(int32_t object) {
    if (W* head = listhead(object, false)) release(head);
}

int gui_saveformlayout(int32_t object) {
    const uint8_t* r = windowrecord(object);
    // a Form not shown now keeps the layout it was saved with
    void* window = r && r[RB_CLASS] == GC_FORM ? recget<void*>(r, WR_WINDOW) : nullptr;
    if (window) gui_savedocklayout(object, window, 0);
    return 1;
}

void gui_saveformlayouts() {
    for (int32_t n = 2; n <= int32_t(guiobj_count()); n++) gui_saveformlayout(n);
}

namespace {

constexpr UW LAYOUT_FIRST = 32, LAYOUT_STEP = 96;

// The number of entries of a layout blob of n bytes, 0 when its count does
// not fit its length: a blob from a damaged workspace is no layout.
UW layoutentries(const uint8_t* b, UW n) {
    if (n < LAYOUT_FIRST) return 0;
    int32_t count = at<int32_t>(b, 0);
    return count < 0 || UW(count) > (n - LAYOUT_FIRST) / LAYOUT_STEP ? 0 : UW(count);
}

// The first entry of the blob holding from takes to.
void relabel(uint8_t* b, UW n, int64_t from, int64_t to) {
    UW count = layoutentries(b, n);
    for (UW i = 0; i < count; i++)
        if (at<int64_t>(b, int(LAYOUT_FIRST + LAYOUT_STEP * i)) == from) {
            put<int64_t>(b, int(LAYOUT_FIRST + LAYOUT_STEP * i), to);
            return;
        }
}

}  // namespace

void gui_renumberlayouts(int32_t parent, const int32_t* old, const int32_t* now, int k) {
    if (parent <= 1) return;
    W* node = gui_placenode(parent, -1);
    W v = node ? node[PN_BLOB] : 0;
    if (!int8vector(v)) return;
    auto* b = static_cast<uint8_t*>(pdata(P(v)));
    UW n = pocketcount(P(v));
    // through the negated number, which no object has: a child whose new
    // number is another's old one does not take that one's entry
    for (int j = 0; j < k; j++) relabel(b, n, old[j], -int64_t(now[j]));
    for (int j = 0; j < k; j++) relabel(b, n, -int64_t(now[j]), now[j]);
}

void gui_renumberlayout(int32_t object, int32_t old) {
    if (object != 1) gui_renumberlayouts(guiparent(object), &old, &object, 1);
}

void gui_reapplypanes() {
    int32_t se = gui_sessionobj();
    if (!se || !placesvc.reapplypane) return;
    // a redrawn frame may run code that moves the heap: the list is walked
    // from its head again for each node
    for (UW i = 0;; i++) {
        W* head = listhead(se, false);
        if (!head || !soundlist(*head)) return;
        W v = *head;
        for (UW k = 0; v && k < i; k++) v = P(v)[PN_NEXT];
        if (!v) return;
        const uint8_t* b = itemof(P(v));
        int32_t key = int32_t(P(v)[PN_KEY]);
        if (b && key < 0 && (at<uint32_t>(b, PIB_FLAGS) & PIF_PANEFLAGS))
            placesvc.reapplypane(uint32_t(key), at<uint32_t>(b, PIB_FLAGS) & PIF_SESSIONBITS);
    }
}
