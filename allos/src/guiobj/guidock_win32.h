// Docking of GUI objects, the window side: the answer to the private
// message that registers an object's window with the docking framework, and
// the completion callback the framework calls when a dock or undock ends.
#pragma once

#include <windows.h>

#include <cstdint>

#include "tools/dock_win32.h"

// Register the window of an object (wParam: the object, 0 for the window's
// own) for docking; the Form and CoolBar window procedures answer it.
constexpr UINT DM_REGISTERDOCK = 2243;

// The framework's completion of a dock (into p->parent) or an undock (no
// parent) of the object registered under key (or p->context when it is not
// -1): the window of the object's form, (HWND)-1 when it was refused, null
// when the host window has no object.
HWND gui_dockdone(uint32_t key, const DockCreateParams* p);
// The docking move (DM_PREVIEW) of pane over window w of a GUI object that
// is a docking container: the container's own preview, then DockMove run
// for w's object.  -1 when there is no drop position or the callback
// refused it (an edge -1 included), else 1 with pl's edge and rectangle as
// the callback left them; 0 when w is no container.
LRESULT gui_dockpreview(HWND w, HWND pane, DockPlacement* pl);
// DockMove run for container w after its own preview of pane gave own (1
// with pl filled in, -1 for no drop position): gui_dockpreview's answer.
LRESULT gui_dockmoved(HWND w, HWND pane, DockPlacement* pl, LRESULT own);
// Whether the object context (or key when context is below 1) may dock in
// container w (a Form, SubForm or CoolBar): 1 when w's DockChildren takes
// it, else 0 (the container's own rule decides, which takes no GUI object).
LRESULT gui_dockaccepts(HWND w, WPARAM key, LPARAM context);
// The drop of a CoolBand dragged out of rebar bar (the band its pane's
// context names) into window target, or as a floating Form (no target);
// over its own bar it takes the place of the band it is let go on.  1 when
// the drop is done (refused by a callback included), 2 when the target
// refuses the preview, 0 when the drag is no band's (the framework's then).
LRESULT gui_dockband(HWND bar, HWND target, DockPlacement* pl);
// The answer to DM_REGISTERDOCK sent to w: 1 when registered.
LRESULT gui_registerdock(HWND w, WPARAM object);
// A new window of an object that is Dockable registers (WM_CREATE).
void gui_dockcreated(HWND w);
// Install the window side of Dockable.
void guidock_install();
