// Helpers the end-to-end cases of the send share: selecting by name, the error boxes of the
// program, and what the test loader (carregador_teste.cpp, installed as lanvero.exe) recorded.
#ifndef CARREGA_E2E_APOIO_ENVIO_H
#define CARREGA_E2E_APOIO_ENVIO_H

#include <string>
#include <vector>

#include "tests/e2e/driver.h"

void instala_carregador(void);  // the test loader as lanvero.exe in the working directory
int linha_de(HWND dialogo, const std::string &nome);   // the list row showing nome
void seleciona(programa &p, const std::string &nome);  // clicks that row

// Waits at most ms for the dialog to answer after what was posted to it (a selection, a
// send). One that has not answered by then hangs: the case ends that program itself and
// fails, saying after what (depois_de).
void espera_resposta(programa &p, int ms, const std::string &depois_de);

// Hands guarda, one by one, the names of the normal *.hex files of the working directory as
// FindFirstFileA gives them to the driver itself, in its search order, kept only when they
// really end in .hex, whatever their length; stops early when guarda returns false.
void busca_hex(bool (*guarda)(const char *nome, void *dados), void *dados);
// All of those names.
std::vector<std::string> nomes_hex_da_pasta(void);
// The same through FindFirstFileW: every such name as it is, in UTF-16.
std::vector<std::wstring> nomes_hex_largos_da_pasta(void);

// An error box of the program: caption "Erro", exactly texto, one OK and no icon, owned by
// the dialog, which is disabled while it shows and usable again once it is dismissed.
void confere_erro(programa &p, const std::string &texto);
// The same for a box that names a file by a UTF-16 name, read as the box holds it: texto in
// Windows-1252, each "%s" of it standing for nome.
void confere_erro_largo(programa &p, const char *texto, const std::wstring &nome);

// The whole path of the file that nome leads to, after every link, as a person writes it
// (GetFinalPathNameByHandleW, without "\\?\"): what the program shows of a file that a link
// leads to.
std::wstring caminho_final_largo(const std::string &nome);

int inicios(void);                      // starts of the test loader recorded so far
int carregadores_rodando(programa &p);  // loaders p started that still run
// Once the handler has returned, no loader runs and exactly esperados starts are recorded.
void verifica_inicios(programa &p, int esperados);
// Waits until the loader has been started n times in all and returns its process, open.
HANDLE espera_inicio(int n);
void espera_fim(HANDLE carregador);
// The n-th start of the loader has ended; it ran from the working directory with no
// arguments and found lista.bin holding exactly lista.
void confere_carregador(int n, const std::string &lista);
// Presses "Enviar Arquivo para Placa" and expects no box, the n-th start of the loader, and
// lista.bin holding exactly bytes, as the loader found it.
void envia_e_confere(programa &p, int n, const std::string &bytes);

#endif
