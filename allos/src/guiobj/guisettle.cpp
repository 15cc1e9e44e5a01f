// The settle list.
#include "guiobj/guisettle.h"

#include <algorithm>
#include <cstdlib>

#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"

namespace {

constexpr int32_t SETTLE_STEP = 10;   // the list grows by this many numbers
int32_t* settlelist;
int32_t settlecount, settlecap;
int32_t settleholds;   // the holds in force

void syncnow(int32_t n) {
    if (guisvc.syncvisible && guirec_try(n)) guisvc.syncvisible(n);
}

}  // namespace

int32_t gui_queuesettle(int32_t n) {
    // a number given again at once (made, destroyed, made) is queued already
    if (settlecount && settlelist[settlecount - 1] == n) return settlecount - 1;
    // a full list first drops the objects gone since they were queued, so
    // that code making and destroying objects without a settle keeps it short
    if (settlecount == settlecap)
        settlecount = int32_t(std::remove_if(settlelist, settlelist + settlecount,
                                             [](int32_t k) { return !guirec_try(k); }) -
                              settlelist);
    if (settlecount == settlecap) {
        auto* grown = static_cast<int32_t*>(std::realloc(settlelist, sizeof(int32_t) * (settlecap + SETTLE_STEP)));
        if (!grown && settlecount && !settleholds) {
            gui_settle(0);
            return gui_queuesettle(n);
        }
        if (!grown) {
            syncnow(n);
            return -1;
        }
        settlelist = grown;
        settlecap += SETTLE_STEP;
    }
    settlelist[settlecount] = n;
    return settlecount++;
}

void gui_settle(int restore) {
    if (!settleholds) {
        // objects shown may queue others: the list is taken whole first
        int32_t* list = settlelist;
        int32_t count = settlecount;
        settlelist = nullptr;
        settlecount = settlecap = 0;
        for (int32_t i = count - 1; i >= 0; i--) syncnow(list[i]);
        std::free(list);
    }
    if (guisvc.settled) guisvc.settled(restore);
}

void gui_settlecallback() {
    bool waiting = guisvc.refocuswaiting && guisvc.refocuswaiting();
    gui_settle(!waiting);
    if (guisvc.restorefocus) guisvc.restorefocus();
}

void gui_settleforget() {
    std::free(settlelist);
    settlelist = nullptr;
    settlecount = settlecap = 0;
}

namespace {

void unhold(void* h) { settleholds = static_cast<SettleHold*>(h)->depth; }

}  // namespace

void gui_holdsettle(SettleHold* h) {
    h->depth = settleholds++;
    errclean_push(&h->undo, unhold, h);
}

void gui_releasesettle(SettleHold* h) {
    errclean_pop(&h->undo);
    settleholds = h->depth;
}

bool gui_settleheld() { return settleholds != 0; }
int32_t gui_settlecount() { return settlecount; }
int32_t gui_settlecapacity() { return settlecap; }
