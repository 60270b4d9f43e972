#!/usr/bin/env bash
# Shows that verifica_diagramacao.py refuses what it must: a guide laid out as it should be
# passes, and one with each fault (a line of 80 columns, a tab, an underline of the wrong
# length, continuation lines of a list and of a table out of line, an item inside the text
# of the one above) gets one FALHA line for each, and nothing else. Widths are counted in
# characters of the text the reader gets: 79 accented letters pass, and a source line that
# only @PROJECT_VERSION@ makes longer than 79 passes once the version fills it, while one
# that the version leaves at 80 does not.
#   autoteste_diagramacao.sh
set -uo pipefail
aqui=$(cd "$(dirname "$0")" && pwd)
trabalho=$(mktemp -d)
trap 'rm -rf "$trabalho"' EXIT
erro=0

# escreve NOME: standard input (UTF-8, LF) into NOME in Windows-1252 with CR LF.
escreve() { sed 's/$/\r/' | iconv -f UTF-8 -t CP1252 >"$trabalho/$1"; }

setenta_e_nove=$(printf 'é%.0s' $(seq 79))
escreve bom.txt <<EOT
Título do guia
==============

Um parágrafo na coluna 1.
$setenta_e_nove
O pacote carrega_fpga-@PROJECT_VERSION@-win32.zip, com a soma SHA-256 dele, ao lado.

  - um item cuja linha
    continua sob o texto dele;
      - um item dentro dele,
        com a sua continuação;
    e de novo o item de fora;
      comando -recuado
  - outro item.
Texto depois da lista, na coluna 1.

  1. Um passo
     que continua.

  nome.exe   o que ele é, numa linha
             que continua sob a segunda coluna
  outro.txt  mais uma linha da tabela

"Uma mensagem entre aspas que
continua na coluna 1."
    A explicação dela, recuada,
      - com uma lista
        alinhada;
    e o fim da explicação.
EOT

escreve ruim.txt <<EOT
Título do guia
=========

Esta linha tem oitenta caracteres: $(printf 'x%.0s' $(seq 45))
uma$(printf '\t')tabulação

  - um item
   continuado fora do texto;
  - outro item
  na coluna do marcador;
  - um terceiro
   - com um item dentro do texto dele.

  nome.exe   o que ele é
            continuado fora da coluna

Com a versão no lugar, esta linha tem 80 colunas: o carrega_fpga-@PROJECT_VERSION@-win32.zip
EOT

saida=$(python3 "$aqui/verifica_diagramacao.py" --versao 1.4.0 "$trabalho/bom.txt" 2>&1)
rc=$?
[ $rc -eq 0 ] && [ -z "$saida" ] || { echo "o guia bem diagramado foi recusado ($rc):"; echo "$saida"; erro=1; }

saida=$(python3 "$aqui/verifica_diagramacao.py" --versao 1.4.0 "$trabalho/ruim.txt" 2>&1)
rc=$?
echo "$saida"
[ $rc -eq 1 ] || { echo "verifica_diagramacao.py deu $rc, e não 1"; erro=1; }
esperadas=(
  "FALHA: ruim.txt, linha 2: sublinhado de 9 caracteres sob um título de 14"
  "FALHA: ruim.txt, linha 4: 80 colunas (no máximo 79)"
  "FALHA: ruim.txt, linha 5: tabulação (as colunas ficam incertas)"
  "FALHA: ruim.txt, linha 8: continuação na coluna 4; o texto do item começa na coluna 5"
  "FALHA: ruim.txt, linha 10: continuação na coluna 3; o texto do item começa na coluna 5"
  "FALHA: ruim.txt, linha 12: item na coluna 4, dentro do recuo do item acima (texto na coluna 5)"
  "FALHA: ruim.txt, linha 15: continuação na coluna 13; a coluna da tabela é a 14"
  "FALHA: ruim.txt, linha 17: 80 colunas (no máximo 79)"
)
for linha in "${esperadas[@]}"; do
  grep -qxF -- "$linha" <<<"$saida" || { echo "faltou: $linha"; erro=1; }
done
[ "$(grep -c '^FALHA' <<<"$saida")" -eq ${#esperadas[@]} ] || { echo "falhas a mais que as esperadas"; erro=1; }

[ $erro -eq 0 ] && echo "OK: verifica_diagramacao.py recusa cada falha e aceita o guia certo"
exit $erro
