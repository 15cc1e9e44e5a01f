// The session's built-in action table.
#include "appshell/sessactions.h"

namespace {

// In their fixed order: lookups take the first row of a name or identifier.
constexpr SessAction rows[] = {
    {61464, u"[About]", 0},
    {61456, u"[SELoad]", 0},
    {61457, u"[SESave]", 0},
    {61458, u"[SESaveAs]", 0},
    {61444, u"[WSClear]", 0},
    {61445, u"[WSLoad]", 0},
    {61459, u"[WSXLoad]", 0},
    {61446, u"[WSSave]", 0},
    {61447, u"[WSSaveAs]", 0},
    {61448, u"[WSCopy]", 0},
    {61449, u"[WSDrop]", 0},
    {61450, u"[Continue]", 0},
    {61451, u"[Off]", 0},
    {61452, u"[Edit]", -43},  // ED
    {61453, u"[Off]", 0},
    {61454, u"[Abort]", -3},  // QT
    {61460, u"[ObjDelete]", 0},
    {61465, u"[Help]", 0},
    {61467, u"[Undo]", -35},  // BK
    {61468, u"[Redo]", -34},  // FD
    {61469, u"[Cut]", -21},  // CT
    {61470, u"[Paste]", -22},  // PT
    {61481, u"[PasteUnicode]", 0},
    {61480, u"[PasteAnsi]", 0},
    {61471, u"[Copy]", -32},  // CP
    {61472, u"[Move]", -33},  // MV
    {61473, u"[Delete]", -30},  // DK
    {61474, u"[Open]", -31},  // OP
    {61478, u"[Find]", -37},  // SC
    {61479, u"[Replace]", -38},  // RP
    {61482, u"[Edit]", -43},  // ED
    {61483, u"[Trace]", -44},  // TC
    {61484, u"[Execute]", -4},  // ER
    {61476, u"[Reformat]", -28},  // RD
    {61485, u"[Interrupt]", 0},
    {61486, u"[ObjCopy]", 0},
    {61487, u"[ObjPaste]", 0},
    {61488, u"[ToolsShow]", 0},
    {61489, u"[ToolsAuto]", 0},
    {61490, u"[LineNumbers]", -52},  // LN
    {61530, u"[FunctionLineNumbers]", -52},  // LN
    {61491, u"[Configure]", 0},
    {61493, u"[Ontop]", 0},
    {61495, u"[Explorer]", 0},
    {61529, u"[LanguageBar]", 0},
    {61496, u"[ObjProps]", 0},
    {61497, u"[WSSearch]", 0},
    {61498, u"[ClearTSM]", 0},
    {61499, u"[CloseAll]", 0},
    {61500, u"[Status]", 0},
    {61512, u"[EventViewer]", 0},
    {61574, u"[Threads]", 0},
    {61572, u"[Debugger]", 0},
    {61575, u"[TokenPool]", 0},
    {61573, u"[Stack]", 0},
    {61522, u"[DisableTraps]", 0},
    {61543, u"[DisableTrapsAtSuspension]", 0},
    {61513, u"[WebSite]", 0},
    {61515, u"[Email]", 0},
    {61501, u"[AutoStatus]", 0},
    {61502, u"[ChooseColors]", 0},
    {61502, u"[ChooseColours]", 0},
    {61506, u"[MakeOCX]", 0},
    {61507, u"[AutoMakeOCX]", 0},
    {61509, u"[MakeAssembly]", 0},
    {61514, u"[MakeMemoryAssembly]", 0},
    {61511, u"[MakeExe]", 0},
    {61552, u"[LangHelp]", 0},
    {61553, u"[SeshHelp]", 0},
    {61557, u"[LicenceHelp]", 0},
    {61554, u"[GUIHelp]", 0},
    {61555, u"[RelNotes]", 0},
    {61556, u"[DocCenter]", 0},
    {61558, u"[ReadMe]", 0},
    {61560, u"[NewLog]", 0},
    {61562, u"[OpenLog]", 0},
    {61563, u"[SaveLog]", 0},
    {61564, u"[SaveLogAs]", 0},
    {61565, u"[PrintLog]", 0},
    {61566, u"[PrintSetup]", 0},
    {61567, u"[PrintFnsInNS]", 0},
    {61568, u"[ObjPrint]", 0},
    {61570, u"[Reset]", 0},
    {61571, u"[Editor]", 0},
    {61572, u"[Debugger]", 0},
    {61631, u"[ExposeSession]", 0},
    {61632, u"[ExposeRoot]", 0},
    {61634, u"[ExposeGui]", 0},
    {61510, u"[ResetDocking]", 0},
    {61625, u"[ThreadsPauseOnError]", 0},
    {61622, u"[ThreadsResumeAll]", 0},
    {61621, u"[ThreadsPauseAll]", 0},
    {61627, u"[ThreadsRestartAll]", 0},
    {61624, u"[ThreadsAutoRefresh]", 0},
    {61595, u"[DataBreakpoint]", 0},
    {61524, u"[ChangeEditorType]", 0},
    {61525, u"[CloseAppDomain]", 0},
    {61526, u"[ReExport]", 0},
    {61527, u"[ObjStop]", 0},
    {61528, u"[ObjHelp]", 0},
    {61601, u"[AddAsField]", 0},
    {61602, u"[AddAsProperty]", 0},
    {61603, u"[AddAsMethod]", 0},
    {61604, u"[MoveToClass]", 0},
    {61614, u"[OpenLink]", 0},
    {61615, u"[CopyLink]", 0},
    {61617, u"[AlignComments]", 0},
    {61523, u"[SelectAll]", 0},
    {61546, u"[EditTextFile]", -113},  // OF
};
constexpr int NROWS = sizeof rows / sizeof *rows;

}  // namespace

int sessaction_count() { return NROWS; }

const SessAction& sessaction_row(int row) { return rows[row]; }

int sessaction_byname(const char32_t* name, size_t n) {
    for (int i = 0; i < NROWS; i++) {
        const char16_t* s = rows[i].name;
        size_t k = 0;
        while (k < n && s[k] && char32_t(s[k]) == name[k]) k++;
        if (k == n && !s[k]) return i;
    }
    return -1;
}

int sessaction_byid(int32_t id) {
    for (int i = 0; i < NROWS; i++)
        if (rows[i].id == id) return i;
    return -1;
}
