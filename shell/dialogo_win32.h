// The main dialog's procedure, run modally by WinMain over the template CAIXADIALOGO.
#ifndef CARREGA_DIALOGO_WIN32_H
#define CARREGA_DIALOGO_WIN32_H

#include <windows.h>

LRESULT CALLBACK procedimento_dialogo(HWND janela_dialogo, UINT mensagem, WPARAM wparam, LPARAM lparam);

#endif
