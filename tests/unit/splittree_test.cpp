// The split tree and dock hosts against recorded window moves: bar and pane
// rectangles, limits and pins, pushes, relayout, insertion and removal, the
// docking hit test, the host's messages and saved layouts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "splitfake.h"

namespace {

SplitWin pane(int k) { return SplitFake::win(uintptr_t(0x100 + k)); }

struct Host {
    SplitFake fake;
    DockHost* h = nullptr;
    Host() { h = dockhost_new(SplitFake::win(1)); }
    ~Host() {
        dockhost_delete(h);
        EXPECT_EQ(fake.live, 0) << "blocks left allocated";
    }
    // Split the pane at (x, y) into windows a and b: the new node.
    SplitNode* split(int32_t x, int32_t y, uint32_t flags, SplitWin a, SplitWin b, int32_t width = -1) {
        SplitRequest q{int32_t(flags), width, a, b, 0, x, y, 0x40 + int32_t(fake.nextbar & 0xff), 0};
        SplitWin bar = split_insert(h, q);
        EXPECT_NE(bar, nullptr);
        return fake.bars[bar];
    }
    intptr_t msg(uint32_t m, uintptr_t wp, intptr_t lp) {
        intptr_t out = -99;
        EXPECT_TRUE(dockhost_message(h, m, wp, lp, &out));
        return out;
    }
    std::string at(SplitWin w) { return SplitFake::text(fake.places[w]); }
    std::string barat(const SplitNode* n) { return at(n->bar); }
    // The host resized to a client area of width by height, as its window
    // procedure lays it out.
    void resize(int32_t width, int32_t height) {
        fake.client = {0, 0, width, height};
        fake.screen = {fake.screen.left, fake.screen.top, fake.screen.left + width + 8, fake.screen.top + height + 8};
        split_relayout(h);
        h->saved = fake.screen;
    }
};

struct BarCase {
    const char* name;
    uint32_t flags;
    int32_t width, at;
    const char *bar, *first, *second;
};

TEST(SplitTree, BarAndPaneRectangles) {
    const BarCase cases[] = {
        {"vertical width 3 at 100", SN_VERT, 3, 100, "99 0 102 200", "0 0 99 200", "102 0 400 200"},
        {"vertical default width", SN_VERT, -1, 100, "99 0 102 200", "0 0 99 200", "102 0 400 200"},
        {"vertical width 4", SN_VERT, 4, 100, "98 0 102 200", "0 0 98 200", "102 0 400 200"},
        {"vertical width 1", SN_VERT, 1, 100, "100 0 101 200", "0 0 100 200", "101 0 400 200"},
        {"frame width (4 here)", SN_VERT, -2, 100, "98 0 102 200", "0 0 98 200", "102 0 400 200"},
        {"width 0", SN_VERT, 0, 100, "100 0 100 200", "0 0 100 200", "100 0 400 200"},
        {"horizontal width 3 at 50", 0, 3, 50, "0 49 400 52", "0 0 400 49", "0 52 400 200"},
        {"far-anchored at 300", SN_VERT | SN_FAR, 3, 300, "299 0 302 200", "0 0 299 200", "302 0 400 200"},
    };
    for (const BarCase& c : cases) {
        SCOPED_TRACE(c.name);
        Host t;
        SplitNode* n = t.split(c.flags & SN_VERT ? c.at : 7, c.flags & SN_VERT ? 7 : c.at, c.flags, pane(1), pane(2),
                               c.width);
        EXPECT_EQ(t.barat(n), c.bar);
        EXPECT_EQ(t.at(pane(1)), c.first);
        EXPECT_EQ(t.at(pane(2)), c.second);
        // the panes learn that their place changed
        EXPECT_EQ(t.fake.of(SM_PLACECHANGED).size(), 2u);
    }
}

TEST(SplitTree, LeafHasNoBarWidth) {
    Host t;
    t.h->root->barwidth = 7;
    EXPECT_EQ(split_barwidth(t.h->root), 0);
    SplitNode* n = t.split(100, 7, SN_VERT, pane(1), pane(2), 7);
    EXPECT_EQ(split_barwidth(n), 7);
    EXPECT_EQ(split_barwidth(n->first), 0);
}

// The usable area the host answers (room kept for its own bars) is what the tree fills.
TEST(SplitTree, HostAreaIsFilled) {
    Host t;
    t.fake.area = {0, 20, 400, 180};
    t.split(100, 50, SN_VERT, pane(1), pane(2));
    EXPECT_EQ(t.at(pane(1)), "0 20 99 180");
    EXPECT_EQ(t.at(pane(2)), "102 20 400 180");
}

TEST(SplitTree, DragIntoMinimumPinsAndKeepsStoredPosition) {
    Host t;
    SplitNode* n = t.split(100, 7, SN_VERT, pane(1), pane(2));
    EXPECT_EQ(t.msg(SM_PANEMIN, reinterpret_cast<uintptr_t>(pane(1)), 50), 1);
    EXPECT_EQ(t.barat(n), "99 0 102 200");
    t.fake.clear();
    split_moveto(t.h, n, 20, SPLIT_LIVE, SN_PUSHED);
    EXPECT_EQ(n->flags & SN_PINNED, SN_PINNEAR);
    EXPECT_EQ(n->pos, 100);
    EXPECT_EQ(t.barat(n), "51 0 54 200");
    EXPECT_EQ(t.at(pane(1)), "0 0 51 200");
    // the host hears of the move before and after it, with the clamped position
    auto before = t.fake.of(SM_MOVING), after = t.fake.of(SM_MOVED);
    ASSERT_EQ(before.size(), 1u);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(before[0].note.pos, 52);
    EXPECT_EQ(after[0].note.mode, SPLIT_LIVE);
    EXPECT_EQ(SplitFake::text(after[0].note.bar), "51 0 54 200");
    EXPECT_EQ(after[0].note.first, pane(1));
    // the panes hear that the bar is now pinned: old flags, new flags
    auto pins = t.fake.of(SM_PINCHANGED);
    ASSERT_EQ(pins.size(), 2u);
    EXPECT_EQ(pins[0].to, pane(1));
    EXPECT_EQ(pins[0].wp, SN_VERT);
    EXPECT_EQ(uint32_t(pins[0].lp), SN_VERT | SN_PINNEAR);
    // a resize keeps it at the pane's minimum, its stored position untouched
    t.resize(600, 300);
    EXPECT_EQ(t.barat(n), "51 0 54 300");
    EXPECT_EQ(n->pos, 100);
    // unpinned, it goes back to where it was stored
    split_pin(t.h, n, 0);
    EXPECT_EQ(n->flags & SN_PINNED, 0u);
    EXPECT_EQ(t.barat(n), "99 0 102 300");
}

struct LimitCase {
    const char* name;
    int32_t min1, max1, min2, max2, to;
    uint32_t pinned;
    int32_t at;   // the effective position after the move
};

TEST(SplitTree, MoveLimits) {
    const LimitCase cases[] = {
        {"free", -1, -1, -1, -1, 150, 0, 150},
        {"first minimum", 50, -1, -1, -1, 20, SN_PINNEAR, 52},
        {"exactly at the first minimum pins", 50, -1, -1, -1, 52, SN_PINNEAR, 52},
        {"first maximum", -1, 120, -1, -1, 300, SN_PINFAR, 121},
        {"second minimum", -1, -1, 100, -1, 350, SN_PINFAR, 298},
        {"second maximum", -1, -1, -1, 100, 50, SN_PINNEAR, 299},
        {"no room for both minimums", 300, -1, 300, -1, 200, SN_PINNEAR | SN_PINFAR, 98},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Host t;
        SplitNode* n = t.split(200, 7, SN_VERT, pane(1), pane(2));
        auto set = [&](SplitNode* p, int32_t mn, int32_t mx) {
            if (mn >= 0) p->minsize = mn, p->flags |= SN_HASMIN;
            if (mx >= 0) p->maxsize = mx, p->flags |= SN_HASMAX;
        };
        set(n->first, c.min1, c.max1);
        set(n->second, c.min2, c.max2);
        split_moveto(t.h, n, c.to, SPLIT_FINAL, 0);
        EXPECT_EQ(n->flags & SN_PINNED, c.pinned);
        EXPECT_EQ(split_pos(t.h, n, nullptr), c.at);
    }
}

TEST(SplitTree, FarAnchoredBarKeepsDistanceFromFarEdge) {
    Host t;
    SplitNode* far = t.split(300, 50, SN_VERT | SN_FAR, pane(1), pane(2));
    EXPECT_EQ(far->pos, 100);
    SplitNode* nearbar = t.split(100, 50, SN_VERT, pane(1), pane(3));
    t.resize(600, 200);
    EXPECT_EQ(t.barat(far), "499 0 502 200");
    EXPECT_EQ(t.barat(nearbar), "99 0 102 200");
    EXPECT_EQ(t.at(pane(2)), "502 0 600 200");
    t.resize(350, 200);
    EXPECT_EQ(t.barat(far), "249 0 252 200");
}

// Three vertical bars at 100, 200 and 300 in a chain of second panes.
struct Chain : Host {
    SplitNode *a, *b, *c;
    Chain() {
        a = split(100, 50, SN_VERT, pane(1), pane(2));
        b = split(200, 50, SN_VERT, pane(2), pane(3));
        c = split(300, 50, SN_VERT, pane(3), pane(4));
    }
};

TEST(SplitTree, PushAheadAndRelease) {
    Chain t;
    // the pane between a and b keeps 20 pixels
    t.a->second->minsize = 20;
    t.a->second->flags |= SN_HASMIN;
    struct Step {
        int32_t a, b;
        uint32_t bflags;
    } steps[] = {
        {190, 213, SN_PUSHEDFWD},   // pushed ahead by 20 + half of both bars
        {195, 218, SN_PUSHEDFWD},
        {185, 208, SN_PUSHEDFWD},   // follows back while it is past its old place
        {150, 200, 0},              // released to where it was
        {160, 200, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.a);
        split_moveto(t.h, t.a, s.a, SPLIT_LIVE, 0);
        EXPECT_EQ(split_pos(t.h, t.a, nullptr), s.a);
        EXPECT_EQ(split_pos(t.h, t.b, nullptr), s.b);
        EXPECT_EQ(t.b->flags & SN_PUSHED, s.bflags);
        EXPECT_EQ(split_pos(t.h, t.c, nullptr), 300);
    }
    EXPECT_EQ(t.barat(t.b), "199 0 202 200");
}

TEST(SplitTree, PushBackwards) {
    Chain t;
    t.b->second->minsize = 10;   // the pane between b and c
    t.b->second->flags |= SN_HASMIN;
    split_moveto(t.h, t.c, 205, SPLIT_LIVE, 0);
    EXPECT_EQ(split_pos(t.h, t.b, nullptr), 192);
    EXPECT_EQ(t.b->flags & SN_PUSHED, SN_PUSHEDBACK);
    split_moveto(t.h, t.c, 280, SPLIT_LIVE, 0);
    EXPECT_EQ(split_pos(t.h, t.b, nullptr), 200);
    EXPECT_EQ(t.b->flags & SN_PUSHED, 0u);
}

TEST(SplitTree, BarsThatDoNotFaceEachOtherDoNotPush) {
    Host t;
    t.split(7, 100, 0, pane(1), pane(2));
    SplitNode* top = t.split(200, 50, SN_VERT, pane(1), pane(3));
    SplitNode* bottom = t.split(210, 150, SN_VERT, pane(2), pane(4));
    top->second->minsize = 30;
    top->second->flags |= SN_HASMIN;
    split_moveto(t.h, top, 209, SPLIT_LIVE, 0);
    EXPECT_EQ(split_pos(t.h, bottom, nullptr), 210);
    EXPECT_EQ(bottom->flags & SN_PUSHED, 0u);
}

// More than 64 bars of one orientation still push their neighbours.
TEST(SplitTree, ManyBarsPush) {
    Host t;
    t.resize(1100, 200);
    std::vector<SplitNode*> bars;
    for (int k = 1; k <= 100; k++) bars.push_back(t.split(10 * k, 50, SN_VERT, pane(k), pane(k + 1)));
    SplitNode* n = bars[79];   // at 800
    n->second->minsize = 5;
    n->second->flags |= SN_HASMIN;
    split_moveto(t.h, n, 805, SPLIT_LIVE, 0);
    EXPECT_EQ(n->pos, 805);
    EXPECT_EQ(split_pos(t.h, bars[80], nullptr), 813);
    EXPECT_EQ(split_pos(t.h, bars[81], nullptr), 820);
    EXPECT_GE(t.h->lists[1].cap, 100);
}

TEST(SplitTree, PinModes) {
    Host t;
    SplitNode* n = t.split(200, 7, SN_VERT, pane(1), pane(2));
    n->first->minsize = 40;
    n->first->flags |= SN_HASMIN;
    split_pin(t.h, n, SN_PINNEAR);
    EXPECT_EQ(n->flags & SN_PINNED, SN_PINNEAR);
    EXPECT_EQ(t.barat(n), "41 0 44 200");
    // unpinning recalls the state kept by the pin (none): back to 200
    split_pin(t.h, n, 0);
    EXPECT_EQ(n->flags & SN_PINNED, 0u);
    EXPECT_EQ(t.barat(n), "199 0 202 200");
    // pinned far, then pinned near: the far state is kept in the high half
    split_pin(t.h, n, SN_PINFAR);
    split_pin(t.h, n, SN_PINNEAR);
    EXPECT_EQ(n->pinmem, SN_PINFAR);
    split_pin(t.h, n, 0);
    EXPECT_EQ(n->flags & SN_PINNED, SN_PINFAR);
    EXPECT_EQ(t.barat(n), "397 0 400 200");
}

TEST(SplitTree, RereadTakesBarWindowsPlaces) {
    Host t;
    SplitNode* n = t.split(200, 7, SN_VERT | SN_FAR, pane(1), pane(2));
    t.fake.places[n->bar] = {149, 0, 152, 200};
    EXPECT_EQ(t.msg(SM_REREAD, 0, 0), 0);
    EXPECT_EQ(n->pos, 250);   // 400 - 150
}

TEST(DockHost, InsertTakesWindowUnderPoint) {
    Host t;
    SplitNode* n = t.split(100, 7, SN_VERT, pane(1), pane(2));
    n->second->minsize = 60;
    n->second->flags |= SN_HASMIN;
    t.fake.atpoint = pane(2);
    SplitNode* m = t.split(200, 100, 0, SPLIT_ATPOINT, pane(3));
    EXPECT_EQ(m, n->second);
    EXPECT_EQ(m->first->window, pane(2));
    EXPECT_EQ(m->second->window, pane(3));
    EXPECT_EQ(m->window, nullptr);
    // the pane that stays inherits the limits of the one it came from
    EXPECT_EQ(m->first->flags & SN_HASMIN, SN_HASMIN);
    EXPECT_EQ(m->first->minsize, 60);
    EXPECT_EQ(m->second->flags & SN_HASMIN, 0u);
    EXPECT_EQ(t.at(pane(2)), "102 0 400 99");
    EXPECT_EQ(t.at(pane(3)), "102 102 400 200");
    EXPECT_EQ(t.msg(SM_COUNTNODES, 0, 0), 5);
    EXPECT_EQ(t.msg(SM_COUNTBARS, 0, 0), 2);
    EXPECT_EQ(t.msg(SM_BAROF, 0, reinterpret_cast<intptr_t>(pane(3))), reinterpret_cast<intptr_t>(m->bar));
}


TEST(DockHost, InsertWhereNoPaneIsChangesNothing) {
    Host t;
    SplitNode* n = t.split(100, 7, SN_VERT, pane(1), pane(2));
    t.fake.clear();
    t.fake.atpoint = pane(5);
    // on the bar (99 to 102), and past the host's area: a split already there is no pane to cut
    const int32_t points[][2] = {{100, 7}, {99, 150}, {101, 0}, {500, 7}, {-5, 7}};
    for (const auto& p : points) {
        SCOPED_TRACE(p[0]);
        SplitRequest q{int32_t(SN_VERT), -1, pane(3), SPLIT_ATPOINT, 0, p[0], p[1], 9, 0};
        EXPECT_EQ(split_insert(t.h, q), nullptr);
        EXPECT_EQ(split_countnodes(t.h), 3);
        EXPECT_EQ(t.h->root, n);
        EXPECT_EQ(n->first->window, pane(1));
        EXPECT_EQ(n->second->window, pane(2));
        EXPECT_TRUE(t.fake.moves.empty());
        EXPECT_TRUE(t.fake.destroyed.empty());
    }
    EXPECT_EQ(t.fake.bars.size(), 1u);
}

TEST(DockHost, InsertWithoutBarChangesNothing) {
    Host t;
    t.fake.failbars = true;
    SplitRequest q{SN_VERT, -1, pane(1), pane(2), 0, 100, 7, 9, 0};
    EXPECT_EQ(split_insert(t.h, q), nullptr);
    EXPECT_EQ(split_countnodes(t.h), 1);
    EXPECT_EQ(t.h->root->first, nullptr);
    EXPECT_EQ(t.h->root->window, SplitFake::win(1));
}

TEST(DockHost, RemovingOneOfTwoPanesFillsAndRemovesBar) {
    Host t;
    SplitNode* n = t.split(100, 7, SN_VERT, pane(1), pane(2));
    SplitWin bar = n->bar;
    EXPECT_EQ(t.msg(SM_REMOVEPANE, 0, reinterpret_cast<intptr_t>(pane(1))), 1);
    EXPECT_EQ(t.at(pane(2)), "0 0 400 200");
    ASSERT_EQ(t.fake.destroyed.size(), 1u);
    EXPECT_EQ(t.fake.destroyed[0], bar);
    EXPECT_EQ(t.msg(SM_COUNTBARS, 0, 0), 0);
    EXPECT_EQ(t.msg(SM_COUNTNODES, 0, 0), 1);
    EXPECT_EQ(t.h->root->window, SplitFake::win(1));
    EXPECT_FALSE(dockhost_hassplits(t.h));
    // a window no pane holds
    EXPECT_EQ(t.msg(SM_REMOVEPANE, 0, reinterpret_cast<intptr_t>(pane(9))), 0);
}

TEST(DockHost, RemovingInnerPaneLetsSiblingFillSplit) {
    Chain t;
    t.fake.clear();
    SplitWin bbar = t.b->bar, cbar = t.c->bar;
    EXPECT_EQ(t.msg(SM_REMOVEPANE, 0, reinterpret_cast<intptr_t>(pane(2))), 1);
    // b's place is now c's split: panes 3 and 4 share what b held
    EXPECT_EQ(t.fake.destroyed, std::vector<SplitWin>{bbar});
    EXPECT_EQ(t.at(pane(3)), "102 0 299 200");
    EXPECT_EQ(t.at(pane(4)), "302 0 400 200");
    // c's bar now stands for b, which took c's place
    EXPECT_EQ(t.b->bar, cbar);
    EXPECT_EQ(t.fake.bars[cbar], t.b);
    auto posts = t.fake.of(SM_PLACECHANGED);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].to, pane(1));
    EXPECT_EQ(t.msg(SM_COUNTBARS, 0, 0), 2);
}

