// The Workspace Explorer's refresh of a namespace of 10,000 variables after
// one change (a variable made or erased in turn) against the rebuild that
// deletes the items and makes them again: the tree's expanded "[Vars]"
// group synchronised against filled anew, and the member list merged
// against listed from nothing.
#include <string>
#include <utility>
#include <vector>

#include "classes/oo_core.h"
#include "runapl.h"
#include "state/space.h"
#include "state/symtab.h"
#include "tools/explorer.h"
#include "tools/wstree.h"

namespace {

constexpr int MEMBERS = 10000;

// #.expbench holding v1 ... v10000; the name that the change makes and erases.
void benchspace() {
    aplworkspace();
    static bool made = false;
    if (made) return;
    made = true;
    if (runsession(U"'expbench'⎕NS⍬")) std::abort();
    nspush();
    nssetcur(oons(symget(find_symbol(u"expbench", 8, ET_WCHAR16, nullptr, nullptr))));
    for (int i = 1; i <= MEMBERS; i++) {
        std::u16string n = u"v";
        for (char c : std::to_string(i)) n += char16_t(c);
        symset(find_symbol(n.data(), n.size(), ET_WCHAR16, sym_insert, nullptr), A(mkint(i)), NC_VAR);
    }
    nspop();
}

// Make or erase #.expbench.v5000x in turn.
void onechange() {
    static bool there = false;
    there = !there;
    if (runsession(there ? U"expbench.v5000x←1" : U"expbench.⎕EX 'v5000x'")) std::abort();
}

struct Tree {
    WsTree t{};
    MemTree* store = memtree_new();
    TItem vars = 0;
    Tree() {
        t.store = &MEMTREESTORE;
        t.storedata = store;
        wstree_addclass(&t, &WSITEMCLASS, nullptr, nullptr);
        vars = wstree_gotopath(&t, u"#.expbench");
        vars = wstree_findtext(&t, vars, u"[Vars]");
        t.store->expand(&t, vars);
    }
    ~Tree() {
        wstree_free(&t);
        memtree_free(store);
    }
};

void BM_ExplorerTreeRefresh(benchmark::State& state) {
    benchspace();
    Tree tree;
    for (auto _ : state) {
        onechange();
        explorer_refreshsel(&tree.t, nullptr);
    }
}
BENCHMARK(BM_ExplorerTreeRefresh)->Unit(benchmark::kMillisecond);

void BM_ExplorerTreeRebuild(benchmark::State& state) {
    benchspace();
    Tree tree;
    for (auto _ : state) {
        onechange();
        wstree_populate(&tree.t, tree.vars, false);
    }
}
BENCHMARK(BM_ExplorerTreeRebuild)->Unit(benchmark::kMillisecond);

using Rows = std::vector<std::pair<std::u16string, int32_t>>;
const ListStore ROWS = {
    [](void* l) { return static_cast<Rows*>(l)->size(); },
    [](void* l, size_t i, char16_t* b, size_t cap) {
        const std::u16string& s = (*static_cast<Rows*>(l))[i].first;
        const size_t n = s.size() < cap ? s.size() : cap - 1;
        s.copy(b, n);
        b[n] = 0;
        return n;
    },
    [](void* l, size_t i) { return (*static_cast<Rows*>(l))[i].second; },
    [](void* l, size_t i, int32_t image) { (*static_cast<Rows*>(l))[i].second = image; },
    [](void* l, size_t i, const char16_t* t, int32_t image) {
        auto* r = static_cast<Rows*>(l);
        r->insert(r->begin() + long(i), {t, image});
    },
    [](void* l, size_t i) {
        auto* r = static_cast<Rows*>(l);
        r->erase(r->begin() + long(i));
    },
};

void listbench(benchmark::State& state, bool rebuild) {
    benchspace();
    Rows rows;
    bool changed;
    wsview_merge(&ROWS, &rows, u"#.expbench", NCM_MEMBERS, false, &changed);
    for (auto _ : state) {
        onechange();
        // a rebuild deletes the rows one by one as a list view's owner would
        if (rebuild)
            while (!rows.empty()) ROWS.remove(&rows, rows.size() - 1);
        wsview_merge(&ROWS, &rows, u"#.expbench", NCM_MEMBERS, false, &changed);
    }
}

void BM_ExplorerListMerge(benchmark::State& state) { listbench(state, false); }
void BM_ExplorerListRebuild(benchmark::State& state) { listbench(state, true); }
BENCHMARK(BM_ExplorerListMerge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExplorerListRebuild)->Unit(benchmark::kMillisecond);

}  // namespace
