# Sourced: sets WINE, WINESERVER and WINEPREFIX for one architecture (64 or 32) and a
# state folder, and defines prepara_prefixo, which makes the private prefix once.
#   source wine.sh 64|32 ESTADO [DPI]
# With a DPI (120, 144) the prefix is another one, ESTADO/prefixo-dpiDPI, whose display
# reports that many dots per inch (HKCU\Control Panel\Desktop, LogPixels), as Windows set to
# larger text does; ESTADO/prefixo, the one the cases share, is never changed for it.
arq_wine=$1 estado_wine=$2 dpi_wine=${3:-}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEPREFIX="$estado_wine/prefixo${dpi_wine:+-dpi$dpi_wine}"
# Locales the cases start a program in that the machine need not have (see ambiente.sh).
export LOCALES_E2E="$estado_wine/locales"
export WINESERVER=/usr/lib/wine/wineserver64
if [ "$arq_wine" = 64 ]; then
  export WINEARCH=win64 WINE=/usr/lib/wine/wine64
else
  export WINEARCH=win32 WINE=/usr/lib/wine/wine
fi

# What a prefix made by this script holds; a prefix marked with another version (or made
# before prefixes were marked with one) is made again.
#   1  the prefix, unmanaged windows, no crash dialog
#   2  and vgasys.fon, the face "System": without it Wine draws the system font with
#      DejaVu Sans Bold, whose dialog units are 9 x 16 pixels instead of Windows' 8 x 16
#   3  and the Windows the build is for (HKCU\Software\Wine, Version): winxp (5.1, build
#      2600) for the 32-bit prefix, the lab's ISA PCs; win10 for the 64-bit one. A new
#      prefix of this Wine would report Windows 7
#   4  and its copies of Wine's own DLLs are links to the Wine package's files (liga_dlls)
# A prefix with a DPI of its own is marked with it too ("3 dpi120").
VERSAO_PREFIXO="4${dpi_wine:+ dpi$dpi_wine}"
FONTE_SISTEMA=/usr/share/wine/fonts/vgasys.fon

# liga_dlls PASTA ORIGEM...: each file under PASTA that is byte for byte the file of the
# same name in the first ORIGEM folder that has one becomes a link to that file. wineboot
# copies every DLL of Wine into the prefix, 1.3 GB for a 64-bit one; a test run keeps
# about ten prefixes (both builds, three DPIs, the fault runs, the demo), too many for a
# small disk. Wine loads a linked DLL as it loads the copy; a file that differs stays.
liga_dlls() {
  local pasta=$1 f nome o
  shift
  [ -d "$pasta" ] || return 0
  find "$pasta" -type f -print0 | while IFS= read -r -d '' f; do
    nome=${f##*/}
    for o in "$@"; do
      [ -f "$o/$nome" ] || continue
      if cmp -s "$f" "$o/$nome"; then ln -sf "$o/$nome" "$f" || return 1; fi
      break
    done
  done
}
DLLS_64=(/usr/lib/x86_64-linux-gnu/wine/x86_64-windows /usr/lib/wine/x86_64-windows)
DLLS_32=(/usr/lib/i386-linux-gnu/wine/i386-windows /usr/lib/wine/i386-windows)

# prepara_prefixo [gerenciado]: "gerenciado" leaves the windows to the desktop's window
# manager, for a person at a real display. One prefix is made at a time on this machine:
# wineboot copies all of Wine's DLLs before liga_dlls links them, and the fixtures that
# start together would otherwise hold several full copies at once.
prepara_prefixo() {
  [ "$(cat "$WINEPREFIX/.versao" 2>/dev/null)" = "$VERSAO_PREFIXO" ] && return 0
  (
    flock 9 || { echo "não consegui a vez de fazer o prefixo ($TRAVA_PREFIXOS)" >&2; exit 1; }
    faz_prefixo "$@"
  ) 9>>"$TRAVA_PREFIXOS"
}
TRAVA_PREFIXOS="${TMPDIR:-/tmp}/carrega_fpga-prefixos.trava"

faz_prefixo() {
  [ "$(cat "$WINEPREFIX/.versao" 2>/dev/null)" = "$VERSAO_PREFIXO" ] && return 0
  [ -f "$FONTE_SISTEMA" ] || { echo "falta $FONTE_SISTEMA (pacote fonts-wine)" >&2; return 1; }
  "$WINESERVER" -k >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
  mkdir -p "$(dirname "$WINEPREFIX")"
  "$WINE" wineboot -i >/dev/null 2>&1 </dev/null
  # Without a window manager Wine waits about 2 s whenever a captioned window hides;
  # unmanaged windows avoid that and change nothing the program sees.
  if [ "${1:-}" != gerenciado ]; then
    "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 </dev/null
  fi
  "$WINE" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 </dev/null
  # The Windows the build is for: XP for the 32-bit one, 10 for the 64-bit one.
  local windows=winxp
  [ "$arq_wine" = 64 ] && windows=win10
  "$WINE" reg add 'HKCU\Software\Wine' /v Version /d "$windows" /f >/dev/null 2>&1 </dev/null
  if [ -n "$dpi_wine" ]; then
    "$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi_wine" /f \
      >/dev/null 2>&1 </dev/null || { echo "não consegui pôr LogPixels $dpi_wine no prefixo" >&2; return 1; }
  fi
  "$WINESERVER" -w
  # That one file only: the rest of fonts-wine would also change "MS Shell Dlg", the face
  # of the message boxes.
  cp "$FONTE_SISTEMA" "$WINEPREFIX/drive_c/windows/Fonts/"
  local janelas="$WINEPREFIX/drive_c/windows"
  if [ "$arq_wine" = 64 ]; then
    liga_dlls "$janelas/system32" "${DLLS_64[@]}" && liga_dlls "$janelas/syswow64" "${DLLS_32[@]}"
  else
    liga_dlls "$janelas/system32" "${DLLS_32[@]}"
  fi || { echo "não consegui ligar as DLLs do prefixo às do Wine" >&2; return 1; }
  echo "$VERSAO_PREFIXO" >"$WINEPREFIX/.versao"
}
