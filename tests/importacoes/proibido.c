/* What the import check must refuse: a function that came with Vista (GetTickCount64), a
   DLL outside the four (ADVAPI32) and an import by ordinal (from ordinal.def). */
#include <windows.h>

void __stdcall Ordinal100(void);

int main(void) {
  HKEY chave;
  ULONGLONG t = GetTickCount64();
  RegOpenKeyA(HKEY_CURRENT_USER, "x", &chave);
  Ordinal100();
  return (int)t;
}
