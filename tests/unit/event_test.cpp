// Interpreter events and the file-extension lists.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "session/trans.h"

#include "apltest.h"
#include "appshell/w3task.h"
#include "memory/collect.h"
#include "state/event.h"
#include "state/services.h"
#include "wsfixture.h"

namespace {

// ---- event chain -------------------------------------------------------------------

std::vector<int> heard;   // slot * 100 + code, in calling order

template <int S>
int listener(int code) {
    heard.push_back(S * 100 + code);
    return 0;
}

const int slots[] = {ES_INTERP, ES_THREADS, ES_EXTWS, ES_OTHER, ES_COUNT - 1};

class Events : public WsFixture {
protected:
    void SetUp() override {
        WsFixture::SetUp();
        for (int s = 0; s < ES_COUNT; ++s) event_sethandler(s, nullptr);
        heard.clear();
    }
    void TearDown() override {
        for (int s = 0; s < ES_COUNT; ++s) event_sethandler(s, nullptr);
        event_sethandler(ES_BUILDID, buildid_hook);
        transhook();   // the translation tables' handler, as start-up leaves it
        aplstarted = false;
        error_callback = nullptr;
        WsFixture::TearDown();
    }
    static void listenall() {
        event_sethandler(ES_INTERP, listener<ES_INTERP>);
        event_sethandler(ES_THREADS, listener<ES_THREADS>);
        event_sethandler(ES_EXTWS, listener<ES_EXTWS>);
        event_sethandler(ES_OTHER, listener<ES_OTHER>);
        event_sethandler(ES_COUNT - 1, listener<ES_COUNT - 1>);
    }
    template <class F>
    static int started(F f) {
        aplstarted = true;
        int r = fast_setjmp(toplevel_jmp);
        if (r == 0) f();
        aplstarted = false;
        return r;
    }
};

TEST_F(Events, MostCodesRunTheChainForwards) {
    listenall();
    for (int code : {EV_START, EV_ERROR, EV_FRESHWS, EV_LOAD1, EV_CLEAR, EV_TOPLEVEL, EV_LEAVE}) {
        heard.clear();
        event_signal(code);
        std::vector<int> want;
        for (int s : slots) want.push_back(s * 100 + code);
        EXPECT_EQ(heard, want) << code;
    }
}

// Subsystems without a fixed slot each get one of their own after
// ES_OTHER, which keeps its fixed holder; asking again keeps the slot.
TEST_F(Events, AddedHandlersTakeFreeSlotsOfTheirOwn) {
    event_sethandler(ES_OTHER, listener<ES_OTHER>);
    int a = event_addhandler(listener<1>);
    int b = event_addhandler(listener<2>);
    EXPECT_EQ(a, ES_OTHER + 1);
    EXPECT_EQ(b, ES_OTHER + 2);
    EXPECT_EQ(event_addhandler(listener<1>), a);
    event_signal(EV_CLEAR);
    EXPECT_EQ(heard, (std::vector<int>{ES_OTHER * 100 + EV_CLEAR, 100 + EV_CLEAR, 200 + EV_CLEAR}));
}

TEST_F(Events, ExitAndHookClearingRunTheChainBackwards) {
    listenall();
    for (int code : {EV_EXIT, EV_RESETHOOKS}) {
        heard.clear();
        event_signal(code);
        std::vector<int> want;
        for (int i = int(std::size(slots)) - 1; i >= 0; --i) want.push_back(slots[i] * 100 + code);
        EXPECT_EQ(heard, want) << code;
    }
}

TEST_F(Events, FailingHandlerDoesNotStopTheOthersAndItsErrorFollows) {
    listenall();
    event_sethandler(ES_THREADS, [](int code) -> int {
        heard.push_back(-1);
        if (code == EV_CLEAR) APLERR(ERR_DOMAIN);
        return 0;
    });
    event_sethandler(ES_OTHER, [](int code) -> int {
        heard.push_back(-2);
        if (code == EV_CLEAR) APLERR(ERR_LENGTH);
        return 0;
    });
    rootarea[RW_EN] = 0;
    EXPECT_EQ(started([] { event_signal(EV_CLEAR); }), TOPLEVEL_ERROR);
    const std::vector<int> want = {ES_INTERP * 100 + EV_CLEAR, -1, ES_EXTWS * 100 + EV_CLEAR, -2,
                                   (ES_COUNT - 1) * 100 + EV_CLEAR};
    EXPECT_EQ(heard, want);
    EXPECT_EQ(lasterr.en, uint32_t(ERR_DOMAIN));   // the first error
    EXPECT_STREQ(lasterr.src, "event.cpp");
    EXPECT_EQ(rootarea[RW_EN], ERR_DOMAIN);
}

TEST_F(Events, NonZeroResultCountsAsAnError) {
    event_sethandler(ES_SYNC, [](int) { return int(ERR_HOLD); });
    EXPECT_EQ(started([] { event_signal(EV_TOPLEVEL); }), TOPLEVEL_ERROR);
    EXPECT_EQ(lasterr.en, uint32_t(ERR_HOLD));
}

TEST_F(Events, CallersErrorCallbackSurvivesTheHandlers) {
    static int calls;
    calls = 0;
    event_sethandler(ES_SYNC, [](int) -> int { APLERR(ERR_NONCE); });
    error_callback = [](uint32_t) { ++calls; };
    EXPECT_EQ(started([] { event_signal(EV_LEAVE); }), TOPLEVEL_ERROR);
    // Caught inside the chain without it; then the re-raised error reaches it once.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(error_callback, nullptr);
}

// A handler that fails leaves no protected local of its own frames on the
// chain, and what they held is released.
TEST_F(Events, FailingHandlerReleasesItsProtectedLocals) {
    static W* held;
    held = getarray(ET_INT32, 1, 4);
    pcount(held) = 2;   // ours and the handler's
    event_sethandler(ES_SYNC, [](int) -> int {
        ProtectedLocal keep;
        protpush(&keep, A(held));
        APLERR(ERR_DOMAIN);
    });
    ProtectedLocal* before = prothead;
    EXPECT_EQ(started([] { event_signal(EV_TOPLEVEL); }), TOPLEVEL_ERROR);
    EXPECT_EQ(prothead, before);
    EXPECT_EQ(pcount(held), 1);
    freespace(held);
}

TEST_F(Events, HandlersMaySignalEventsThemselves) {
    event_sethandler(ES_INTERP, [](int code) -> int {
        heard.push_back(code);
        if (code == EV_CLEAR) event_signal(EV_FRESHWS);   // whose failure is caught here
        return 0;
    });
    event_sethandler(ES_MAPPED, [](int code) -> int {
        heard.push_back(100 + code);
        if (code == EV_FRESHWS) APLERR(ERR_LIMIT);
        return 0;
    });
    EXPECT_EQ(started([] { event_signal(EV_CLEAR); }), TOPLEVEL_ERROR);
    const std::vector<int> want = {EV_CLEAR, EV_FRESHWS, 100 + EV_FRESHWS, 100 + EV_CLEAR};
    EXPECT_EQ(heard, want);
    EXPECT_EQ(lasterr.en, uint32_t(ERR_LIMIT));
}

TEST_F(Events, QuietChainLeavesNoCallbackBehind) {
    listenall();
    event_signal(EV_START);
    EXPECT_EQ(error_callback, nullptr);
}

// ---- extension lists ----------------------------------------------------------------

void forget(ExtList& e) {
    std::free(e.list);
    std::free(e.primary);
    e.list = e.primary = nullptr;
    e.loaded = false;
}

class Extensions : public WsFixture {
protected:
    void SetUp() override {
        WsFixture::SetUp();
        unsetenv("WSEXT");
        unsetenv("CFEXT");
        setenv("INIFILE", "/nonexistent/quorel-settings", 1);
        regbasereset();
        setcmditems(0, nullptr);
        forget(wsextlist);
        forget(cfextlist);
    }
    void TearDown() override {
        unsetenv("WSEXT");
        unsetenv("CFEXT");
        unsetenv("INIFILE");
        regbasereset();
        forget(wsextlist);
        forget(cfextlist);
        WsFixture::TearDown();
    }
};

TEST_F(Extensions, DefaultsWhenUnset) {
    EXPECT_EQ(std::u16string(wsext_list(0)), u".vws:");
    EXPECT_EQ(std::u16string(wsext_primary(0)), u".vws");
    EXPECT_EQ(std::u16string(cfext_list(0)), u".vcf:");
    EXPECT_EQ(std::u16string(cfext_primary(0)), u".vcf");
}

TEST_F(Extensions, SettingGivesTheListAndItsFirstElement) {
    setenv("WSEXT", ".dws:.vws:", 1);
    setenv("CFEXT", ".dcf", 1);
    EXPECT_EQ(std::u16string(wsext_list(0)), u".dws:.vws:");
    EXPECT_EQ(std::u16string(wsext_primary(0)), u".dws");
    EXPECT_EQ(std::u16string(cfext_primary(0)), u".dcf");   // no ":": the whole list
    // Read once: a later change of the environment is not seen.
    setenv("WSEXT", ".xyz", 1);
    EXPECT_EQ(std::u16string(wsext_primary(1)), u".dws");
}

// A nested vector of the given items; a null item text makes a numeric item.
W nested(std::initializer_list<const char*> items, uint32_t chartype = ET_CHAR8) {
    W* v = getarray(ET_NESTED, 1, items.size());
    UW i = 0;
    for (const char* t : items) {
        W* it;
        if (!t) {
            it = getarray(ET_INT8, 1, 1);
            *static_cast<int8_t*>(pdata(it)) = 5;
        } else {
            UW n = std::strlen(t);
            it = getarray(chartype, 1, n);
            for (UW k = 0; k < n; ++k) {
                if (chartype == ET_WCHAR16) static_cast<char16_t*>(pdata(it))[k] = char16_t(t[k]);
                else if (chartype == ET_WCHAR32) static_cast<char32_t*>(pdata(it))[k] = char32_t(t[k]);
                else static_cast<uint8_t*>(pdata(it))[k] = uint8_t(t[k]);
            }
        }
        static_cast<W*>(pdata(v))[i++] = A(it);
    }
    return A(v);
}

TEST_F(Extensions, SetterJoinsTheItems) {
    W v = nested({".dws", ".vws", ""});
    EXPECT_EQ(std::u16string(wsext_list(v)), u".dws:.vws:");
    EXPECT_EQ(std::u16string(wsext_primary(0)), u".dws");
    _relpref(&v);
    for (uint32_t t : {uint32_t(ET_WCHAR16), uint32_t(ET_WCHAR32), uint32_t(ET_WCHAR8)}) {
        W w = nested({".a", ".bc"}, t);
        EXPECT_EQ(std::u16string(cfext_list(w)), u".a:.bc") << t;
        EXPECT_EQ(std::u16string(cfext_primary(0)), u".a") << t;
        _relpref(&w);
    }
}

TEST_F(Extensions, ScalarItemsAreSingleCharacters) {
    W v = nested({"x", "abc"});
    W* x = getarray(ET_CHAR8, 0, 1);
    *static_cast<uint8_t*>(pdata(x)) = 'y';
    W* items = static_cast<W*>(pdata(P(v)));
    _relpref(&items[0]);
    items[0] = A(x);
    EXPECT_EQ(std::u16string(wsext_list(v)), u"y:abc");
    _relpref(&v);
}

TEST_F(Extensions, BadValuesAreRefusedAndTheListKept) {
    W before = nested({".keep"});
    wsext_list(before);
    _relpref(&before);

    W simple = A(getarray(ET_CHAR8, 1, 4));
    std::memcpy(pdata(P(simple)), ".dws", 4);
    W empty = A(getarray(ET_NESTED, 1, 0));
    W matrix = A(getmatrix(ET_NESTED, 1, 1));
    static_cast<W*>(pdata(P(matrix)))[0] = nested({"a"});
    W numitem = nested({".a", nullptr});
    W itemmatrix = A(getarray(ET_NESTED, 1, 1));
    W* m = getmatrix(ET_CHAR8, 1, 2);
    std::memcpy(pdata(m), "ab", 2);
    static_cast<W*>(pdata(P(itemmatrix)))[0] = A(m);
    W scalar = A(getarray(ET_NESTED, 0, 1));
    static_cast<W*>(pdata(P(scalar)))[0] = nested({"a"});

    struct Case {
        W value;
        uint32_t en;
    };
    const Case cases[] = {
        {simple, ERR_DOMAIN}, {empty, ERR_LENGTH},     {matrix, ERR_RANK},
        {scalar, ERR_RANK},   {numitem, ERR_DOMAIN},   {itemmatrix, ERR_RANK},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(apl_catch([&] { wsext_list(c.value); }), c.en);
        EXPECT_STREQ(lasterr.src, "evext");
        EXPECT_EQ(std::u16string(wsext_list(0)), u".keep");
        EXPECT_EQ(std::u16string(wsext_primary(0)), u".keep");
    }
    for (W w : {simple, empty, matrix, numitem, itemmatrix, scalar}) _relpref(&w);
}

// ---- path search ------------------------------------------------------------------

std::vector<std::u16string> tries;
int answer;   // the try that succeeds (1-based), 0 none

int attempt(const char16_t* name, const char16_t* ext, void*) {
    tries.push_back((name ? std::u16string(name) : u"<none>") + u"|" + ext);
    return int(tries.size()) == answer ? 0 : 7;
}

class PathSearch : public Extensions {
protected:
    void SetUp() override {
        Extensions::SetUp();
        setenv("WSEXT", ".dws:.vws:", 1);
        tries.clear();
        answer = 0;
    }
};

TEST_F(PathSearch, NameWithoutExtensionTriesEachInTurnUntilOneSucceeds) {
    EXPECT_EQ(pathsearch(wsext_list, wsext_primary, attempt, u"dir.d/ws", nullptr), 7);
    const std::vector<std::u16string> all = {u"dir.d/ws|.dws", u"dir.d/ws|.vws", u"dir.d/ws|"};
    EXPECT_EQ(tries, all);

    tries.clear();
    answer = 1;
    EXPECT_EQ(pathsearch(wsext_list, wsext_primary, attempt, u"ws", nullptr), 0);
    EXPECT_EQ(tries, std::vector<std::u16string>{u"ws|.dws"});

    tries.clear();
    answer = 2;
    EXPECT_EQ(pathsearch(wsext_list, wsext_primary, attempt, u"ws", nullptr), 0);
    EXPECT_EQ(tries.size(), 2u);
}

TEST_F(PathSearch, NameWithExtensionIsTriedOnce) {
    for (const char16_t* name : {u"ws.dws", u"a/b.c/ws.x", u"c:ws.vws", u"a\\ws.q"}) {
        tries.clear();
        EXPECT_EQ(pathsearch(wsext_list, wsext_primary, attempt, name, nullptr), 7);
        EXPECT_EQ(tries, std::vector<std::u16string>{std::u16string(name) + u"|.dws"});
    }
}

TEST_F(PathSearch, DotsBeforeTheLastSeparatorAreNoExtension) {
    for (const char16_t* name : {u"a.b/ws", u"a.b\\ws", u"x.y:ws", u"a.b/"}) {
        tries.clear();
        pathsearch(wsext_list, wsext_primary, attempt, name, nullptr);
        EXPECT_EQ(tries.size(), 3u) << std::string(name, name + std::char_traits<char16_t>::length(name));
    }
}

// An extension longer than any file name can carry is passed over: a cut
// version of it could name another file.
TEST_F(PathSearch, OverlongExtensionIsNotTriedCutShort) {
    std::string longext = "." + std::string(300, 'x');
    setenv("WSEXT", (".dws:" + longext + ":.vws").c_str(), 1);
    EXPECT_EQ(pathsearch(wsext_list, wsext_primary, attempt, u"ws", nullptr), 7);
    EXPECT_EQ(tries, (std::vector<std::u16string>{u"ws|.dws", u"ws|.vws"}));
}

TEST_F(PathSearch, NoNameTriesTheList) {
    EXPECT_EQ(pathsearch(cfext_list, cfext_primary, attempt, nullptr, nullptr), 7);
    EXPECT_EQ(tries, (std::vector<std::u16string>{u"<none>|.vcf", u"<none>|"}));
}

}  // namespace
