// The editor frame: one multiple-document frame holding the editor and
// tracer forms, either a top-level window "Editor" with the editor menu and
// its Window menu, or an MDI client docked as the Editor pane; the maximised
// state of its children kept under the setting EditorState, and closing the
// frame closing the editors inside it.
#pragma once

#include <windows.h>

#include <cstdint>

// The top-level frame (null when there is none) and the MDI client that
// holds the editor children (child 0x8000 of its parent, null when none).
extern HWND editorframe, editorclient;
constexpr int EDITORCLIENT_ID = 0x8000;
// The window property on the client that holds the frame's menu.
constexpr int32_t PROP_FRAMEMENU = 34;
// The Window menu's commands.
enum : UINT {
    EFC_CLOSEALL = 61499, EFC_CASCADE = 61577, EFC_TILEVERT = 61578, EFC_TILEHORZ = 61581, EFC_ARRANGE = 61579,
    EFC_FIRSTCHILD = 62490, EFC_LASTCHILD = 62744,
};

struct DockCreateParams;

// With WS_CHILD in style an MDI client named "Editor" inside parent at r;
// otherwise a top-level frame of the class QuorelEditor titled "Editor".
// The menu (1211 for the editor-only process, else 1201) gets the Window
// menu as its fourth popup and is kept on the client.  The new window.
HWND editor_create(HWND parent, const RECT* r, DWORD style);
// The MDI client inside parent at r, subclassed by the frame; null when it
// could not be made.
HWND editor_client(HWND parent, const RECT* r, bool named);
// The Editor pane's window made by the docking framework: the MDI client
// docked in p's parent, or a top-level frame when p is no child's.
HWND editor_dockcreate(uint32_t key, const DockCreateParams* p);
// The editor client, a top-level frame made first when there is none.
HWND editor_ensure();
// A frame whose client has no active child: a docked one minimised, a
// top-level one destroyed.
void editor_closeempty();
// Whether the window is a child of the editor client; make such a child the
// active one.
bool editor_ischild(HWND w);
void editor_activate(HWND w);
// The show state of the client's active child, def when it has none.
int32_t editor_childstate(HWND client, int32_t def);
// Whether the window is the frame or lies inside it, or the frame owns the
// top-level window it lies in.
int32_t editor_belongs(HWND w);
// Every editor child of frame source (its MDI client, or itself) made again
// in target's, in order, with its title, placement and size; the source's
// children closed, the active one active again (maximised when it was).
void editor_move(HWND target, HWND source);
// The state the next child takes when nothing else decides (EF_ states).
int32_t editor_laststate();

LRESULT CALLBACK editor_frameproc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
