// End-to-end cases of the dialog as a whole: its size and the place of its controls in
// pixels, the keyboard, and the commands handled while an About box stands open.
#include <stdio.h>
#include <string.h>

#include "shell/controles.h"
#include "tests/e2e/apoio_envio.h"
#include "tests/e2e/apoio_previa.h"
#include "tests/e2e/driver.h"

// A control's window rectangle in the dialog's client pixels.
static RECT retangulo_no_cliente(HWND dialogo, HWND controle) {
  RECT r;
  GetWindowRect(controle, &r);
  MapWindowPoints(NULL, dialogo, (POINT *)&r, 2);
  return r;
}

static HWND grupo_com_titulo(HWND dialogo, const char *titulo) {
  for (HWND j = GetWindow(dialogo, GW_CHILD); j; j = GetWindow(j, GW_HWNDNEXT))
    if (classe_janela(j) == "Button" && texto_janela(j) == titulo) return j;
  FALHA("o diálogo não tem o grupo \"%s\"", titulo);
}

// With the face "System" of Windows, a template without a font gets dialog units of 8 x 16
// pixels for the system font, a dialog unit is 2 pixels each way, and the preview pane
// (243, 30)-(630, 260) lies inside the group box of the description, clear of the list.
CASO(dialogo_em_pixels) {
  escreve_arquivo("a.hex", "3A");
  programa p = inicia();
  LONG base = GetDialogBaseUnits();
  anota("unidades de base: %d x %d", (int)LOWORD(base), (int)HIWORD(base));
  VERIFICA_IGUAL((long long)LOWORD(base), 8LL);
  VERIFICA_IGUAL((long long)HIWORD(base), 16LL);

  RECT cliente;
  GetClientRect(p.dialogo, &cliente);
  anota("área cliente: %ld x %ld", cliente.right, cliente.bottom);
  VERIFICA_IGUAL((long long)cliente.right, 640LL);
  VERIFICA_IGUAL((long long)cliente.bottom, 320LL);

  // Template (120, 5), 195 x 132 dialog units.
  RECT grupo =
      retangulo_no_cliente(p.dialogo, grupo_com_titulo(p.dialogo, "Descrição do Arquivo Selecionado"));
  anota("grupo da descrição: (%ld,%ld)-(%ld,%ld)", grupo.left, grupo.top, grupo.right, grupo.bottom);
  VERIFICA_IGUAL((long long)grupo.left, 240LL);
  VERIFICA_IGUAL((long long)grupo.top, 10LL);
  VERIFICA_IGUAL((long long)grupo.right, 630LL);
  VERIFICA_IGUAL((long long)grupo.bottom, 274LL);

  RECT lista = retangulo_no_cliente(p.dialogo, GetDlgItem(p.dialogo, ID_LISTA));
  anota("lista: (%ld,%ld)-(%ld,%ld)", lista.left, lista.top, lista.right, lista.bottom);
  VERIFICA(lista.right < 243);
  encerra(p);
}

// --- the keyboard --------------------------------------------------------------------------
// Real key presses through the X server, with the keyboard focus in the list: each arrow key
// moves the selection and the pane shows the description of the row selected now.
//
// Enter gives the command of the dialog's default push button. All three buttons carry
// BS_DEFPUSHBUTTON, and the dialog manager would keep the last one created, "Encerrar", as
// the default; the program makes IDOK the default instead, so Enter in the list does nothing
// and the dialog stays open.
CASO(teclado_setas_e_enter) {
  const char *nomes[] = {"a.hex", "b.hex", "c.hex"};
  for (int k = 0; k < 3; k++) {
    escreve_arquivo(nomes[k], "3A");
    escreve_arquivo(std::string(nomes[k]).replace(2, 3, "txt"), descricao(k + 1));
  }
  programa p = inicia();
  std::vector<std::string> l = linhas(p.dialogo);
  VERIFICA_IGUAL((long long)l.size(), 3LL);
  clica_real(p.dialogo, 5, 5);  // the dialog gets the keyboard
  foco_em(p.dialogo, ID_LISTA);
  sincroniza(p);
  VERIFICA_IGUAL(selecionada(p.dialogo), -1);

  // The description of x.hex has as many lines as x is far into the alphabet, whatever
  // order the list shows. With nothing selected, Down selects the first row.
  const char *teclas[] = {"Down", "Down", "Up"};
  const int selecoes[] = {0, 1, 0};
  for (int k = 0; k < 3; k++) {
    tecla_real(teclas[k]);
    sincroniza(p);
    int i = selecionada(p.dialogo);
    anota("%s: linha %d", teclas[k], i);
    VERIFICA_IGUAL(i, selecoes[k]);
    espera_padrao(p, padrao_de(l[i][0] - 'a' + 1));
  }

  LRESULT botao = SendMessageW(p.dialogo, DM_GETDEFID, 0, 0);
  VERIFICA_IGUAL((long long)HIWORD(botao), (long long)DC_HASDEFID);
  VERIFICA_IGUAL((long long)LOWORD(botao), (long long)IDOK);
  tecla_real("Return");
  sincroniza(p);
  VERIFICA(!terminou(p, 500));
  VERIFICA(IsWindowVisible(p.dialogo));
  VERIFICA(!aparece_caixa(p, 200));
  VERIFICA_IGUAL(selecionada(p.dialogo), 0);
  encerra(p);
}

