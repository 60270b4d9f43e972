// Walks used by the benchmarks (bench/), not tests: each prints what it measured.
#include <string.h>

#include <string>

#include "shell/controles.h"
#include "tests/e2e/apoio_envio.h"
#include "tests/e2e/driver.h"

static double milissegundos(const LARGE_INTEGER &de, const LARGE_INTEGER &ate) {
  LARGE_INTEGER freq;
  QueryPerformanceFrequency(&freq);
  return 1000.0 * (double)(ate.QuadPart - de.QuadPart) / (double)freq.QuadPart;
}

static char nomes[1000][200];
static int achados;

static bool guarda_prom(const char *nome, void *dados) {
  (void)dados;
  if (strlen(nome) < 200) strcpy(nomes[achados++], nome);
  return achados < 1000;
}

// The names the program lists in this folder: the normal *.hex files, at most 1000, in
// search order. Returns how many were copied into nomes.
static int busca_proms(void) {
  achados = 0;
  busca_hex(guarda_prom, NULL);
  return achados;
}

// The main dialog of process pid, visible or not, found by class and title; NULL when none.
// FindWindowExW is answered by the window server alone: no message reaches the program.
static HWND dialogo_do_processo(DWORD pid) {
  static wchar_t titulo[128];
  if (!titulo[0]) MultiByteToWideChar(1252, 0, TITULO_DIALOGO, -1, titulo, 128);
  HWND j = NULL;
  while ((j = FindWindowExW(NULL, j, L"#32770", titulo)) != NULL) {
    DWORD dono = 0;
    GetWindowThreadProcessId(j, &dono);
    if (dono == pid) return j;
  }
  return NULL;
}

// The driver sets up its own side of the window system on the first call that needs it;
// under Wine that cost about 15 ms inside the first IsWindowVisible of the shown dialog.
// Done here, before the clock starts, so that it is not counted.
static void aquece(void) {
  HWND mesa = GetDesktopWindow();
  IsWindowVisible(mesa);
  GetDlgItem(mesa, ID_LISTA);
  dialogo_do_processo(0);
}

// True once the dialog is visible and its list holds esperadas rows. LB_GETCOUNT is the only
// message sent to the program, and only once the dialog shows.
static bool lista_pronta(HWND dialogo, int esperadas) {
  if (!IsWindowVisible(dialogo)) return false;
  DWORD_PTR n = 0;
  if (!SendMessageTimeoutW(GetDlgItem(dialogo, ID_LISTA), LB_GETCOUNT, 0, 0, SMTO_NORMAL, 5000, &n))
    return false;
  return (int)n == esperadas;
}

// Time from CreateProcess until the program's dialog is visible and its list holds the rows
// of this folder; prints "inicio_ms N.NNN". Polled every millisecond with requests that the
// window server answers by itself, so that the polling costs the program next to nothing.
ROTEIRO(mede_inicio) {
  int esperadas = busca_proms();
  aquece();
  LARGE_INTEGER t0, t1;
  QueryPerformanceCounter(&t0);
  programa p = inicia_sem_dialogo("carrega_fpga.exe");
  HWND dialogo = NULL;
  for (int volta = 0;; volta++) {
    if (!dialogo) dialogo = dialogo_do_processo(p.pi.dwProcessId);
    if (dialogo && lista_pronta(dialogo, esperadas)) break;
    if (volta > 20000 || WaitForSingleObject(p.pi.hProcess, 0) == WAIT_OBJECT_0)
      FALHA("o diálogo não mostrou as %d linhas esperadas", esperadas);
    Sleep(1);
  }
  QueryPerformanceCounter(&t1);
  p.dialogo = dialogo;
  anota("inicio_ms %.3f", milissegundos(t0, t1));
  sincroniza(p);
  encerra(p);
}

static INT_PTR CALLBACK procedimento_nulo(HWND janela, UINT mensagem, WPARAM wparam, LPARAM lparam) {
  (void)janela, (void)mensagem, (void)wparam, (void)lparam;
  return FALSE;
}

// The bare cost of a list fill: the search of this folder and one LB_ADDSTRING per name,
// sent to the list box's handle, in a hidden dialog made from the program's own template
// (it has no WS_VISIBLE). Prints "preenchimento_ms N.NNN".
ROTEIRO(mede_preenchimento) {
  std::string exe = pasta_programas() + "\\carrega_fpga.exe";
  HMODULE modulo = LoadLibraryExA(exe.c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
  if (!modulo) FALHA("não consegui abrir %s como dados", exe.c_str());
  HRSRC recurso = FindResourceA(modulo, "CAIXADIALOGO", (LPCSTR)RT_DIALOG);
  VERIFICA(recurso != NULL);
  const DLGTEMPLATE *modelo = (const DLGTEMPLATE *)LockResource(LoadResource(modulo, recurso));
  VERIFICA(modelo != NULL);
  HWND dialogo = CreateDialogIndirectParamA(GetModuleHandleA(NULL), modelo, NULL, procedimento_nulo, 0);
  VERIFICA(dialogo != NULL);
  VERIFICA(!IsWindowVisible(dialogo));
  HWND lista = GetDlgItem(dialogo, ID_LISTA);
  VERIFICA(lista != NULL);

  LARGE_INTEGER t0, t1;
  QueryPerformanceCounter(&t0);
  int n = busca_proms();
  for (int i = 0; i < n; i++) SendMessageA(lista, LB_ADDSTRING, 0, (LPARAM)nomes[i]);
  QueryPerformanceCounter(&t1);

  VERIFICA_IGUAL((long long)SendMessageA(lista, LB_GETCOUNT, 0, 0), (long long)n);
  char ultima[200] = "";
  if (n > 0 && SendMessageA(lista, LB_GETTEXTLEN, (WPARAM)(n - 1), 0) < 200)
    SendMessageA(lista, LB_GETTEXT, (WPARAM)(n - 1), (LPARAM)ultima);
  if (n > 0) VERIFICA_IGUAL(ultima, nomes[n - 1]);
  anota("linhas %d", n);
  anota("preenchimento_ms %.3f", milissegundos(t0, t1));
  DestroyWindow(dialogo);
  FreeLibrary(modulo);
}
