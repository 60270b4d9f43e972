// Windows XP for the program: no GetFinalPathNameByHandleW, so a link check has only the
// count of hard links, as on XP, which has no links to files.
#include "shell/caminho_final_win32.h"

caminho_final_de funcao_caminho_final(void) { return NULL; }
