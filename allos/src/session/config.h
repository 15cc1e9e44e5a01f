// The development environment's working settings: read by config_load from
// the usual settings lookup, each with its default when unset or empty, and
// kept for the editor, the tracer and the session.
#pragma once

#include <cstdint>

struct DevConfig {
    int32_t tabstops, codemagnitude, autoformat, autoindent, traceonerror, tracelevelwarn, doubleclickedit,
        wrapsearch, wrapsearchmsgbox, confirmclose, confirmabort, confirmfix, confirmcloseall, showstatusonerror,
        autopw, trapflags, dockable, ventromode, ventrosaveposition, singletrace, addclassheaders, skiplines,
        statusonedit, toolbarsonedit, rulersonedit, unicodetoclipboard, initfullscriptnormal, initfullscriptsusp,
        valuetips, valuetipsdelay, urlhighlight, useexternalhelp;
    // AutoComplete\: Enabled, PrefixSize, History, HistorySize, Rows, Cols, ShowFiles, ShowInput.
    int32_t autocomplete[8];
    // AutoComplete\: CompleteKey1, CompleteKey2, CancelKey1, CancelKey2, CommonKey1, EvalKey1.
    int32_t completekeys[6];
};
extern DevConfig devconfig;

// Read the working settings again.  APL_CODE_E_MAGNITUDE other than -1 is
// held in 2..34 (below 3 as 2); VentroModeSavePosition counts only while
// VentroMode is on; SingleTrace is on whenever the remote development service
// is set to start (ZOLT\Init not empty).
void config_load();
// At start-up: the recent-workspace list, Threads\Flags, then config_load.
void ide_initsettings();
// Threads\Flags as read at start-up (0 when unset).
extern int64_t threadsflags;

// 1 when the working VentroMode is on and SessionOnTop is set, else 0.
int sessionontop();
// The setting Focus_trace_on_error, 0 when unset.
int focustraceonerror();
