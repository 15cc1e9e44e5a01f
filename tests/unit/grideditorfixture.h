// A form for grids whose cells are edited by real editors made by ⎕WC: the
// cell editors' window services installed while a test runs and given back
// after it, a failing test's form saved as its image, and the keys an
// editor passes on to its grid.
#pragma once

#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "grid/celleditor.h"
#include "grid/celleditor_win32.h"
#include "grid/gridclip.h"
#include "grid/gridcommit.h"
#include "grid/gridcursor.h"
#include "guiwinfixture.h"

class GridEditorFixture : public GuiWindowFixture {
protected:
    void SetUp() override {
        GuiWindowFixture::SetUp();
        editsvc = grideditsvc;
        commitsvc = gridcommitsvc;
        clipsvc = gridclipsvc;
        firstline = grid_firstlineshown;
        pointer = grid_pointeragain;
        celleditor_install();
        grid_celleditorok = grid_celltakesinput;
        run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 300 500)");
    }
    void TearDown() override {
        if (HasFailure())
            win_saveimage(windowof("F"),
                          (std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".bmp").c_str());
        grideditsvc = editsvc;
        gridcommitsvc = commitsvc;
        gridclipsvc = clipsvc;
        grid_firstlineshown = firstline;
        grid_pointeragain = pointer;
        GuiWindowFixture::TearDown();
    }
    // A key a cell editor passes on to grid window w.
    static void editorkey(HWND w, UINT vk) { SendMessageW(w, 2148, vk, 0); }
    static std::wstring textof(HWND w) {
        wchar_t buf[256] = {};
        GetWindowTextW(w, buf, 256);
        return buf;
    }
    GridEditorServices editsvc{};
    GridCommitServices commitsvc{};
    GridClipServices clipsvc{};
    bool (*firstline)(int32_t) = nullptr;
    void (*pointer)(int32_t) = nullptr;
};
