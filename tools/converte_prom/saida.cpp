// How converte_prom's output is written (saida.h): the order of its checks and of its
// temporary file's turns, over the platform's operations (arquivos.h).
#include "tools/converte_prom/saida.h"

#include <string.h>

#include "download/causas.h"
#include "tools/converte_prom/codificacao.h"

// --- opening -------------------------------------------------------------------------------

// How many names a temporary file tries before it gives up: more than two processes that
// start together could take, few enough that a folder that refuses every name says so soon.
enum { TENTATIVAS = 100 };

// Makes the temporary file under the first of its names that no file has.
static bool cria_com_nome_livre(saida *s, porque *p) {
  for (int tentativa = 0; tentativa < TENTATIVAS; tentativa++) {
    desfecho d = cria_temporario(tentativa, s, p);
    if (d == FEITO) return true;
    if (d != NOME_TOMADO) return false;
  }
  return false;  // the cause of the last name taken
}

// An output that is the input's own file, reached as standard output or through a link that
// stands for an open file, and empty: a ">" may have emptied it before the tool started.
static desfecho como_entrada(const aberta &a) {
  return a.redirecionada && a.vazia ? SAIDA_E_ENTRADA_VAZIA : SAIDA_E_ENTRADA;
}

desfecho abre_saida(const char *nome, FILE *entrada, saida *s, porque *p) {
  *s = saida{NULL, DESTINO_NO_LUGAR, 0, false, ""};
  aberta a;
  desfecho d = abre_para_gravar(nome, entrada, &a, p);
  if (d == SAIDA_NOVA) {
    s->destino = DESTINO_NOVO;
    return cria_com_nome_livre(s, p) ? FEITO : SAIDA_NAO_CRIADA;
  }
  if (d != FEITO) return d;
  // What opened is the output: never written when it is, or may be, the input.
  if (a.contraentrada == MESMO_ARQUIVO) return como_entrada(a);
  if (a.contraentrada == ARQUIVO_INCERTO) return SAIDA_INCERTA;
  if (a.nolugar) return grava_no_lugar(s, p);
  d = prepara_substituicao(s, p);
  if (d != FEITO) return d;
  s->destino = DESTINO_SUBSTITUIDO;
  if (cria_com_nome_livre(s, p)) return FEITO;
  larga_saida(p);  // the replaced file, which no temporary file will take the place of
  return SAIDA_INTOCAVEL;
}

// --- the end -------------------------------------------------------------------------------

// A temporary file: its bytes on the disk before its name stands for the output, so that a
// power cut after the rename cannot leave the name empty or short.
static desfecho conclui_temporario(saida *s, porque *p) {
  if (grava_ate_o_disco(s, p) != FEITO) return FALHOU_GRAVACAO;
  int r = fclose(s->fluxo);
  s->fluxo = NULL;
  if (r != 0) {
    causa_da_gravacao(p);
    return FALHOU_GRAVACAO;
  }
  return poe_no_lugar(s, p);
}

desfecho conclui_saida(saida *s, porque *p) {
  limpa_erros();
  if (s->destino != DESTINO_NO_LUGAR) return conclui_temporario(s, p);
  if (s->fluxo == stdout) return FEITO;
  // A failed close of an output written in place is a failed write.
  int r = fclose(s->fluxo);
  s->fluxo = NULL;
  if (r == 0) return FEITO;
  causa_da_gravacao(p);
  return FALHOU_GRAVACAO;
}

bool descarta_saida(saida *s, porque *p) {
  if (s->fluxo && s->fluxo != stdout) fclose(s->fluxo);
  s->fluxo = NULL;
  return s->destino == DESTINO_NO_LUGAR || larga_saida(p);
}

// --- causes --------------------------------------------------------------------------------

bool por_arquivo(const char *nome, porque *p) {
  static char parte[MAIOR_NOME + 1];
  static char mostrada[TAMANHO_NOME_MOSTRADO];
  for (size_t i = 1; nome[i] && i < sizeof parte; i++) {
    // A separator that ends a folder's name: not a drive's ":" (C:x), nor one of a run.
    if (nome[i] == ':' || !strchr(SEPARADORES, nome[i]) || strchr(SEPARADORES, nome[i - 1])) continue;
    memcpy(parte, nome, i);
    parte[i] = 0;
    int visto = ve_nome(parte);
    if (visto == NOME_AUSENTE || visto == NOME_ILEGIVEL) return false;
    if (visto != NOME_PASTA) {
      escapa_nome(parte, BARRA_ESCAPADA, mostrada, sizeof mostrada);
      causa_nao_e_pasta(mostrada, p->texto, sizeof p->texto);
      return true;
    }
  }
  return false;
}

int alvo_visto(const char *nome, bool gravando) {
  if (!nome) return ALVO_ARQUIVO;
  switch (ve_nome(nome)) {
    case NOME_PASTA:
      return ALVO_PASTA;
    case NOME_SO_LEITURA:
      return gravando ? ALVO_SOMENTE_LEITURA : ALVO_ARQUIVO;
    case NOME_ARQUIVO:
      return ALVO_ARQUIVO;
  }
  // Not there, or not to be looked at: whether its folder is there tells more.
  static char pasta[MAIOR_NOME + 1];
  if (!pasta_de(nome, pasta, sizeof pasta)) return ALVO_ARQUIVO;
  int visto = ve_nome(pasta);
  return visto == NOME_PASTA || visto == NOME_ILEGIVEL ? ALVO_ARQUIVO : ALVO_SEM_PASTA;
}
