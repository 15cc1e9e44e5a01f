// The workspace of a benchmark program: made once, on first use, with the
// processor's features read and the system variables of a clear workspace.
// Every benchmark shares it, since the arrays some of them keep for the whole
// run stay on its protected chain: none may obtain or clear a workspace of
// its own.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "exec/options.h"
#include "memory/memory.h"
#include "memory/wsinit.h"
#include "numeric/cpufeat.h"
#include "scalar/dispatch.h"
#include "state/symtab.h"
#include "sysfns/quadvar.h"

// The one size, reserved at once and committed as it fills: the most any
// benchmark asks for.
constexpr uint64_t BENCHWS = uint64_t(2) << 30;

// maxws: the most this benchmark's arrays need.
inline void benchworkspace(uint64_t maxws) {
    if (maxws > BENCHWS) {
        std::fprintf(stderr, "a benchmark asks for a workspace larger than %llu bytes\n",
                     static_cast<unsigned long long>(BENCHWS));
        std::abort();
    }
    static bool done = false;
    if (done) return;
    done = true;
    cpufeat_init();
    MAXWS = BENCHWS;
    wsobtain();
    sysvarinit();
    wsfresh();
}

// The workspace (2 GiB) with the kernels of the scalar functions installed.
inline void scalarworkspace() {
    static bool done = false;
    if (done) return;
    done = true;
    benchworkspace(uint64_t(2) << 30);
    scalar_tablesinit();
}

// A pocket kept for the whole run in a protected local of its own, so that
// compaction moves the record with it.
inline ProtectedLocal* keep(W* p) {
    auto* rec = new ProtectedLocal{};
    protpush(rec, A(p));
    return rec;
}

// The lines as a kept nested vector of 4-byte character vectors.
inline ProtectedLocal* keeplines(const std::vector<std::u32string>& lines) {
    W* v = getarray(ET_NESTED, 1, lines.size());
    std::memset(pdata(v), 0, lines.size() * sizeof(W));
    ProtectedLocal* kept = keep(v);
    for (size_t i = 0; i < lines.size(); i++) {
        W* t = getarray(ET_WCHAR32, 1, lines[i].size());
        std::memcpy(pdata(t), lines[i].data(), lines[i].size() * 4);
        static_cast<W*>(pdata(P(kept->pocket)))[i] = A(t);
    }
    return kept;
}

// One more reference to the kept pocket, for an argument register.
inline W argref(const ProtectedLocal* rec) {
    pcount(P(rec->pocket))++;
    return rec->pocket;
}

// fn on the kept left and right arguments in their registers, once an
// iteration, the result released after each call.
template <class State>
void callkept(State& state, void (*fn)(), const ProtectedLocal* left, const ProtectedLocal* right) {
    for (auto _ : state) {
        reg(REG_LEFT).pocket = argref(left);
        reg(REG_RIGHT).pocket = argref(right);
        fn();
        slotrelease(&reg(REG_LEFT).pocket);
        slotrelease(&reg(REG_RIGHT).pocket);
        slotrelease(&reg(REG_RESULT).pocket);
    }
}

// A variable of that name holding v (its reference moves in); its node is
// held in rec, which the collector relocates when the heap compacts.
inline void variable(ProtectedLocal* rec, const char16_t* name, W* v) {
    std::u16string s(name);
    ProtectedLocal value;
    protpush(&value, A(v));
    W* node = find_symbol(s.data(), s.size(), ET_WCHAR16, sym_insert, nullptr);
    pcount(node)++;
    symset(node, value.pocket, NC_VAR);
    value.pocket = 0;
    protdrop(&value);
    protpush(rec, A(node));
}
