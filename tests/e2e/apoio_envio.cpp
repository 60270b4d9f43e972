// Helpers the end-to-end cases of the send share (see apoio_envio.h).
#include "tests/e2e/apoio_envio.h"

#include <tlhelp32.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "shell/controles.h"

void instala_carregador(void) { instala_programa("carregador_teste.exe", "lanvero.exe"); }

int linha_de(HWND dialogo, const std::string &nome) {
  std::vector<std::string> l = linhas(dialogo);
  for (size_t i = 0; i < l.size(); i++)
    if (l[i] == nome) return (int)i;
  FALHA("\"%s\" não está na lista", nome.c_str());
}

void seleciona(programa &p, const std::string &nome) {
  int i = linha_de(p.dialogo, nome);
  clica_linha(p.dialogo, i);
  sincroniza(p);
  VERIFICA_IGUAL(selecionada(p.dialogo), i);
}

void espera_resposta(programa &p, int ms, const std::string &depois_de) {
  if (responde(p, ms)) return;
  TerminateProcess(p.pi.hProcess, 99);
  WaitForSingleObject(p.pi.hProcess, 5000);
  FALHA("o diálogo não respondeu em %d ms depois de %s; o programa foi encerrado pelo caso", ms,
        depois_de.c_str());
}

void busca_hex(bool (*guarda)(const char *nome, void *dados), void *dados) {
  WIN32_FIND_DATAA d;
  HANDLE h = FindFirstFileA("*.hex", &d);
  if (h == INVALID_HANDLE_VALUE) return;
  const DWORD fora = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  bool segue = true;
  do {
    size_t n = strlen(d.cFileName);
    if (!(d.dwFileAttributes & fora) && n >= 4 && _stricmp(d.cFileName + n - 4, ".hex") == 0)
      segue = guarda(d.cFileName, dados);
  } while (segue && FindNextFileA(h, &d));
  FindClose(h);
}

static bool junta_nome(const char *nome, void *dados) {
  ((std::vector<std::string> *)dados)->push_back(nome);
  return true;
}

std::vector<std::string> nomes_hex_da_pasta(void) {
  std::vector<std::string> r;
  busca_hex(junta_nome, &r);
  return r;
}

std::vector<std::wstring> nomes_hex_largos_da_pasta(void) {
  std::vector<std::wstring> r;
  WIN32_FIND_DATAW d;
  HANDLE h = FindFirstFileW(L"*.hex", &d);
  if (h == INVALID_HANDLE_VALUE) return r;
  const DWORD fora = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  do {
    size_t n = wcslen(d.cFileName);
    if (!(d.dwFileAttributes & fora) && n >= 4 && _wcsicmp(d.cFileName + n - 4, L".hex") == 0)
      r.push_back(d.cFileName);
  } while (FindNextFileW(h, &d));
  FindClose(h);
  return r;
}

// All of an error box but its text, then its dismissal.
static void confere_e_fecha(programa &p, const caixa &c) {
  VERIFICA_IGUAL(c.titulo, "Erro");
  VERIFICA_IGUAL((long long)c.botoes.size(), 1LL);
  VERIFICA_IGUAL(c.botoes[0], "OK");
  VERIFICA(!c.icone);
  VERIFICA(c.dono == p.dialogo);
  VERIFICA(!habilitada(p.dialogo));
  fecha_caixa(c);
  sincroniza(p);
  VERIFICA(habilitada(p.dialogo));
  VERIFICA(caixas_abertas(p.pi.dwProcessId).empty());
}

void confere_erro(programa &p, const std::string &texto) {
  caixa c = espera_caixa(p);
  VERIFICA_IGUAL(c.texto, texto);
  confere_e_fecha(p, c);
}

void confere_erro_largo(programa &p, const char *texto, const std::wstring &nome) {
  std::wstring esperado = largo(texto);
  for (size_t onde = esperado.find(L"%s"); onde != std::wstring::npos; onde = esperado.find(L"%s", onde)) {
    esperado.replace(onde, 2, nome);
    onde += nome.size();
  }
  caixa c = espera_caixa(p);
  VERIFICA_IGUAL(legivel_largo(c.texto_largo), legivel_largo(esperado));
  confere_e_fecha(p, c);
}

