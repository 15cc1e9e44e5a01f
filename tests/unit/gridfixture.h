// A Grid F.G on Form F, both made without windows, with its slots set
// from APL expressions and its text measured and client area sized by
// stand-ins the test chooses; the heap moves at every allocation.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "exec/options.h"
#include "grid/gridmodel.h"
#include "grid/gridvalues.h"
#include "guifixture.h"
#include "guiobj/coords.h"
#include "state/stack.h"
#include "state/symtab.h"

// A rectangle handed to a visitor appended to the string at data as
// "left top right bottom", rectangles separated by ", ".
inline void appendrect(const PixRect& r, void* data) {
    auto& t = *static_cast<std::string*>(data);
    if (!t.empty()) t += ", ";
    t += std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
         std::to_string(r.bottom);
}

class GridFixture : public GuiStandinFixture {
protected:
    void SetUp() override {
        GuiStandinFixture::SetUp();
        scale = coordscale;
        coordscale.mode = 0;
        guisvc.textextent = nullptr;
        guisvc.clientsize = nullptr;
        plainclasses({u"Form", u"Grid"});
        run(U"'F.G'⎕WC'Grid'");
        g = objectnamed("F.G");
        ASSERT_GT(g, 1);
        run(U"Z←0");
        // the heap moves at every allocation: an address held across one shows
        dflags = DFLAGS;
        DFLAGS |= DF_STRESS;
    }
    void TearDown() override {
        DFLAGS = dflags;
        coordscale = scale;
        GuiStandinFixture::TearDown();
    }
    // The value of an APL expression, held by variable V until the next one.
    static W* value(const std::u32string& expr) {
        EXPECT_EQ(runquiet((U"V←" + expr).c_str()), 0u) << std::string(expr.begin(), expr.end());
        char16_t v = u'V';
        W* node = find_symbol(&v, 1, ET_WCHAR16, nullptr, nullptr);
        return node && isref(node[SYM_VALUE]) ? P(node[SYM_VALUE]) : nullptr;
    }
    // Whether an array matches an expression's value (Z holds it, before
    // anything runs that could move it).
    static bool holds(W* held, const std::u32string& expr) {
        if (!held) return false;
        char16_t z = u'Z';
        W* node = find_symbol(&z, 1, ET_WCHAR16, nullptr, nullptr);
        _relpref(&node[SYM_VALUE]);
        node[SYM_VALUE] = si_ref(A(held));
        return truth(U"Z≡" + expr);
    }
    // The records in the grid's undo list.
    int undocount() {
        int k = 0;
        W* s = grid_state(g);
        for (W u = s ? s[GST_UNDO] : 0; isref(u); u = P(u)[UR_NEXT]) k++;
        return k;
    }
    // Slot w of the grid takes the value of an expression.
    void setslot(int w, const std::u32string& expr) { grid_setslot(g, w, si_ref(A(value(expr)))); }
    // Text is w pixels wide and h high in every font; the client area is cw by ch.
    static void measures(int32_t h, int32_t cw, int32_t ch) {
        textheight = h;
        clientw = cw;
        clienth = ch;
        guisvc.textextent = [](int32_t, int32_t, const char16_t*, int32_t* th, int32_t* tw) {
            *th = textheight;
            *tw = 8;
            return true;
        };
        guisvc.clientsize = [](int32_t, int32_t* w, int32_t* h) {
            *w = clientw;
            *h = clienth;
            return true;
        };
    }
    static inline int32_t textheight, clientw, clienth;
    int32_t g = 0;
    CoordScale scale{};
    uint32_t dflags = 0;
};
