// The send handler, as the main dialog calls it on "Enviar Arquivo para Placa".
#ifndef CARREGA_ENVIO_WIN32_H
#define CARREGA_ENVIO_WIN32_H

#include <windows.h>

void envia_arquivo(HWND janela_dialogo);

#endif
