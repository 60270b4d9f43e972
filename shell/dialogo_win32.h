// The main dialog's procedure, run modally by WinMain over the template CAIXADIALOGO.
// Its result is 0 for every message; INT_PTR is the dialog procedure's result type (the
// same width as LRESULT, but int rather than long in the 32-bit build).
#ifndef CARREGA_DIALOGO_WIN32_H
#define CARREGA_DIALOGO_WIN32_H

#include <windows.h>

INT_PTR CALLBACK procedimento_dialogo(HWND janela_dialogo, UINT mensagem, WPARAM wparam, LPARAM lparam);

#endif
