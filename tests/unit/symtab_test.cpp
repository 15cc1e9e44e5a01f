// Symbol trees: lookup and insertion, order, threading and counts, the
// rebuilding into a balanced shape, links, release of nodes and trees.
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/wsinit.h"
#include "state/space.h"
#include "state/symtab.h"
#include "sifixture.h"
#include "wsfixture.h"

namespace {

using SymTab = FreshWs;

// Names are handles (enter, look, setvar): under relocation stress a node moves
// at every allocation, so tests look nodes up again by name instead of keeping
// their addresses.

// Every name in order, through the iteration helpers.
std::vector<std::u16string> names() {
    std::vector<std::u16string> r;
    for (W* x = symnext(nullptr); x; x = symnext(x)) r.push_back(nameof(x));
    return r;
}

int depth(W* x) {
    if (!x) return 0;
    int l = x[SYM_LEFT] ? depth(P(x[SYM_LEFT])) : 0;
    int r = symthreaded(x) ? 0 : depth(P(x[SYM_RIGHT]));
    return 1 + (l > r ? l : r);
}
int treedepth() { W* h = curtree(); return h[SYM_LEFT] ? depth(P(h[SYM_LEFT])) : 0; }

// The threading rules: a thread exactly where there is no right child, each
// thread to the in-order successor (the header after the last), names in
// strictly ascending order, and the header with no right link.
void checkthreads(W* h) {
    ASSERT_EQ(h[SYM_RIGHT], 0);
    W* prev = nullptr;
    for (W* x = symnext_in(h, nullptr); x; x = symnext_in(h, x)) {
        W* s = symnext_in(h, x);
        if (symthreaded(x)) {
            EXPECT_EQ(x[SYM_RIGHT], A(s ? s : h)) << std::string(nameof(x).begin(), nameof(x).end());
        } else {
            ASSERT_NE(x[SYM_RIGHT], 0);
        }
        if (prev) {
            EXPECT_LT(sym_textcmp(symname(prev), symnamelen(prev), ET_WCHAR16, symname(x)), 0);
        }
        prev = x;
    }
}

uint32_t heapcount(uint32_t tag) {
    uint32_t n = 0;
    for (W* b = heapstart; *b; b += pwords(b))
        if (*b < 0 && pkind(b) == PK_FRAME && ptag(b) == tag) n++;
    return n;
}

TEST_F(SymTab, InsertThenFindTheSameNode) {
    EXPECT_EQ(look(u"ALPHA"), nullptr);
    W* a = enter(u"ALPHA");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(look(u"ALPHA"), a);
    EXPECT_EQ(nameof(a), u"ALPHA");
    uint32_t k = kindword(a);
    EXPECT_EQ(k & KW_KIND, PK_SYMBOL);
    EXPECT_TRUE(k & SYMK_WIDE);
    EXPECT_TRUE(k & SYMK_OWNED);
    EXPECT_EQ(symclass(a), NC_UNDEF);
    EXPECT_EQ(a[SYM_VALUE], 0);
    EXPECT_EQ(a[SYM_OWNER], rootns()[NS_SELF]);
    EXPECT_EQ(pwords(a), symwords(5));
    EXPECT_EQ(pcount(a), 1u);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(SymTab, NodeSizeLeavesRoomForTheEndUnit) {
    for (UW len : {1, 2, 3, 4, 5, 8, 11, 12}) {
        std::u16string s(len, u'Q');
        W* n = enter(s);
        EXPECT_EQ(pwords(n), W(8 + 2 * len / 8));
        EXPECT_EQ(symname(n)[len], 0);
        EXPECT_EQ(symnamelen(n), len);
    }
}

TEST_F(SymTab, PrefixIsSmallerAndInsertedToTheLeft) {
    enter(u"ABC");
    EXPECT_EQ(look(u"AB"), nullptr);
    W* ab = enter(u"AB");
    W* abc = look(u"ABC");
    EXPECT_NE(ab, abc);
    EXPECT_EQ(abc[SYM_LEFT], A(ab));
    EXPECT_EQ(ab[SYM_RIGHT], A(abc));   // a thread to its successor
    EXPECT_TRUE(symthreaded(ab));
    EXPECT_EQ(pcount(abc), 2u);         // child link and the thread
    EXPECT_EQ(names(), (std::vector<std::u16string>{u"#", u"AB", u"ABC"}));
}

TEST_F(SymTab, TextsOfEveryWidthFindTheSameName) {
    W* n = enter(u"Ab\u00E9z");
    const char t8[] = "Ab\xE9z";
    const uint32_t t32[] = {'A', 'b', 0xE9, 'z'};
    EXPECT_EQ(find_symbol(t8, 4, ET_WCHAR8, nullptr, nullptr), n);
    EXPECT_EQ(find_symbol(t8, 4, ET_CHAR8, nullptr, nullptr), n);
    EXPECT_EQ(find_symbol(t32, 4, ET_WCHAR32, nullptr, nullptr), n);
}

TEST_F(SymTab, CharacterArraysAreLookedUpByTheirCharacters) {
    W* n = enter(u"Delta");
    ProtectedLocal rec;
    protpush(&rec, A(mkcstr8("Delta")));
    EXPECT_EQ(find_symbol_arr(nullptr, P(rec.pocket)), look(u"Delta"));
    protdrop(&rec);
    protpush(&rec, A(mkint(5)));
    EXPECT_EQ(find_symbol_arr(sym_insert, P(rec.pocket)), nullptr);   // not characters
    protdrop(&rec);
    (void)n;
}

TEST_F(SymTab, NameInAnArrayIsInsertedFromItsMovedPocket) {
    // the insertion allocates; the text lies in the heap and must be re-read
    ProtectedLocal rec;
    protpush(&rec, A(mkcstr8("Moving")));
    W* n = find_symbol_arr(sym_insert, P(rec.pocket));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(nameof(n), u"Moving");
    protdrop(&rec);
    EXPECT_EQ(nameof(look(u"Moving")), u"Moving");
}

TEST_F(SymTab, CharacterAboveTheBasicPlaneIsDomainErrorAndInsertsNothing) {
    const uint32_t t[] = {'A', 0x1F600};
    EXPECT_EQ(apl_catch([&] { find_symbol(t, 2, ET_WCHAR32, sym_insert, nullptr); }), ERR_DOMAIN);
    EXPECT_EQ(sym_count(nullptr), 1u);   // "#" alone
}

TEST_F(SymTab, OverlongNameIsLimitError) {
    W* h = curtree();
    EXPECT_EQ(apl_catch([&] { sym_insert(h, -1, nullptr, u"", UW(1) << 31, ET_WCHAR16); }), ERR_LIMIT);
    EXPECT_EQ(lasterr.msgno, 70);
}

TEST_F(SymTab, ManyInsertsStayInOrderThreadedAndShallow) {
    std::vector<std::u16string> all;
    for (int i = 0; i < 600; i++) all.push_back(u"N" + std::u16string(1, char16_t(u'a' + i % 26)) +
                                                 std::u16string(1, char16_t(u'A' + i / 26)));
    std::mt19937 rng(7);
    std::shuffle(all.begin(), all.end(), rng);
    for (auto& s : all) setvar(s, 3);
    all.push_back(u"#");
    std::sort(all.begin(), all.end());
    EXPECT_EQ(names(), all);
    EXPECT_EQ(sym_count(nullptr), all.size());
    checkthreads(curtree());
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(SymTab, SortedInsertsAreRebuiltToLogarithmicDepth) {
    // names arriving in order make a chain until a search runs 64 steps
    for (int i = 0; i < 500; i++) {
        char16_t s[8] = {u'K', char16_t(u'A' + i / 26 / 26), char16_t(u'A' + i / 26 % 26), char16_t(u'A' + i % 26)};
        setvar(std::u16string(s, 4), i);
        ASSERT_LE(treedepth(), 66);
    }
    checkthreads(curtree());
    sym_rebalance(curtree());
    EXPECT_LE(treedepth(), 10);   // 501 names
    checkthreads(curtree());
    EXPECT_EQ(sym_count(nullptr), 501u);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(SymTab, LongSearchRebalancesAndTheNextSearchIsShort) {
    ProtectedLocal keep;
    protpush(&keep, A(nsnew()));
    nspush();
    nssetcur(P(keep.pocket));
    // a chain of 100 names, each right of the one before, built without searching
    W* last = curtree();
    for (int i = 0; i < 100; i++) {
        char16_t s[3] = {u'C', char16_t(u'A' + i / 10), char16_t(u'A' + i % 10)};
        last = sym_insert(last, i ? 1 : -1, nullptr, s, 3, ET_WCHAR16);
        symset(last, A(mkint(1)), NC_VAR);   // a cached scalar: nothing allocated
    }
    EXPECT_EQ(treedepth(), 100);
    checkthreads(curtree());
    EXPECT_NE(look(u"CJJ"), nullptr);   // 100 steps: rebuilt on the way
    EXPECT_LE(treedepth(), 8);
    EXPECT_EQ(sym_count(nullptr), 100u);
    checkthreads(curtree());
    nspop();
    protdrop(&keep);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(SymTab, RebalanceRemovesUnusedNamesButKeepsReferencedOnes) {
    for (auto s : {u"P1", u"P2", u"P3", u"P4", u"P5"}) enter(s);
    setvar(u"P2", 9);
    // a function's symbol vector would hold P4 from outside
    ProtectedLocal rec;
    W* p4 = look(u"P4");
    pcount(p4)++;
    protpush(&rec, A(p4));
    sym_rebalance(curtree());
    EXPECT_EQ(names(), (std::vector<std::u16string>{u"#", u"P2", u"P4"}));
    checkthreads(curtree());
    EXPECT_EQ(wscheckguarded(), 0);
    // when the outside reference goes, the undefined name goes with it
    protdrop(&rec);
    EXPECT_EQ(names(), (std::vector<std::u16string>{u"#", u"P2"}));
    checkthreads(curtree());
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(SymTab, RemovalsInAnyShapeKeepTheTreeSound) {
    // release nodes one by one from a balanced tree: every unlinking case
    std::vector<std::u16string> all;
    for (int i = 0; i < 64; i++) all.push_back(u"R" + std::u16string(1, char16_t(u'0' + i / 10)) +
                                                std::u16string(1, char16_t(u'0' + i % 10)));
    // enter the names in a scattered order, each held from outside at once (an
    // undefined name nobody holds may be tidied away by the next long search)
    std::vector<size_t> order(all.size());
    for (size_t i = 0; i < order.size(); i++) order[i] = i;
    std::mt19937 rng(11);
    std::shuffle(order.begin(), order.end(), rng);
    std::vector<ProtectedLocal> recs(all.size());
    for (size_t k = 0; k < order.size(); k++) {
        W* n = enter(all[order[k]]);
        pcount(n)++;
        protpush(&recs[k], A(n));
    }
    sym_rebalance(curtree());
    // the holders go newest first, which removes leaves, inner nodes and the
    // root in turn
    std::vector<std::u16string> left = all;
    for (size_t k = order.size(); k-- > 0;) {
        protdrop(&recs[k]);
        left.erase(std::find(left.begin(), left.end(), all[order[k]]));
        std::vector<std::u16string> want = left;
        want.insert(want.begin(), u"#");
        ASSERT_EQ(names(), want);
        checkthreads(curtree());
        ASSERT_EQ(wscheckguarded(), 0);
    }
}

TEST_F(SymTab, LinkResolvesToItsTargetAndLastsymKeepsTheLink) {
    setvar(u"TARGET", 4);
    enter(u"LINK");
    W* t = look(u"TARGET");
    pcount(t)++;
    symset(look(u"LINK"), A(t), NC_LINK);
    W* link = nullptr;
    W* found = find_symbol(u"LINK", 4, ET_WCHAR16, nullptr, nullptr);
    link = lastsym;
    EXPECT_EQ(found, look(u"TARGET"));
    EXPECT_EQ(nameof(link), u"LINK");
}

TEST_F(SymTab, LinkRecordResolvesThroughItsWordSix) {
    setvar(u"TARGET", 4);
    enter(u"LINK");
    W* r = getspace(LINKWORDS);
    pcount(r) = 1;
    kindword(r) = TAG_NSLINK;
    std::memset(r + 3, 0, 4 * sizeof(W));
    r[4] = 2;
    W* t = look(u"TARGET");
    pcount(t)++;
    r[6] = A(t);
    symset(look(u"LINK"), A(r), NC_LINK);
    EXPECT_EQ(look(u"LINK"), look(u"TARGET"));
}

TEST_F(SymTab, LookupInAnotherTreeFiltersOnTheBridgeBit) {
    setvar(u"SHOWN", 1);
    setvar(u"HIDDEN", 2);
    kindword(look(u"SHOWN")) |= SYMK_NET;
    W* h = curtree();
    EXPECT_EQ(find_symbol_in(h, u"SHOWN", 5, ET_WCHAR16, 0), look(u"SHOWN"));
    EXPECT_EQ(find_symbol_in(h, u"HIDDEN", 6, ET_WCHAR16, 0), nullptr);
    EXPECT_EQ(find_symbol_in(h, u"HIDDEN", 6, ET_WCHAR16, 1), look(u"HIDDEN"));
    EXPECT_EQ(curtree(), h);
}

TEST_F(SymTab, EnterTranslatesNarrowNamesAndSetsTheTravellingBits) {
    char16_t table[256];
    for (int i = 0; i < 256; i++) table[i] = char16_t(i);
    table['a'] = u'\u2206';   // ∆
    W* n = sym_enter(0, "xa", nullptr, 1, 0, 1, table);
    EXPECT_EQ(nameof(n), u"x\u2206");
    EXPECT_TRUE(kindword(n) & SYMK_NET);
    EXPECT_FALSE(kindword(n) & SYMK_ATTR28);
    W* w = sym_enter(1, u"wide", nullptr, 0, 1, 1, nullptr);
    EXPECT_EQ(nameof(w), u"wide");
    EXPECT_TRUE(kindword(w) & SYMK_ATTR28);
    // a long narrow name goes through a pocket of its own
    std::string longname(400, 'z');
    W* l = sym_enter(0, longname.c_str(), nullptr, 0, 0, 0, nullptr);
    EXPECT_EQ(symnamelen(l), 400u);
    EXPECT_EQ(look(std::u16string(400, u'z')), l);
}

TEST_F(SymTab, FindTextTrimsBlanksAndKnowsSystemNames) {
    setvar(u"VAR", 1);
    EXPECT_EQ(sym_findtext(u"  VAR ", 6), look(u"VAR"));
    EXPECT_EQ(sym_findtext(u"NOPE", 4), nullptr);
    EXPECT_EQ(sym_count(nullptr), 2u);   // a pure lookup inserts nothing
    W* io = sym_findtext(u" \u2395IO", 4);
    ASSERT_NE(io, nullptr);
    EXPECT_EQ(symclass(io), NC_SYS);
    EXPECT_EQ(symsysnum(io), 2u);
    EXPECT_EQ(sym_findtext(u"\u2395NOSUCH", 7), nullptr);
}

TEST_F(SymTab, SystemVariableValuesLiveInTheVector) {
    W* io = sym_findtext(u"\u2395IO", 3);
    W* v = P(stateentry(SE_SYSVARS));
    EXPECT_EQ(symvalslot(io), static_cast<W*>(pdata(v)) + SV_IO);
}

TEST_F(SymTab, SortAllRestoresOrderAfterNamesChange) {
    for (auto s : {u"S1", u"S2", u"S3", u"S4", u"S5", u"S6"}) setvar(s, 1);
    // as after a conversion of the workspace: the names no longer match their places
    W* s2 = look(u"S2");
    W* s5 = look(u"S5");
    symname(s2)[1] = u'9';
    symname(s5)[1] = u'0';
    sym_sortall(&stateentry(SE_CURTREE));
    EXPECT_EQ(names(), (std::vector<std::u16string>{u"#", u"S0", u"S1", u"S3", u"S4", u"S6", u"S9"}));
    checkthreads(curtree());
    EXPECT_NE(look(u"S9"), nullptr);
    EXPECT_NE(look(u"S0"), nullptr);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(SymTab, ReleasingATreeFreesNodesAndDetachesReferencedOnes) {
    W* ns = nsnew();
    ProtectedLocal keep;
    protpush(&keep, A(ns));
    nspush();
    nssetcur(P(keep.pocket));
    setvar(u"V1", 300);
    setvar(u"V2", 301);
    enter(u"U");
    ProtectedLocal held;
    W* v2 = look(u"V2");
    pcount(v2)++;
    protpush(&held, A(v2));
    nspop();
    uint32_t before = heapcount(TAG_NAMESPACE);
    // held stays the head of the chain: take keep off underneath it
    W nsv = keep.pocket;
    keep.pocket = 0;
    held.next = keep.next;
    _relpref(&nsv);
    EXPECT_EQ(heapcount(TAG_NAMESPACE), before - 1);
    W* d = P(held.pocket);
    EXPECT_EQ(d[SYM_LEFT], 0);
    EXPECT_EQ(d[SYM_RIGHT], 0);
    EXPECT_EQ(d[SYM_VALUE], 0);
    EXPECT_EQ(symclass(d), NC_UNDEF);
    EXPECT_EQ(pcount(d), 1u);
    EXPECT_EQ(wscheckguarded(), 0);
    protdrop(&held);   // the detached node goes now
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(SymTab, NamesCacheGivesBackCoveredValues) {
    setvar(u"C1", 7);
    W* vec = getspace(4);
    pcount(vec) = 1;
    kindword(vec) = PK_REFVEC | (1u << 4);
    W* c1 = look(u"C1");
    pcount(c1)++;
    vec[3] = A(c1);
    rootarea[RW_WORKVEC] = A(vec);
    W* rec = getspace(4);
    c1 = look(u"C1");
    pcount(rec) = 1;
    kindword(rec) = PK_RESOURCE | (1u << 4);
    rec[3] = c1[SYM_VALUE];
    c1[SYM_VALUE] = A(rec);
    namescache_clear();
    c1 = look(u"C1");
    ASSERT_TRUE(isref(c1[SYM_VALUE]));
    EXPECT_EQ(pkind(P(c1[SYM_VALUE])), PK_SIMPLE);
    EXPECT_EQ(wscheckguarded(), 0);
    namescache_free();
    EXPECT_EQ(rootarea[RW_WORKVEC], 0);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(SymTab, NamesCacheTrimGivesBackItsUnusedTail) {
    setvar(u"T1", 1);
    W* vec = getspace(12);   // room for 9 entries, 2 in use
    pcount(vec) = 1;
    kindword(vec) = PK_REFVEC | (2u << 4);
    std::memset(vec + 3, 0, 9 * sizeof(W));
    W* t1 = look(u"T1");
    pcount(t1)++;
    vec[3] = A(t1);
    rootarea[RW_WORKVEC] = A(vec);
    namescache_trim();
    vec = P(rootarea[RW_WORKVEC]);
    EXPECT_EQ(pwords(vec), 5);
    EXPECT_GT(vec[5], 0);   // a free block follows
    EXPECT_EQ(wscheckguarded(), 0);
    namescache_free();
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(SymTab, ClassTextsAndDescriptions) {
    struct Row {
        uint32_t cls;
        const char16_t* text;
    };
    const Row rows[] = {{0, u"Undefined"}, {1, u"Label"}, {2, u"Variable"}, {3, u"Function"},
                        {4, u"Operator"},  {5, u""},      {7, u"Method"},   {8, u"Property"},
                        {13, u""},         {14, u""},     {15, u"Session"}};
    enter(u"X");
    for (const Row& r : rows) {
        W* x = look(u"X");
        symsetclass(x, r.cls);
        EXPECT_EQ(std::u16string(nameclass_text(x)), r.text) << r.cls;
    }
    symsetclass(look(u"X"), NC_UNDEF);
    W* vec = getarray(ET_INT16, 1, 3);
    std::memset(pdata(vec), 0, 8);
    static_cast<int16_t*>(pdata(vec))[0] = 1000;
    symset(look(u"X"), A(vec), NC_VAR);
    char16_t buf[64] = u"X: ";
    sym_describe(look(u"X"), buf, 64, 0);
    EXPECT_EQ(std::u16string(buf), u"X: Vector: 3 int");
    setvar(u"Y", 5);
    char16_t b2[64] = {0};
    sym_describe(look(u"Y"), b2, 64, 0);
    EXPECT_EQ(std::u16string(b2), u"Scalar: int");
    char16_t small[6] = u"ab";
    sym_describe(look(u"X"), small, 6, 0);
    EXPECT_EQ(std::u16string(small), u"abVec");
}

}  // namespace

// ---- header texts of defined functions ----------------------------------------------------------

#include "scanfixture.h"

namespace {

class FnText : public ScanWs {
protected:
    // Give name a defined function whose only line is the scanned text; the
    // function record and its code pocket are laid out as the fixer leaves them.
    static void define(const std::u16string& name, const std::u32string& header, uint32_t flags = 0,
                       bool indent = false) {
        ASSERT_EQ(scanline(header), 0);
        UW ntok = linetokencount(line());
        UW head = CODE_LINETABLE + 4 + (indent ? 1 : 0);
        UW bytes = head + ntok;
        W* code = getspace(W((bytes + 7) / 8));
        pcount(code) = 1;
        kindword(code) = PK_DATA | 1u << 4 | (indent ? CODEK_INDENT : 0) | 3u << 17;
        auto* cb = reinterpret_cast<uint8_t*>(code);
        std::memset(cb + CODE_LINETABLE, 0, bytes - CODE_LINETABLE);
        if (indent) cb[head - 1] = 3;
        std::memcpy(cb + head, linetokens(line()), ntok);
        UW last = bytes - 1;
        cb[CODE_LINETABLE + 2] = uint8_t(last);
        cb[CODE_LINETABLE + 3] = uint8_t(last >> 8);
        ProtectedLocal keep;
        protpush(&keep, A(code));
        W* fn = getspace(12);
        pcount(fn) = 1;
        kindword(fn) = PK_FUNCTION | flags | 4u << 28;
        for (int k = 3; k < 12; k++) fn[k] = 0;
        fn[FN_CODE] = keep.pocket;
        keep.pocket = 0;
        protdrop(&keep);
        fn[FN_SYMVEC] = symvecslot();
        pcount(P(symvecslot()))++;
        ProtectedLocal f;
        protpush(&f, A(fn));
        W* node = find_symbol(name.data(), name.size(), ET_WCHAR16, sym_insert, nullptr);
        symset(node, f.pocket, NC_FN);
        f.pocket = 0;
        protdrop(&f);
    }
    static W* node(const std::u16string& name) {
        return find_symbol(name.data(), name.size(), ET_WCHAR16, nullptr, nullptr);
    }
    static std::u16string headtext(const std::u16string& name, UW size = 128) {
        char16_t buf[128];
        UW n = fn_headtext(node(name), buf, size);
        EXPECT_EQ(n, std::char_traits<char16_t>::length(buf));
        return buf;
    }
};

TEST_F(FnText, HeaderIsCutAtLocalsAndComment) {
    struct Row {
        std::u32string line;
        std::u16string text;
    };
    const Row rows[] = {
        {U"R←A FOO B;X;Y", u"R←A FOO B"},
        {U"R←FOO B  ⍝ what it does", u"R←FOO B"},
        {U"FOO;X⍝ note", u"FOO"},
        {U"(A B)←FOO", u"(A B)←FOO"},
    };
    for (const Row& r : rows) {
        define(u"FOO", r.line);
        EXPECT_EQ(headtext(u"FOO"), r.text);
    }
}

TEST_F(FnText, StoredIndentationIsNotPartOfTheHeader) {
    define(u"FOO", U"R←FOO B;T", 0, true);
    EXPECT_EQ(headtext(u"FOO"), u"R←FOO B");
}

TEST_F(FnText, LockedFunctionShowsNoText) {
    define(u"FOO", U"R←FOO B;SECRET", FNK_LOCKED);
    EXPECT_EQ(headtext(u"FOO"), u"Locked");
}

TEST_F(FnText, SmallBufferKeepsTheStartAndStaysEnded) {
    define(u"FOO", U"RESULT←LEFT FOO RIGHT");
    EXPECT_EQ(headtext(u"FOO", 7), u"RESULT");
    EXPECT_EQ(headtext(u"FOO", 1), u"");
}

TEST_F(FnText, AnythingButAFunctionGivesEmptyText) {
    W* x = find_symbol(u"X", 1, ET_WCHAR16, sym_insert, nullptr);
    symset(x, A(mkint(1000)), NC_VAR);
    EXPECT_EQ(headtext(u"X"), u"");
}

TEST_F(FnText, DescriptionOfAFunctionAppendsItsHeader) {
    define(u"FOO", U"R←FOO B;T");
    char16_t buf[64] = u"FOO: ";
    EXPECT_EQ(sym_describe(node(u"FOO"), buf, 64, 0), 12u);
    EXPECT_EQ(std::u16string(buf), u"FOO: R←FOO B");
    char16_t small[9] = u"FOO: ";
    sym_describe(node(u"FOO"), small, 9, 0);
    EXPECT_EQ(std::u16string(small), u"FOO: R←F");
    char16_t full[6] = u"FOO: ";
    sym_describe(node(u"FOO"), full, 6, 0);
    EXPECT_EQ(std::u16string(full), u"FOO: ");
}

}  // namespace
