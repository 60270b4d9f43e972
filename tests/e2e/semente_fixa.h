// The seed that converte_prom_semente.exe draws its temporary names from, which the case
// converte_temporario_ocupado takes to make those names first.
#ifndef CARREGA_E2E_SEMENTE_FIXA_H
#define CARREGA_E2E_SEMENTE_FIXA_H

#define SEMENTE_FIXA 0x5EED1u

#endif