TEST(DockHost, PaneMessages) {
    Host t;
    SplitNode* n = t.split(100, 7, SN_VERT, pane(1), pane(2));
    int32_t size[2] = {150, 0};
    EXPECT_EQ(t.msg(SM_PANESIZE, reinterpret_cast<uintptr_t>(pane(1)), reinterpret_cast<intptr_t>(size)), 1);
    EXPECT_EQ(t.at(pane(1)), "0 0 150 200");
    EXPECT_EQ(t.msg(SM_PANESIZE, reinterpret_cast<uintptr_t>(pane(2)), reinterpret_cast<intptr_t>(size)), 1);
    EXPECT_EQ(t.at(pane(2)), "251 0 400 200");
    uint32_t flags = 0;
    EXPECT_EQ(t.msg(SM_PANEFLAGS, reinterpret_cast<uintptr_t>(pane(2)), reinterpret_cast<intptr_t>(&flags)), 1);
    EXPECT_EQ(flags, SN_VERT | 0x20000u);
    EXPECT_EQ(t.msg(SM_PANEFLAGS, reinterpret_cast<uintptr_t>(pane(1)), reinterpret_cast<intptr_t>(&flags)), 1);
    EXPECT_EQ(flags, SN_VERT);
    EXPECT_EQ(t.msg(SM_PANEFLAGS, reinterpret_cast<uintptr_t>(pane(7)), reinterpret_cast<intptr_t>(&flags)), 0);
    // a maximum pins the bar at once; a negative size clears it
    EXPECT_EQ(t.msg(SM_PANEMAX, reinterpret_cast<uintptr_t>(pane(2)), 100), 1);
    EXPECT_EQ(t.barat(n), "298 0 301 200");
    EXPECT_EQ(t.msg(SM_PANEMAX, reinterpret_cast<uintptr_t>(pane(2)), -1), 1);
    EXPECT_EQ(n->second->flags & SN_HASMAX, 0u);
    EXPECT_EQ(t.msg(SM_PANEWINDOW, reinterpret_cast<uintptr_t>(pane(2)), reinterpret_cast<intptr_t>(pane(5))), 1);
    EXPECT_EQ(n->second->window, pane(5));
    EXPECT_EQ(t.msg(SM_PREVWINDOW, 0, reinterpret_cast<intptr_t>(pane(5))), reinterpret_cast<intptr_t>(pane(1)));
    EXPECT_EQ(t.msg(SM_PREVWINDOW, 0, reinterpret_cast<intptr_t>(pane(1))), 0);
    EXPECT_EQ(t.msg(SM_PREVWINDOW, 0, reinterpret_cast<intptr_t>(pane(8))), reinterpret_cast<intptr_t>(pane(5)));
}

