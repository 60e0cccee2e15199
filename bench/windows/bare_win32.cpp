// The floor for a Windows window like Lorventa's: the same six controls and
// texts, laid out the same, as a plain Win32 program makes them (system
// controls, Tahoma at 8 points, no picture). Its first button shows the
// answers and a statement, like Lorventa's does.
// windows.h first: the others need its types.
#include <windows.h>

namespace {

// Builds one window from a table of child controls and runs its message loop until the window is
// destroyed. These ids tie the two halves together: each control is created with its id, and
// WM_COMMAND brings that id back to the window procedure in the low word of its first parameter.
// The question number, group and answers start hidden, and the main button's click shows them.
enum : int { Statement = 1, QuestionNumber, Group, FirstAnswer, MainButton = 10, ExitButton };

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_COMMAND && LOWORD(w) == MainButton) {
        SetDlgItemTextW(window, Statement, L"У меня хорошее чувство юмора.");
        // Relies on consecutive ids: QuestionNumber is 2, Group 3 and the answers 4 to 7, so this
        // shows ids 2 through 7 and leaves the buttons at 10 and 11 alone.
        for (int id = QuestionNumber; id < FirstAnswer + 4; ++id) {
            ShowWindow(GetDlgItem(window, id), SW_SHOW);
        }
        return 0;
    }
    if (message == WM_COMMAND && LOWORD(w) == ExitButton) {
        DestroyWindow(window);
        return 0;
    }
    // Reached from the exit button and the close box alike; the quit message is what ends the loop
    // in wWinMain.
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    WNDCLASSW type{};
    type.lpfnWndProc = windowProcedure;
    type.hInstance = instance;
    type.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // the arrow
    type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    type.lpszClassName = L"bare-win32";
    RegisterClassW(&type);
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME;
    RECT outer{0, 0, 333, 233};
    // Grows the wanted client area by the frame and caption. Left and top turn negative, hence the
    // subtractions for the size below.
    AdjustWindowRect(&outer, style, FALSE);
    HWND window =
        CreateWindowW(L"bare-win32", L"Лорвента", style, 489, 291, outer.right - outer.left,
                      outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
    // A negative height asks for character height without internal leading: 8 points at 96 dpi is
    // 8 * 96 / 72 = 10.67, rounded to 11 pixels.
    HFONT font =
        CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, RUSSIAN_CHARSET, 0, 0, 0, 0, L"Tahoma");
    struct Control {
        const wchar_t* type;
        const wchar_t* text;
        DWORD style;
        int x, y, w, h, id;
    };
    const DWORD hidden = WS_CHILD;
    const DWORD shown = WS_CHILD | WS_VISIBLE;
    const Control controls[] = {
        {L"STATIC", L"Чтобы узнать свой психологический возраст,\nчестно ответьте на 25 вопросов.",
         shown, 8, 24, 300, 30, Statement},
        {L"STATIC", L"Ворос №1", hidden, 8, 8, 60, 14, QuestionNumber},
        {L"BUTTON", L"  Вариант ответа  ", hidden | BS_GROUPBOX, 8, 112, 201, 105, Group},
        {L"BUTTON", L"полностью согласен (на) ", hidden | BS_AUTORADIOBUTTON | WS_GROUP, 16, 127,
         185, 21, FirstAnswer},
        {L"BUTTON", L"частично согласен (на)", hidden | BS_AUTORADIOBUTTON, 16, 148, 185, 21,
         FirstAnswer + 1},
        {L"BUTTON", L"скорее не согласен (на)", hidden | BS_AUTORADIOBUTTON, 16, 169, 185, 21,
         FirstAnswer + 2},
        {L"BUTTON", L"категорически не согласен (на)", hidden | BS_AUTORADIOBUTTON, 16, 190, 185,
         21, FirstAnswer + 3},
        {L"BUTTON", L"Старт", shown | WS_TABSTOP | BS_DEFPUSHBUTTON, 240, 152, 75, 25, MainButton},
        {L"BUTTON", L"Выход", shown | WS_TABSTOP, 240, 184, 75, 25, ExitButton},
    };
    for (const Control& c : controls) {
        HWND control =
            CreateWindowW(c.type, c.text, c.style, c.x, c.y, c.w, c.h, window,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), instance, nullptr);
        // The control uses the font without owning it, so the font is deleted only after the loop
        // ends.
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    ShowWindow(window, show);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Handles Tab, arrow and Enter keys as a dialog does; a message it has processed must not
        // be dispatched again.
        if (!IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    DeleteObject(font);
    return 0;
}
