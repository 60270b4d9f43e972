#!/usr/bin/env bash
# Shows that verifica_mensagens.py misses nothing it must see: a guide that shows each
# message of a small table, wrapped and with its placeholders in capitals, passes; one where
# a message lost a word, changed a word, lost its place for a number, shows only its start or
# gains a final period gets one FALHA line naming that message, and nothing else.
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
EOT

# Each faulty guide and the one message it must be caught missing.
escreve sem_palavra.txt <<'EOT'
"Não foi possível abrir "NOME": CAUSA."
"converte_prom: erro de leitura em ARQUIVO após N bytes: CAUSA"
"Falhou: erro N do sistema"
"ARQUIVO: formato correto, N bytes, CRC-32 XXXXXXXX"
"converte_prom 1.3.0"
EOT
escreve outra_palavra.txt <<'EOT'
"Não foi possível abrir o arquivo "NOME": CAUSA."
"converte_prom: erro de gravação em ARQUIVO após N bytes: CAUSA"
"Falhou: erro N do sistema"
"ARQUIVO: formato correto, N bytes, CRC-32 XXXXXXXX"
"converte_prom 1.3.0"
EOT
escreve sem_numero.txt <<'EOT'
"Não foi possível abrir o arquivo "NOME": CAUSA."
"converte_prom: erro de leitura em ARQUIVO após N bytes: CAUSA"
"Falhou: erro do sistema"
"ARQUIVO: formato correto, N bytes, CRC-32 XXXXXXXX"
"converte_prom 1.3.0"
EOT
escreve so_o_comeco.txt <<'EOT'
"Não foi possível abrir o arquivo "NOME": CAUSA."
"converte_prom: erro de leitura em ARQUIVO após N bytes: CAUSA"
"Falhou: erro N do sistema"
"ARQUIVO: formato correto, N bytes"
"converte_prom 1.3.0"
EOT
escreve com_ponto.txt <<'EOT'
"Não foi possível abrir o arquivo "NOME": CAUSA."
"converte_prom: erro de leitura em ARQUIVO após N bytes: CAUSA"
"Falhou: erro N do sistema"
"ARQUIVO: formato correto, N bytes, CRC-32 XXXXXXXX."
"converte_prom 1.3.0"
EOT

if ! saida=$(python3 "$aqui/verifica_mensagens.py" "$trabalho/bom.txt" "$trabalho/tabela.h"); then
  echo "FALHA: o guia certo foi recusado:"$'\n'"$saida"
  erro=1
fi
for par in sem_palavra:SIMPLES outra_palavra:EM_DUAS sem_numero:COM_ERRO so_o_comeco:NUMERO \
  com_ponto:NUMERO; do
  guia=${par%%:*} nome=${par##*:}
  saida=$(python3 "$aqui/verifica_mensagens.py" "$trabalho/$guia.txt" "$trabalho/tabela.h")
  codigo=$?
  falhas=$(printf '%s\n' "$saida" | grep -c '^FALHA')
  if [ $codigo -ne 1 ] || [ "$falhas" -ne 1 ] || ! printf '%s\n' "$saida" | grep -q "^FALHA: o guia não mostra $nome:"; then
    echo "FALHA: $guia.txt deveria dar só a falta de $nome (código $codigo):"$'\n'"$saida"
    erro=1
  fi
done
[ $erro -eq 0 ] && echo "OK: a verificação das mensagens recusa o que deve"
exit $erro