TEST(DockHost, BarMessages) {
    Host t;
    SplitNode* n = t.split(100, 7, SN_VERT, pane(1), pane(2));
    intptr_t out;
    auto bar = [&](uint32_t m, uintptr_t wp, intptr_t lp) {
        EXPECT_TRUE(splitbar_message(t.h, n, m, wp, lp, &out));
        return out;
    };
    bar(SM_SETPOS, 0, 250);
    EXPECT_EQ(t.barat(n), "249 0 252 200");
    int32_t v = 0;
    bar(SM_GETPOS, 0, reinterpret_cast<intptr_t>(&v));
    EXPECT_EQ(v, 250);
    bar(SM_SETWIDTH, 0, 9);
    EXPECT_EQ(t.barat(n), "246 0 255 200");
    bar(SM_GETWIDTH, 0, reinterpret_cast<intptr_t>(&v));
    EXPECT_EQ(v, 9);
    int32_t centre[2];
    bar(SM_CENTRE, 0, reinterpret_cast<intptr_t>(centre));
    EXPECT_EQ(centre[0], 250);
    EXPECT_EQ(centre[1], 100);
    uint32_t colour = 0x123456, got = 0;
    bar(SM_SETCOLOUR, 0, reinterpret_cast<intptr_t>(&colour));
    EXPECT_EQ(n->flags & SN_COLOUR, SN_COLOUR);
    EXPECT_EQ(bar(SM_GETCOLOUR, 0, reinterpret_cast<intptr_t>(&got)), 1);
    EXPECT_EQ(got, 0x123456u);
    bar(SM_SETCOLOUR, 0, 0);
    EXPECT_EQ(n->flags & SN_COLOUR, 0u);
    SplitWin panes[2] = {pane(5), pane(6)};
    bar(SM_SETPANES, 0, reinterpret_cast<intptr_t>(panes));
    EXPECT_EQ(t.at(pane(5)), "0 0 246 200");
    EXPECT_EQ(bar(SM_GETID, 0, 0), n->id);
    bar(SM_REMOVEBAR, 0, 0);
    EXPECT_EQ(n->first, nullptr);
    EXPECT_EQ(n->bar, nullptr);
    EXPECT_EQ(split_countnodes(t.h), 1);
}

