// A helper thread that answers the modal dialogs of a GUI thread while a
// test waits in them: every dialog box of the thread is first shown to an
// optional check (which may fill its fields) and then sent a command
// (IDCANCEL, or IDOK to confirm it).
#pragma once

#include <windows.h>

#include <string>

class DialogCloser {
public:
    // look(dialog) sees each dialog before it is answered with command.
    explicit DialogCloser(WPARAM command = IDCANCEL, void (*look)(HWND) = nullptr)
        : command_(command), look_(look), thread_(GetCurrentThreadId()) {
        handle_ = CreateThread(nullptr, 0, run, this, 0, nullptr);
    }
    ~DialogCloser() {
        InterlockedExchange(&stop_, 1);
        if (handle_) {
            WaitForSingleObject(handle_, 5000);
            CloseHandle(handle_);
        }
    }
    DialogCloser(const DialogCloser&) = delete;
    DialogCloser& operator=(const DialogCloser&) = delete;
    bool started() const { return handle_ != nullptr; }
    // How many dialogs it has answered.
    LONG answered() const { return answered_; }

private:
    static DWORD WINAPI run(void* arg) {
        auto* self = static_cast<DialogCloser*>(arg);
        while (!self->stop_) {
            EnumThreadWindows(self->thread_, answer, reinterpret_cast<LPARAM>(self));
            Sleep(50);
        }
        return 0;
    }
    static BOOL CALLBACK answer(HWND w, LPARAM arg) {
        auto* self = reinterpret_cast<DialogCloser*>(arg);
        wchar_t cls[16] = {};
        GetClassNameW(w, cls, 15);
        if (std::wstring(cls) != L"#32770" || !IsWindowVisible(w) || GetPropW(w, L"QuorelAnswered")) return TRUE;
        SetPropW(w, L"QuorelAnswered", HANDLE(1));
        if (self->look_) self->look_(w);
        InterlockedIncrement(&self->answered_);
        PostMessageW(w, WM_COMMAND, self->command_, 0);
        return TRUE;
    }
    WPARAM command_;
    void (*look_)(HWND);
    DWORD thread_;
    HANDLE handle_ = nullptr;
    volatile LONG stop_ = 0, answered_ = 0;
};

// The name field of a file dialog: the edit box of the combo box where the
// dialog has one, else the plain edit box.
inline HWND filenamefield(HWND d) {
    HWND f = GetDlgItem(d, 0x47c);
    return f ? f : GetDlgItem(d, 0x480);
}
// A dialog's title once it is shown and has filled its controls.
inline std::wstring shownbox_title(HWND d) {
    Sleep(150);
    wchar_t t[1024] = {};
    GetWindowTextW(d, t, 1024);
    return t;
}
