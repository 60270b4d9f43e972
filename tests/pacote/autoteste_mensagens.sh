#!/usr/bin/env bash
# Shows that verifica_mensagens.py misses nothing it must see, in both guides. LEIAME: a guide
# that shows each message of a small table but the one marked "Native build only", wrapped
# and with its placeholders in capitals, passes; one where a message lost a word, changed a
# word, lost its place for a number, shows only its start or gains a final period, or that
# shows the native one, gets one FALHA line naming that message, and nothing else. Manual
# page: one that shows the native message, across roff lines and fonts, passes; one without
# it, with it only in a roff comment (where a reader of the source would see it and a reader
# of the page would not) or with a final period gets one FALHA line naming it.
#   autoteste_mensagens.sh
set -uo pipefail
aqui=$(cd "$(dirname "$0")" && pwd)
trabalho=$(mktemp -d)
trap 'rm -rf "$trabalho"' EXIT
erro=0

cat >"$trabalho/tabela.h" <<'EOT'
// A table as the tests keep theirs.
static const char *const SIMPLES = "Não foi possível abrir o arquivo \"%s\": %s.";
static const char *const EM_DUAS =
    "converte_prom: erro de leitura em %s após %llu bytes: "
    "%s";
static const char *const COM_ERRO = "Falhou: erro 21 do sistema";
static const char *const NUMERO = "%s: formato correto, %llu bytes, CRC-32 %08lX";
static const char *const VERSAO = "converte_prom %s";
// Native build only; exit code 0.
static const char *const NATIVA = "converte_prom: %s ficou com o seu grupo";
// The next one is for both: the mark above is its neighbour's.
static const char *const DEPOIS = "converte_prom: %s foi gravado";
// static const char *const COMENTADA = "converte_prom: nunca foi escrita";
EOT

# escreve NOME: standard input (UTF-8, LF) into NOME in Windows-1252 with CR LF.
escreve() { sed 's/$/\r/' | iconv -f UTF-8 -t CP1252 >"$trabalho/$1"; }

escreve bom.txt <<'EOT'
MENSAGENS

"Não foi possível abrir o arquivo "NOME":
CAUSA."
    Explicação.

"converte_prom: erro de leitura em ARQUIVO após N bytes: CAUSA"
"Falhou: erro N do sistema"
"ARQUIVO: formato correto, N bytes, CRC-32 XXXXXXXX"
"converte_prom 1.3.0"
"converte_prom: ARQUIVO foi gravado"
EOT

# Each faulty guide and the one message it must be caught on: missing, or shown though only
# the native build prints it.
escreve sem_palavra.txt <<'EOT'
"Não foi possível abrir "NOME": CAUSA."
"converte_prom: erro de leitura em ARQUIVO após N bytes: CAUSA"
"Falhou: erro N do sistema"
"ARQUIVO: formato correto, N bytes, CRC-32 XXXXXXXX"
"converte_prom 1.3.0"
"converte_prom: ARQUIVO foi gravado"
EOT
escreve outra_palavra.txt <<'EOT'
"Não foi possível abrir o arquivo "NOME": CAUSA."
"converte_prom: erro de gravação em ARQUIVO após N bytes: CAUSA"
"Falhou: erro N do sistema"
"ARQUIVO: formato correto, N bytes, CRC-32 XXXXXXXX"
"converte_prom 1.3.0"
"converte_prom: ARQUIVO foi gravado"
EOT
escreve sem_numero.txt <<'EOT'
"Não foi possível abrir o arquivo "NOME": CAUSA."
"converte_prom: erro de leitura em ARQUIVO após N bytes: CAUSA"
"Falhou: erro do sistema"
"ARQUIVO: formato correto, N bytes, CRC-32 XXXXXXXX"
"converte_prom 1.3.0"
"converte_prom: ARQUIVO foi gravado"
EOT
escreve so_o_comeco.txt <<'EOT'
"Não foi possível abrir o arquivo "NOME": CAUSA."
"converte_prom: erro de leitura em ARQUIVO após N bytes: CAUSA"
"Falhou: erro N do sistema"
"ARQUIVO: formato correto, N bytes"
"converte_prom 1.3.0"
"converte_prom: ARQUIVO foi gravado"
EOT
escreve com_ponto.txt <<'EOT'
"Não foi possível abrir o arquivo "NOME": CAUSA."
"converte_prom: erro de leitura em ARQUIVO após N bytes: CAUSA"
"Falhou: erro N do sistema"
"ARQUIVO: formato correto, N bytes, CRC-32 XXXXXXXX."
"converte_prom 1.3.0"
"converte_prom: ARQUIVO foi gravado"
EOT
escreve com_a_nativa.txt <<'EOT'
"Não foi possível abrir o arquivo "NOME": CAUSA."
"converte_prom: erro de leitura em ARQUIVO após N bytes: CAUSA"
"Falhou: erro N do sistema"
"ARQUIVO: formato correto, N bytes, CRC-32 XXXXXXXX"
"converte_prom 1.3.0"
"converte_prom: ARQUIVO foi gravado"
"converte_prom: ARQUIVO ficou com o seu grupo"
    Só no Linux.
