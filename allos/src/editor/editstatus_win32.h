// The editor's status, colour and gutter services on real windows: the Edit
// Type dialog, the outline tree pane, the user's date and time forms, the
// StatusFields of the insert and keyboard modes, the window colours taken
// from the editor's colour scheme, and the gutter's cells, tools and
// painting on the text window's device context.
#pragma once

#include <windows.h>

// Fill editstatussvc, jwmscreensvc.statusfields and guttersvc, and load
// the window colours.
void editstatuswin_install();
// The window colours of the editor's colour scheme: backgrounds in the
// first table, foregrounds (the gutter's text) in the second.
void editcolours_load();
// A scheme was loaded: the window colours again, every editor and tracer repainted.
void editwin_recolourall();