struct ZoneCase {
    const char* name;
    int32_t x, y, zone;
    bool found;
};

// Two panes: 0 0 199 200 and 202 0 400 200.
TEST(DockHost, HitTestZones) {
    const ZoneCase cases[] = {
        {"31 inside the left edge", 31, 100, DZ_NONE, false},
        {"31 inside the top edge", 100, 31, DZ_NONE, false},
        {"31 inside the right edge", 168, 100, DZ_NONE, false},
        {"31 inside the bottom edge", 100, 169, DZ_NONE, false},
        {"30 inside the left edge", 30, 100, DZ_LEFT, true},
        {"30 inside the top edge", 100, 30, DZ_TOP, true},
        {"30 inside the right edge", 169, 100, DZ_RIGHT, true},
        {"30 inside the bottom edge", 100, 170, DZ_BOTTOM, true},
        {"corner, above the diagonal", 5, 3, DZ_TOP, true},
        {"corner, below the diagonal", 3, 5, DZ_LEFT, true},
        {"outside the host", 500, 100, DZ_NONE, false},
    };
    Host t;
    t.split(200, 7, SN_VERT, pane(1), pane(2));
    for (const ZoneCase& c : cases) {
        SCOPED_TRACE(c.name);
        DockHitTest ht{99, {}, c.x, c.y};
        EXPECT_EQ(split_hittest(t.h, pane(7), &ht), c.found);
        EXPECT_EQ(ht.zone, c.zone);
        if (c.found) {
            EXPECT_EQ(SplitFake::text(ht.target), "0 0 199 200");
        }
    }
}