EOT

# confere GUIA NOME FRASE ARGUMENTOS...: the check of GUIA gives exactly one FALHA, on NOME,
# with FRASE in it.
confere() {
  local guia=$1 nome=$2 frase=$3
  shift 3
  saida=$(python3 "$aqui/verifica_mensagens.py" "$@" "$trabalho/tabela.h")
  codigo=$?
  falhas=$(printf '%s\n' "$saida" | grep -c '^FALHA')
  if [ $codigo -ne 1 ] || [ "$falhas" -ne 1 ] || ! printf '%s\n' "$saida" | grep -q "^FALHA: $frase $nome[:,]"; then
    echo "FALHA: $guia deveria dar só a falha \"$frase $nome\" (código $codigo):"$'\n'"$saida"
    erro=1
  fi
}

if ! saida=$(python3 "$aqui/verifica_mensagens.py" --leiame "$trabalho/bom.txt" "$trabalho/tabela.h"); then
  echo "FALHA: o guia certo foi recusado:"$'\n'"$saida"
  erro=1
fi
for par in sem_palavra:SIMPLES outra_palavra:EM_DUAS sem_numero:COM_ERRO so_o_comeco:NUMERO \
  com_ponto:NUMERO; do
  guia=${par%%:*} nome=${par##*:}
  confere "$guia.txt" "$nome" "o guia não mostra" --leiame "$trabalho/$guia.txt"
done
confere com_a_nativa.txt NATIVA "o guia mostra" --leiame "$trabalho/com_a_nativa.txt"

# The manual page, in roff as the package holds it.
pagina() {
  {
    printf '.TH TESTE 1 2027-01-01 "teste 1.0" "Comandos do usuário"\n.SH NOME\nteste \\- um teste\n'
    printf '.SH DESCRIÇÃO\n'
    cat
  } >"$trabalho/$1"
}
pagina bom.1 <<'EOT'
As outras mensagens ficam no LEIAME.
.TP
.B converte_prom: ARQUIVO ficou
com o seu
.I grupo
Só no Linux.
EOT
pagina sem_a_nativa.1 <<'EOT'
.TP
.B converte_prom: ARQUIVO foi gravado
Nada mais.
EOT
pagina no_comentario.1 <<'EOT'
.\" converte_prom: ARQUIVO ficou com o seu grupo
Esta mensagem só está no comentário.
EOT
pagina com_ponto.1 <<'EOT'
converte_prom: ARQUIVO ficou com o seu grupo.
EOT

if ! command -v man >/dev/null; then
  [ $erro -eq 0 ] && echo "PULADO: sem o comando man (pacote man-db), a página de manual não é lida"
  [ $erro -eq 0 ] && exit 77
  exit 1
fi
if ! saida=$(python3 "$aqui/verifica_mensagens.py" --manual "$trabalho/bom.1" "$trabalho/tabela.h"); then
  echo "FALHA: a página de manual certa foi recusada:"$'\n'"$saida"
  erro=1
fi
for pagina in sem_a_nativa no_comentario com_ponto; do
  confere "$pagina.1" NATIVA "a página de manual não mostra" --manual "$trabalho/$pagina.1"
done
[ $erro -eq 0 ] && echo "OK: a verificação das mensagens recusa o que deve"
exit $erro
