// The tables the editors' window calls fill on Windows (the manager's, the
// views', the forms', the status, search and gutter services, the marks
// column's width), kept before a test installs them and put back after it.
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
    W (*markswidth)(W*);   // the shell's width of the marks column
    static GutterColumn& marks() {
        GutterColumn* c = guttercolumns;
        while (c->id != GC_MARKS) c++;
        return *c;
    }
    void keep() {
        markswidth = marks().width;
        manager.keep();
        view = editviewsvc, dev = devwinsvc, form = devformsvc, devwin = editdevwinsvc;
        status = editstatussvc, search = editsearchsvc, jwmsearch = jwmsearchsvc, gutter = guttersvc;
    }
    void restore() const {
        marks().width = markswidth;
        manager.restore();
        editviewsvc = view, devwinsvc = dev, devformsvc = form, editdevwinsvc = devwin;
        editstatussvc = status, editsearchsvc = search, jwmsearchsvc = jwmsearch, guttersvc = gutter;
    }
};