// --- commands inside the About box's loop ----------------------------------------------------
// The About box has no owner, so the dialog stays usable while it shows, and its commands
// are handled inside the box's own message loop: selecting a file lays out its description,
// and "Enviar Arquivo para Placa" sends it, both clicked through the X server. Once the box
// is closed and the About command has returned, the dialog is as it was: the same
// selection, the same pane when it is repainted, the same lista.bin, and no further start
// of the loader.
CASO(sobre_aberto_selecao_e_envio) {
  escreve_arquivo("a.hex", "3A");
  escreve_arquivo("a.txt", descricao(2));
  escreve_arquivo("b.hex", "C0FFEE");
  escreve_arquivo("b.txt", descricao(5));
  instala_carregador();
  programa p = inicia();
  seleciona(p, "a.hex");
  espera_padrao(p, padrao_de(2));

  pressiona(p.dialogo, ID_SOBRE);
  caixa sobre = espera_caixa(p);
  VERIFICA_IGUAL(sobre.titulo, "Sobre...");
  VERIFICA(sobre.dono == NULL);
  // Away from the dialog, so that its pixels can be read.
  RECT r;
  GetWindowRect(p.dialogo, &r);
  VERIFICA(
      SetWindowPos(sobre.janela, NULL, 0, r.bottom + 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
  VERIFICA(habilitada(p.dialogo));

  // Real clicks: a dialog disabled under the box would not get them.
  HWND lista = GetDlgItem(p.dialogo, ID_LISTA);
  int altura = (int)SendMessageW(lista, LB_GETITEMHEIGHT, 0, 0);
  int b = linha_de(p.dialogo, "b.hex");
  clica_real(lista, 20, b * altura + altura / 2);
  sincroniza(p);
  VERIFICA_IGUAL(selecionada(p.dialogo), b);
  imagem durante = espera_padrao(p, padrao_de(5));
  HWND enviar = GetDlgItem(p.dialogo, ID_ENVIAR);
  GetClientRect(enviar, &r);
  clica_real(enviar, r.right / 2, r.bottom / 2);
  confere_carregador(1, "\xC0\xFF\xEE");
  sincroniza(p);
  // No box of its own: only the About box stands.
  std::vector<HWND> abertas = caixas_abertas(p.pi.dwProcessId);
  VERIFICA_IGUAL((long long)abertas.size(), 1LL);
  VERIFICA(abertas[0] == sobre.janela);

  fecha_caixa(sobre);
  sincroniza(p);
  VERIFICA(caixas_abertas(p.pi.dwProcessId).empty());
  VERIFICA(habilitada(p.dialogo));
  VERIFICA_IGUAL(selecionada(p.dialogo), b);
  imagem depois = tapa_e_repinta(p);
  for (int y = PAINEL.y0; y < PAINEL.y1; y++)
    for (int x = PAINEL.x0; x < PAINEL.x1; x++)
      if (durante.em(x, y) != depois.em(x, y)) FALHA("a prévia mudou em (%d,%d) ao fechar a caixa", x, y);
  VERIFICA_IGUAL(em_hexadecimal(conteudo("lista.bin"), PARA_LER), "C0 FF EE");
  verifica_inicios(p, 1);
  encerra(p);
}
