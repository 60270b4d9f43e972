// Case twins: on a folder that tells letter case apart (Wine over a Unix folder, a share of
// another system), several entries may share a name but for case, and opening that name
// reaches whichever of them the file system finds first. Two implementations, chosen at link
// time: gemeos_win32.cpp (FindFirstFileW) for the program, the stand-in
// tests/substitutos/gemeos.cpp (opendir) for the native tests.
#ifndef CARREGA_GEMEOS_H
#define CARREGA_GEMEOS_H

// Counts the entries of the working directory whose names equal nome but for letter case,
// nome itself among them, of any kind (a folder too), and sets exato when one of them is
// spelled exactly as nome. nome is a bare name of that folder (no folder part, no wildcard),
// in the program's code page. 0 when there is none; -1 when the folder cannot be searched,
// and then exato is false.
int conta_gemeos(const char *nome, bool *exato);

#endif
