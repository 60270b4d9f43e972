// Walks used by the benchmarks (bench/), not tests: each prints what it measured.
#include "shell/controles.h"
#include "tests/e2e/driver.h"

// Time from the program's start until its dialog is visible, in the working directory as
// it is; prints "inicio_ms N.NNN".
ROTEIRO(mede_inicio) {
  LARGE_INTEGER freq, t0, t1;
  QueryPerformanceFrequency(&freq);
  QueryPerformanceCounter(&t0);
  programa p = inicia_sem_dialogo("carrega_fpga.exe");
  HWND dialogo = NULL;
  for (int t = 0; t < 20000 && !dialogo; t++) {
    for (HWND j : janelas_do_processo(p.pi.dwProcessId))
      if (classe_janela(j) == "#32770" && texto_janela(j) == TITULO_DIALOGO) dialogo = j;
    if (!dialogo) Sleep(1);
  }
  QueryPerformanceCounter(&t1);
  VERIFICA(dialogo != NULL);
  p.dialogo = dialogo;
  anota("inicio_ms %.3f", 1000.0 * (double)(t1.QuadPart - t0.QuadPart) / (double)freq.QuadPart);
  sincroniza(p);
  encerra(p);
}