TEST(DockHost, HitTestOwnPaneAndPinnedSides) {
    Host t;
    SplitNode* n = t.split(200, 7, SN_VERT, pane(1), pane(2));
    // pane 1 dragged over its own host sees one pane only
    DockHitTest ht{0, {}, 10, 100};
    EXPECT_TRUE(split_hittest(t.h, pane(1), &ht));
    EXPECT_EQ(ht.zone, DZ_LEFT);
    EXPECT_EQ(SplitFake::text(ht.target), "0 0 400 200");
    EXPECT_EQ(n->first->window, pane(1));
    EXPECT_EQ(t.msg(SM_COUNTNODES, 0, 0), 3);
    // a bar pinned near (here at 2, pane 2 from 4) refuses the side that would squeeze it
    n->flags |= SN_PINNEAR;
    ht = {0, {}, 10, 100};
    EXPECT_FALSE(split_hittest(t.h, pane(7), &ht));
    EXPECT_EQ(ht.zone, DZ_LEFT);
    ht = {0, {}, 390, 100};
    EXPECT_TRUE(split_hittest(t.h, pane(7), &ht));
    EXPECT_EQ(ht.zone, DZ_RIGHT);
}

// ---- saved layouts ----

struct Blob {
    uint8_t* at = nullptr;
    size_t len = 0;
    std::vector<uint8_t> bytes() const { return std::vector<uint8_t>(at, at + len); }
};