std::wstring caminho_final_largo(const std::string &nome) {
  typedef DWORD(WINAPI * caminho_final_de)(HANDLE, LPWSTR, DWORD, DWORD);
  caminho_final_de funcao =
      (caminho_final_de)(void *)GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetFinalPathNameByHandleW");
  if (!funcao) FALHA("este Windows não tem GetFinalPathNameByHandleW");
  HANDLE h =
      CreateFileA(nome.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  NULL, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL);
  if (h == INVALID_HANDLE_VALUE) FALHA("não consegui abrir %s", nome.c_str());
  static wchar_t caminho[32768];
  DWORD n = funcao(h, caminho, 32768, 0);
  CloseHandle(h);
  if (n == 0 || n >= 32768) FALHA("GetFinalPathNameByHandleW falhou em %s", nome.c_str());
  std::wstring r = caminho;
  if (r.compare(0, 8, L"\\\\?\\UNC\\") == 0) return L"\\" + r.substr(7);
  if (r.compare(0, 4, L"\\\\?\\") == 0) return r.substr(4);
  return r;
}

int inicios(void) {
  std::string vezes;
  if (!le_arquivo("carregador_vezes.txt", &vezes)) return 0;
  int n = 0;
  for (char c : vezes) n += c == '\n';
  return n;
}

int carregadores_rodando(programa &p) {
  HANDLE instantaneo = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (instantaneo == INVALID_HANDLE_VALUE) FALHA("CreateToolhelp32Snapshot falhou");
  PROCESSENTRY32 pe;
  pe.dwSize = sizeof pe;
  int n = 0;
  for (BOOL ok = Process32First(instantaneo, &pe); ok; ok = Process32Next(instantaneo, &pe))
    if (pe.th32ParentProcessID == p.pi.dwProcessId && _stricmp(pe.szExeFile, "lanvero.exe") == 0) n++;
  CloseHandle(instantaneo);
  return n;
}

// A loader the handler started either still runs or has already recorded its start: with
// neither, none was started.
void verifica_inicios(programa &p, int esperados) {
  sincroniza(p);
  VERIFICA_IGUAL((long long)carregadores_rodando(p), 0LL);
  VERIFICA_IGUAL((long long)inicios(), (long long)esperados);
}

HANDLE espera_inicio(int n) {
  for (int t = 0; t < 400 && inicios() < n; t++) espera(50);
  VERIFICA_IGUAL((long long)inicios(), (long long)n);
  DWORD pid = (DWORD)strtoul(conteudo("carregador_pid.txt").c_str(), NULL, 10);
  HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, pid);
  if (!h) FALHA("não consegui abrir o processo %lu do carregador", (unsigned long)pid);
  return h;
}

void espera_fim(HANDLE carregador) {
  VERIFICA(WaitForSingleObject(carregador, 10000) == WAIT_OBJECT_0);
  CloseHandle(carregador);
}

void confere_carregador(int n, const std::string &lista) {
  espera_fim(espera_inicio(n));
  // No command line is passed, so the loader's is its own name alone (Wine quotes it).
  std::string linha = conteudo("carregador_linha.txt");
  VERIFICA(linha == "lanvero.exe" || linha == "\"lanvero.exe\"");
  char atual[MAX_PATH];
  GetCurrentDirectoryA(sizeof atual, atual);
  VERIFICA_IGUAL(conteudo("carregador_pasta.txt"), atual);
  VERIFICA(!existe("carregador_sem_lista.txt"));
  VERIFICA(!existe("carregador_lista_longa.txt"));
  std::string achada = conteudo("carregador_lista.bin");
  VERIFICA_IGUAL((long long)achada.size(), (long long)lista.size());
  if (lista.size() <= 64)
    VERIFICA_IGUAL(em_hexadecimal(achada, PARA_LER), em_hexadecimal(lista, PARA_LER));
  else if (achada != lista)
    FALHA("o carregador achou outros bytes em lista.bin");
}

void envia_e_confere(programa &p, int n, const std::string &bytes) {
  pressiona(p.dialogo, ID_ENVIAR);
  confere_carregador(n, bytes);
  VERIFICA(!aparece_caixa(p, 200));
  verifica_inicios(p, n);
  VERIFICA(conteudo("lista.bin") == bytes);
}
