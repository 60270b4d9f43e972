// Directory search by wildcard pattern, in the findfirst/findnext form the catalogue uses.
// Two implementations are chosen at link time: busca_win32.cpp (FindFirstFileW) for the
// program, the stand-in tests/substitutos/busca.cpp (opendir) for the native tests.
#ifndef CARREGA_BUSCA_H
#define CARREGA_BUSCA_H

// Search record. Only ff_name and ff_exato are read by the catalogue; ff_busca and
// ff_sufixo belong to the implementation (the open search and the "*.ext" suffix that names
// must end with). ff_exato is true when ff_name is exactly the entry's own name. It is false
// when the entry's name has a character that the program's code page cannot spell (on
// Windows; a native name is always its own): ff_name would then name another file, or none,
// and must not be used. The classic record's size, attribute, time and date are not kept:
// nothing reads them.
struct ffblk {
  void *ff_busca;
  char ff_sufixo[16];
  bool ff_exato;
  char ff_name[256];
};

// Attribute 0 asks for normal files only: plain, read-only or archive files; never
// directories, hidden or system files. Both return 0 when an entry was found and its
// name is in ff_name, anything else when there is none (no match, end, or any error).
// Only patterns of the form "*.ext" are matched, and the extension is compared without
// regard to letter case, so "*.hex" finds a.hex and CONTADOR.HEX but never a name that
// only matched through another spelling of it (the 8.3 short name, on Windows). A search
// that its caller leaves before its end (the catalogue stops at 1000 names and ends
// nothing) stays open in each implementation until the next findfirst closes it.
int findfirst(const char *padrao, struct ffblk *atributos, int atributo);
int findnext(struct ffblk *atributos);

#endif
