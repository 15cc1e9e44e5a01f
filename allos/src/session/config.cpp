// The development environment's working settings.
#include "session/config.h"

#include <cstdint>
#include <cstdlib>

#include "session/recentws.h"
#include "state/settings.h"

DevConfig devconfig;
int64_t threadsflags;

namespace {

struct ConfigRow {
    const char16_t* name;
    int32_t def;
    int32_t* value;
};

DevConfig& c = devconfig;
const ConfigRow rows[] = {
    {u"TabStops", 4, &c.tabstops},
    {u"APL_CODE_E_MAGNITUDE", 34, &c.codemagnitude},
    {u"AutoFormat", 1, &c.autoformat},
    {u"AutoIndent", 1, &c.autoindent},
    {u"Trace_on_error", 0, &c.traceonerror},
    {u"Trace_level_warn", 16, &c.tracelevelwarn},
    {u"DoubleClickEdit", 1, &c.doubleclickedit},
    {u"WrapSearch", 1, &c.wrapsearch},
    {u"WrapSearchMsgBox", 1, &c.wrapsearchmsgbox},
    {u"confirm_close", 0, &c.confirmclose},
    {u"confirm_abort", 0, &c.confirmabort},
    {u"confirm_fix", 0, &c.confirmfix},
    {u"confirm_closeall", 1, &c.confirmcloseall},
    {u"ShowStatusOnError", 1, &c.showstatusonerror},
    {u"auto_pw", 0, &c.autopw},
    {u"TrapFlags", 2, &c.trapflags},
    {u"DockableEditWindows", 1, &c.dockable},
    {u"VentroMode", 0, &c.ventromode},
    {u"VentroModeSavePosition", 0, &c.ventrosaveposition},
    {u"SingleTrace", 0, &c.singletrace},
    {u"AddClassHeaders", 0, &c.addclassheaders},
    {u"SkipLines", 0, &c.skiplines},
    {u"StatusOnEdit", 1, &c.statusonedit},
    {u"ToolBarsOnEdit", 1, &c.toolbarsonedit},
    {u"RulersOnEdit", 0, &c.rulersonedit},
    {u"UnicodeToClipboard", 0, &c.unicodetoclipboard},
    {u"Editor\\InitFullScriptNormal", 1, &c.initfullscriptnormal},
    {u"Editor\\InitFullScriptSusp", 0, &c.initfullscriptsusp},
    {u"ValueTips\\Enabled", 1, &c.valuetips},
    {u"ValueTips\\Delay", 500, &c.valuetipsdelay},
    {u"URLHighlight", 1, &c.urlhighlight},
    {u"UseExternalHelp", 1, &c.useexternalhelp},
    {u"AutoComplete\\Enabled", 1, &c.autocomplete[0]},
    {u"AutoComplete\\PrefixSize", 1, &c.autocomplete[1]},
    {u"AutoComplete\\History", 1, &c.autocomplete[2]},
    {u"AutoComplete\\HistorySize", 10, &c.autocomplete[3]},
    {u"AutoComplete\\Rows", 3, &c.autocomplete[4]},
    {u"AutoComplete\\Cols", 32, &c.autocomplete[5]},
    {u"AutoComplete\\ShowFiles", 1, &c.autocomplete[6]},
    {u"AutoComplete\\ShowInput", 0, &c.autocomplete[7]},
    {u"AutoComplete\\CompleteKey1", 0, &c.completekeys[0]},
    {u"AutoComplete\\CompleteKey2", 0, &c.completekeys[1]},
    {u"AutoComplete\\CancelKey1", 0, &c.completekeys[2]},
    {u"AutoComplete\\CancelKey2", 0, &c.completekeys[3]},
    {u"AutoComplete\\CommonKey1", 0, &c.completekeys[4]},
    {u"AutoComplete\\EvalKey1", 0, &c.completekeys[5]},
};

int32_t setting32(const char16_t* name, int32_t def) {
    int64_t v = setting_int(name, def);
    return v < INT32_MIN || v > INT32_MAX ? def : int32_t(v);
}

}  // namespace

void config_load() {
    for (const ConfigRow& r : rows) *r.value = setting32(r.name, r.def);
    if (c.codemagnitude != -1) c.codemagnitude = c.codemagnitude < 3 ? 2 : c.codemagnitude > 34 ? 34 : c.codemagnitude;
    c.ventrosaveposition = c.ventromode && c.ventrosaveposition;
    const char16_t* zolt = get_setting(u"ZOLT\\Init", SET_USUAL);
    if (zolt && *zolt) c.singletrace = 1;
}

void ide_initsettings() {
    recentws_load();
    static bool stored = false;   // the list is stored once, when the process ends
    if (!stored) std::atexit(recentws_end);
    stored = true;
    threadsflags = setting_int(u"Threads\\Flags", 0);
    config_load();
}

int sessionontop() { return devconfig.ventromode && setting_int(u"SessionOnTop", 0) != 0; }

int focustraceonerror() { return setting32(u"Focus_trace_on_error", 0); }
