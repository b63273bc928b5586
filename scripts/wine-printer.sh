# Sourced by scripts/test-windows and scripts/test-windows-window, from the
# project's folder: the wine they share and the virtual printer behind its
# COM1.

# A wine of our own under build/, so a user's ~/.wine is never touched; no
# Mono or Gecko (nothing here needs them, and their installers would ask).
export WINEPREFIX=$PWD/build/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# start_virtual_printer SIM OUT [OPTION...]: the Linux virtual printer in the
# background, its first line (the pseudo-terminal) written to OUT; sets
# sim_pid and pty.
start_virtual_printer() {
  local sim=$1 out=$2
  shift 2
  "$sim" "$@" >"$out" &
  sim_pid=$!
  for _ in $(seq 100); do [ -s "$out" ] && break; sleep 0.1; done
  pty=$(head -n 1 "$out")
  [ -c "$pty" ] || { echo "$(basename "$0"): the virtual printer gave no pseudo-terminal" >&2; exit 1; }
}

# map_com1 PTY: wine's COM1 leads to PTY from the next start of wine on.
# Wine's mount manager makes dosdevices/com1 from this registry value when
# its services start, so the value is set first and wine stopped after it.
# On a real machine COM1 is a real port: unless it leads to the virtual
# printer, nothing is sent.
map_com1() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  wine reg add 'HKLM\Software\Wine\Ports' /v COM1 /d "$1" /f </dev/null >/dev/null 2>&1
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}
