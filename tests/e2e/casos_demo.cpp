// The demo's tour, run by ./run.sh without a display in the demo working directory: select
// the file with the longest description, send it to the simulated board, end the program.
#include <string.h>

#include "shell/controles.h"
#include "tests/e2e/driver.h"

// The description file the program lays out for a listed name.
static std::string descricao_de(std::string nome) {
  if (nome.size() >= 3) nome.replace(nome.size() - 3, 3, "txt");
  return nome;
}

ROTEIRO(passeio) {
  programa p = inicia();
  std::vector<std::string> nomes = linhas(p.dialogo);
  VERIFICA(!nomes.empty());
  int escolhido = -1;
  size_t maior = 0;
  for (size_t i = 0; i < nomes.size(); i++) {
    std::string texto;
    if (le_arquivo(descricao_de(nomes[i]), &texto) && texto.size() >= maior) {
      maior = texto.size();
      escolhido = (int)i;
    }
  }
  VERIFICA(escolhido >= 0);
  anota("arquivo: %s", nomes[escolhido].c_str());

  clica_linha(p.dialogo, escolhido);
  sincroniza(p);
  VERIFICA_IGUAL(selecionada(p.dialogo), escolhido);
  espera(300);
  salva_tela("passeio-1-selecao.bmp", {p.dialogo});

  DeleteFileA("placa_simulada.log");
  pressiona(p.dialogo, ID_ENVIAR);
  HWND placa = espera_caixa_de_outro(p.pi.dwProcessId, 30000);
  espera(300);
  salva_tela("passeio-2-placa.bmp", {p.dialogo, placa});
  caixa c = le_caixa(placa);
  anota("placa: %s", c.texto.c_str());
  fecha_caixa(c);

  std::string log;
  for (int t = 0; t < 100 && !le_arquivo("placa_simulada.log", &log); t++) espera(50);
  VERIFICA(!log.empty());
  encerra(p);
  anota("log: %s", log.c_str());
}
