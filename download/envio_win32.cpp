// The send handler (not built yet).
#include "download/envio_win32.h"

void envia_arquivo(HWND janela_dialogo) { (void)janela_dialogo; }
