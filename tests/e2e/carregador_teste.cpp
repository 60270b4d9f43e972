// Test loader, installed by the send cases as lanvero.exe. It records, in files beside its
// own .exe, how it was started: its command line, its working directory, its process id and
// the bytes of lista.bin as it found them; it then stays running while a file "segura"
// beside it exists, a minute at most. Each start appends one line to carregador_vezes.txt,
// written last, so that a case that sees n lines knows the n-th start recorded everything.
// Three more ways, for a lista.bin still in use, each asked for by a file beside it:
//   "espera": a loader slow to start, which waits as many milliseconds as the file says
//   (10 s at most) before it opens lista.bin;
//   "devagar": lista.bin is read as a loader that programs the board does, one stream open
//   all along: its first 4 bytes, then carregador_leu_4.txt, then a wait while a file
//   "segura_leitura" exists (20 s at most), then the rest;
//   "repassa": lanvero.exe is only a launcher, which starts leitor.exe from its own folder
//   (a copy of this loader, which records as above) and ends at once.
#include <windows.h>

#include <stdio.h>
#include <string.h>

static char pasta[MAX_PATH];  // the folder of this .exe, with its final backslash

static void caminho(const char *nome, char *destino) { snprintf(destino, MAX_PATH, "%s%s", pasta, nome); }

static bool ha(const char *nome) {
  char arquivo[MAX_PATH];
  caminho(nome, arquivo);
  return GetFileAttributesA(arquivo) != INVALID_FILE_ATTRIBUTES;
}

static void grava(const char *nome, const char *modo, const void *bytes, DWORD tamanho) {
  char arquivo[MAX_PATH];
  caminho(nome, arquivo);
  FILE *f = fopen(arquivo, modo);
  if (!f) return;
  if (tamanho) fwrite(bytes, 1, tamanho, f);
  fclose(f);
}

// A lista.bin that never ends (a link to a device) must not fill the disk with its copy.
enum { COPIA_MAXIMA = 64 << 20 };

// lista.bin from the working directory, as the real loader takes it; without it the record
// is carregador_sem_lista.txt instead, and past 64 MB carregador_lista_longa.txt is added.
static void copia_lista(void) {
  char espera[MAX_PATH];
  caminho("espera", espera);
  FILE *e = fopen(espera, "rb");
  if (e) {
    int ms = 0;
    if (fscanf(e, "%d", &ms) != 1) ms = 0;
    fclose(e);
    Sleep(ms < 0 ? 0 : ms > 10000 ? 10000 : (DWORD)ms);
  }
  char copia[MAX_PATH];
  caminho("carregador_lista.bin", copia);
  DeleteFileA(copia);
  char sem[MAX_PATH];
  caminho("carregador_sem_lista.txt", sem);
  DeleteFileA(sem);
  caminho("carregador_lista_longa.txt", sem);
  DeleteFileA(sem);
  FILE *f = fopen("lista.bin", "rb");
  if (!f) {
    grava("carregador_sem_lista.txt", "wb", "", 0);
    return;
  }
  FILE *g = fopen(copia, "wb");
  char buf[65536];
  size_t n, total = 0;
  if (ha("devagar")) {
    n = fread(buf, 1, 4, f);
    if (g) fwrite(buf, 1, n, g);
    total = n;
    grava("carregador_leu_4.txt", "wb", "", 0);
    for (int t = 0; t < 1000 && ha("segura_leitura"); t++) Sleep(20);
  }
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) {
    if (g) fwrite(buf, 1, n, g);
    total += n;
    if (total >= COPIA_MAXIMA) {
      grava("carregador_lista_longa.txt", "wb", "", 0);
      break;
    }
  }
  fclose(f);
  if (g) fclose(g);
}

int WINAPI WinMain(HINSTANCE instancia, HINSTANCE anterior, LPSTR argumentos, int modo_janela) {
  (void)instancia;
  (void)anterior;
  (void)argumentos;
  (void)modo_janela;

  DWORD n = GetModuleFileNameA(NULL, pasta, sizeof pasta);
  if (n == 0 || n >= sizeof pasta) return 1;
  char *barra = strrchr(pasta, '\\');
  if (!barra) return 1;
  bool lanvero = _stricmp(barra + 1, "lanvero.exe") == 0;
  barra[1] = 0;

  if (lanvero && ha("repassa")) {
    char leitor[MAX_PATH];
    caminho("leitor.exe", leitor);
    STARTUPINFOA si;
    memset(&si, 0, sizeof si);
    si.cb = sizeof si;
    PROCESS_INFORMATION pi;
    if (!CreateProcessA(leitor, NULL, NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi)) return 1;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return 0;
  }
  copia_lista();
  const char *linha = GetCommandLineA();
  grava("carregador_linha.txt", "wb", linha, (DWORD)strlen(linha));
  char atual[MAX_PATH] = "";
  GetCurrentDirectoryA(sizeof atual, atual);
  grava("carregador_pasta.txt", "wb", atual, (DWORD)strlen(atual));
  char pid[32];
  snprintf(pid, sizeof pid, "%lu", (unsigned long)GetCurrentProcessId());
  grava("carregador_pid.txt", "wb", pid, (DWORD)strlen(pid));
  grava("carregador_vezes.txt", "ab", "iniciado\n", 9);

  // Held at most a minute, so that a case that failed leaves no loader behind for long.
  char segura[MAX_PATH];
  caminho("segura", segura);
  for (int t = 0; t < 3000 && GetFileAttributesA(segura) != INVALID_FILE_ATTRIBUTES; t++) Sleep(20);
  return 0;
}
