// The Windows each build's cases run as: the 32-bit build is for the lab's Windows XP PCs,
// the 64-bit one for Windows 10 and 11, and the Wine prefixes (wine.sh) report those.
#include <windows.h>

#include <string.h>

#include "tests/e2e/driver.h"

// RtlGetVersion tells the version the system reports, whatever the manifest of the program
// that asks declares (GetVersionEx tells a program without one 6.2 under Windows 10).
typedef LONG(WINAPI *funcao_rtlgetversion)(OSVERSIONINFOW *);

CASO(versao_do_windows) {
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  VERIFICA(ntdll != NULL);
  funcao_rtlgetversion versao = (funcao_rtlgetversion)(void (*)(void))GetProcAddress(ntdll, "RtlGetVersion");
  VERIFICA(versao != NULL);
  OSVERSIONINFOW v;
  memset(&v, 0, sizeof v);
  v.dwOSVersionInfoSize = sizeof v;
  VERIFICA_IGUAL((long long)versao(&v), 0LL);
  anota("Windows %lu.%lu, build %lu", (unsigned long)v.dwMajorVersion, (unsigned long)v.dwMinorVersion,
        (unsigned long)v.dwBuildNumber);
  VERIFICA_IGUAL((long long)v.dwPlatformId, (long long)VER_PLATFORM_WIN32_NT);
#ifdef _WIN64
  VERIFICA_IGUAL((long long)v.dwMajorVersion, 10LL);
  VERIFICA_IGUAL((long long)v.dwMinorVersion, 0LL);
  VERIFICA(v.dwBuildNumber >= 10240);  // the first build of Windows 10
#else
  VERIFICA_IGUAL((long long)v.dwMajorVersion, 5LL);
  VERIFICA_IGUAL((long long)v.dwMinorVersion, 1LL);
  VERIFICA_IGUAL((long long)v.dwBuildNumber, 2600LL);
#endif
}

// The driver's own skip, seen through to CTest's count: this walk always skips, and
// autoteste_pula.sh, which runs it as the row e2e_ARQ_autoteste_pula, wants exit code 77 and
// the line "PULADO: ..." and then skips itself. Were PULA to end the driver with 0, every
// case that skips would pass unseen, and this row would fail.
ROTEIRO(autoteste_pula) {
  PULA("autoteste: este caso sempre pula, para mostrar que um caso pulado conta como pulado");
}