int64_t field64(const std::vector<uint8_t>& b, int rec, int off) {
    int64_t v;
    std::memcpy(&v, b.data() + 8 + 96 * rec + off, 8);
    return v;
}
void setfield64(std::vector<uint8_t>& b, int rec, int off, int64_t v) { std::memcpy(b.data() + 8 + 96 * rec + off, &v, 8); }
void setfield32(std::vector<uint8_t>& b, int rec, int off, int32_t v) { std::memcpy(b.data() + 8 + 96 * rec + off, &v, 4); }

std::vector<uint8_t> savedchain() {
    Chain t;
    Blob b;
    b.len = split_save(t.h, &b.at);
    std::vector<uint8_t> v = b.bytes();
    splitops.release(b.at);
    return v;
}

TEST(SplitLayout, OnePaneSavesNothing) {
    Host t;
    Blob b;
    EXPECT_EQ(split_save(t.h, &b.at), 0u);
    EXPECT_EQ(b.at, nullptr);
}

TEST(SplitLayout, SavedRecords) {
    Host t;
    t.split(100, 7, SN_VERT, pane(1), pane(2));
    Blob b;
    b.len = split_save(t.h, &b.at);
    std::vector<uint8_t> v = b.bytes();
    splitops.release(b.at);
    ASSERT_EQ(v.size(), 104u + 96 * 3);
    int32_t head[2];
    std::memcpy(head, v.data(), 8);
    EXPECT_EQ(head[0], 3);
    EXPECT_EQ(head[1], 96);
    // post-order, the root last: links as indexes, windows as identities
    const int64_t links[3][4] = {{2, -1, -1, 0x101 + 1000}, {2, -1, -1, 0x102 + 1000}, {-1, 0, 1, 0}};
    for (int r = 0; r < 3; r++)
        for (int f = 0; f < 4; f++) EXPECT_EQ(field64(v, r, 8 * f), links[r][f]) << r << " " << f;
    EXPECT_EQ(field64(v, 2, 32), 0) << "no bar handle is saved";
    for (size_t i = v.size() - 96; i < v.size(); i++) ASSERT_EQ(v[i], 0);
}

