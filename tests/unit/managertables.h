// The window kinds' operations and the hook tables start-up fills, kept
// before a test replaces them and put back after it.
#pragma once

#include <algorithm>
#include <iterator>

#include "editor/editcursor.h"
#include "editor/editgeom.h"
#include "editor/editmarks.h"
#include "editor/editopen.h"
#include "editor/jwm.h"
#include "editor/jwmkeys.h"
#include "editor/quaded.h"

struct ManagerTables {
    JwmKindOps kinds[std::size(jwmkinds)];
    JwmWindowService wm;
    JwmKeyService keys;
    EditOpenHooks open;
    QuadEdHooks ed;
    EditMarkService marks;
    JwmScreenService screen;
    EditViewService view;
    void keep() {
        std::copy(std::begin(jwmkinds), std::end(jwmkinds), std::begin(kinds));
        wm = jwmsvc, keys = jwmkeysvc, open = editopenhooks, ed = quadedhooks, marks = editmarksvc;
        screen = jwmscreensvc, view = editviewsvc;
    }
    void restore() const {
        std::copy(std::begin(kinds), std::end(kinds), std::begin(jwmkinds));
        jwmsvc = wm, jwmkeysvc = keys, editopenhooks = open, quadedhooks = ed, editmarksvc = marks;
        jwmscreensvc = screen, editviewsvc = view;
    }
};
