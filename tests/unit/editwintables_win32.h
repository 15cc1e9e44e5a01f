// The tables the editors' window calls fill on Windows (the manager's, the
// views', the forms', the status, search and gutter services), kept before
// a test installs them and put back after it.
#pragma once

#include "appshell/devwin.h"
#include "editor/editcursor.h"
#include "editor/editdevwin.h"
#include "editor/editsearch.h"
#include "editor/editstatus.h"
#include "editor/gutter.h"
#include "editor/jwmsearch.h"
#include "managertables.h"
#include "winshell/windevform.h"

struct EditorWindowTables {
    ManagerTables manager;
    EditViewService view;
    DevWindowService dev;
    DevFormServices form;
    EditDevWinService devwin;
    EditStatusService status;
    EditSearchService search;
    JwmSearchService jwmsearch;
    GutterService gutter;
    void keep() {
        manager.keep();
        view = editviewsvc, dev = devwinsvc, form = devformsvc, devwin = editdevwinsvc;
        status = editstatussvc, search = editsearchsvc, jwmsearch = jwmsearchsvc, gutter = guttersvc;
    }
    void restore() const {
        manager.restore();
        editviewsvc = view, devwinsvc = dev, devformsvc = form, editdevwinsvc = devwin;
        editstatussvc = status, editsearchsvc = search, jwmsearchsvc = jwmsearch, guttersvc = gutter;
    }
};
