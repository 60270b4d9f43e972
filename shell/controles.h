/* Control identifiers of the main dialog, shared by the dialog template and the code. */
#ifndef CARREGA_CONTROLES_H
#define CARREGA_CONTROLES_H

#define ID_LISTA 50
#define ID_ENVIAR 52
#define ID_ENCERRAR 53
#define ID_SOBRE 54

#endif