TEST(SplitLayout, RestoreRebuildsTree) {
    std::vector<uint8_t> v = savedchain();
    Host t;
    EXPECT_TRUE(split_restore(t.h, v.data(), v.size()));
    EXPECT_EQ(split_countnodes(t.h), 7);
    EXPECT_EQ(split_countbars(t.h), 3);
    EXPECT_EQ(t.at(pane(1)), "0 0 99 200");
    EXPECT_EQ(t.at(pane(2)), "102 0 199 200");
    EXPECT_EQ(t.at(pane(3)), "202 0 299 200");
    EXPECT_EQ(t.at(pane(4)), "302 0 400 200");
    EXPECT_EQ(t.h->root->window, SplitFake::win(1));
    EXPECT_EQ(t.fake.of(SM_PLACECHANGED).size(), 4u);
}

TEST(SplitLayout, RestoreClearsWhatASessionCannotKeep) {
    std::vector<uint8_t> v = savedchain();
    // stale bar handle, pushers and state in the root's record (the last)
    setfield64(v, 6, 32, 0xDEAD);
    setfield64(v, 6, 72, 0xBEEF);
    setfield64(v, 6, 80, 0xBEEF);
    setfield32(v, 6, 48, SN_VERT | SN_PINFAR | SN_PUSHEDBACK | SN_MOVING);
    Host t;
    EXPECT_TRUE(split_restore(t.h, v.data(), v.size()));
    SplitNode* r = t.h->root;
    EXPECT_NE(r->bar, SplitFake::win(0xDEAD));
    EXPECT_TRUE(t.fake.bars.count(r->bar));
    EXPECT_EQ(r->fwdpusher, nullptr);
    EXPECT_EQ(r->backpusher, nullptr);
    EXPECT_EQ(r->flags, SN_VERT);
    EXPECT_EQ(t.at(pane(1)), "0 0 99 200");
}

struct BadBlob {
    const char* name;
    void (*spoil)(std::vector<uint8_t>& v);
};

TEST(SplitLayout, BadBlobsRestoreNothing) {
    const BadBlob cases[] = {
        {"count 1", [](std::vector<uint8_t>& v) { v[0] = 1; }},
        {"count 0", [](std::vector<uint8_t>& v) { v[0] = 0; }},
        {"negative count", [](std::vector<uint8_t>& v) { std::memset(v.data(), 0xFF, 4); }},
        {"record size 95", [](std::vector<uint8_t>& v) { v[4] = 95; }},
        {"shorter than its count", [](std::vector<uint8_t>& v) { v.resize(8 + 96 * 6); }},
        {"count past its length", [](std::vector<uint8_t>& v) { v[0] = 9; }},
        {"index out of range", [](std::vector<uint8_t>& v) { setfield64(v, 6, 8, 7); }},
        {"index below -1", [](std::vector<uint8_t>& v) { setfield64(v, 0, 0, -2); }},
        {"two roots", [](std::vector<uint8_t>& v) { setfield64(v, 0, 0, -1); }},
        {"no root", [](std::vector<uint8_t>& v) { setfield64(v, 6, 0, 0); }},
        {"a child naming another parent", [](std::vector<uint8_t>& v) { setfield64(v, 0, 0, 5); }},
        {"one child only", [](std::vector<uint8_t>& v) { setfield64(v, 6, 16, -1); }},
        {"both children the same", [](std::vector<uint8_t>& v) { setfield64(v, 6, 16, field64(v, 6, 8)); }},
        {"a loop beside the tree",
         [](std::vector<uint8_t>& v) {
             // a root with two leaves, and splits 3 and 4 each the other's parent
             const int64_t links[7][3] = {{-1, 1, 2}, {0, -1, -1}, {0, -1, -1}, {4, 4, 5},
                                          {3, 3, 6}, {3, -1, -1}, {4, -1, -1}};
             v.assign(8 + 96 * 8, 0);
             int32_t head[2] = {7, 96};
             std::memcpy(v.data(), head, 8);
             for (int r = 0; r < 7; r++)
                 for (int f = 0; f < 3; f++) setfield64(v, r, 8 * f, links[r][f]);
         }},
    };
    for (const BadBlob& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> v = savedchain();
        c.spoil(v);
        Host t;
        SplitNode* n = t.split(100, 7, SN_VERT, pane(8), pane(9));
        t.fake.clear();
        EXPECT_FALSE(split_restore(t.h, v.data(), v.size()));
        EXPECT_EQ(t.h->root->first, n->first) << "the layout there stays";
        EXPECT_EQ(split_countnodes(t.h), 3);
        EXPECT_TRUE(t.fake.moves.empty());
        EXPECT_TRUE(t.fake.destroyed.empty());
    }
}

TEST(SplitLayout, NoSplittersSettingRestoresNothing) {
    std::vector<uint8_t> v = savedchain();
#ifdef _WIN32
    const char* values[] = {"1", "0"};   // an environment variable here cannot be empty
#else
    const char* values[] = {"1", "0", ""};
#endif
    for (const char* value : values) {
        SCOPED_TRACE(value);
        setenv("NoSplitters", value, 1);
        Host t;
        EXPECT_FALSE(split_restore(t.h, v.data(), v.size()));
        EXPECT_EQ(split_countnodes(t.h), 1);
        unsetenv("NoSplitters");
    }
}

struct ExtremeCase {
    const char* name;
    int32_t barwidth, pos, minsize, maxsize;
};

intptr_t checkbounds(SplitNode* n, void*) {
    // what a layout adds up stays far inside 32 bits
    EXPECT_GE(n->barwidth, -2);
    EXPECT_LE(n->barwidth, 32767);
    EXPECT_GE(n->pos, -32767);
    EXPECT_LE(n->pos, 32767);
    EXPECT_GE(n->remembered, -32767);
    EXPECT_LE(n->remembered, 32767);
    EXPECT_GE(n->minsize, 0);
    EXPECT_LE(n->minsize, 32767);
    EXPECT_GE(n->maxsize, 0);
    EXPECT_LE(n->maxsize, SPLIT_NOMAX);
    return 0;
}

TEST(SplitLayout, RestoredSizesAreBoundedBeforeAnyArithmetic) {
    const ExtremeCase cases[] = {
        {"largest", INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
        {"smallest", INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
        {"mixed", INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN},
    };
    for (const ExtremeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> v = savedchain();
        for (int r = 0; r < 7; r++) {
            int32_t flags;
            std::memcpy(&flags, v.data() + 8 + 96 * r + 48, 4);
            setfield32(v, r, 40, c.barwidth);
            setfield32(v, r, 44, c.pos);
            setfield32(v, r, 48, flags | SN_HASMIN | SN_HASMAX);
            setfield32(v, r, 60, c.minsize);
            setfield32(v, r, 64, c.maxsize);
            setfield32(v, r, 68, c.pos);
        }
        Host t;
        ASSERT_TRUE(split_restore(t.h, v.data(), v.size()));
        EXPECT_EQ(split_countnodes(t.h), 7);
        split_walk(t.h->root, checkbounds, nullptr);
    }
}

struct PullCase {
    const char* name;
    uint32_t flags;
    int32_t at, width;
    int32_t restored;
};

TEST(SplitLayout, RestoredBarOutsideIsPulledIn) {
    const PullCase cases[] = {
        {"vertical past the width", SN_VERT, 300, 3, 199},
        {"vertical past the width, width 6", SN_VERT, 300, 6, 197},
        {"vertical negative", SN_VERT, -40, 3, 1},
        {"vertical inside stays", SN_VERT, 150, 3, 150},
        {"horizontal past the height", 0, 180, 3, 99},
        {"horizontal negative", 0, -5, 4, 2},
    };
    for (const PullCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> v;
        {
            Host t;
            SplitNode* n = t.split(c.flags ? 100 : 7, c.flags ? 7 : 50, c.flags, pane(1), pane(2), c.width);
            n->pos = c.at;
            Blob b;
            b.len = split_save(t.h, &b.at);
            v = b.bytes();
            splitops.release(b.at);
        }
        Host t;
        t.fake.client = {0, 0, 200, 100};
        ASSERT_TRUE(split_restore(t.h, v.data(), v.size()));
        EXPECT_EQ(t.h->root->pos, c.restored);
    }
}

TEST(SplitLayout, PanesWithoutWindowDisappear) {
    std::vector<uint8_t> v = savedchain();
    // pane 2 saved without identity: it takes what the host names for it
    setfield64(v, 1, 24, 0);
    {
        Host t;
        t.fake.unnamed = pane(7);
        EXPECT_TRUE(split_restore(t.h, v.data(), v.size()));
        EXPECT_EQ(t.at(pane(7)), "102 0 199 200");
    }
    {
        Host t;
        t.fake.knownidentities = false;
        EXPECT_TRUE(split_restore(t.h, v.data(), v.size()));
        EXPECT_EQ(split_countnodes(t.h), 1);
        EXPECT_EQ(t.fake.bars.size(), 0u);
    }
}

}  // namespace
