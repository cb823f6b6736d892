#!/usr/bin/env bash
# Sets up the machine, builds the engine and the showcase (examples/showcase, a small stock
# catalogue) and runs it: on a display, in a window for you to use; without one, under its tour
# script (examples/showcase/tour.kws), which adds two items, prints the list, opens the About box
# and quits, leaving screenshots and the printed PDF whose paths it prints. Then it prints the
# engine's service count.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh"
"$top/tools/build.sh" product kwrun showcase
emulator=$(sed -n 's/^KW_EMULATOR:[A-Z]*=//p' "$top/build/product/CMakeCache.txt")
kwrun() { ${emulator:+"$emulator"} "$top/build/product/kwrun" "$@"; }

# The program and its catalogue (made with sample items on its first run) live here.
run="$top/build/example"
mkdir -p "$run"
cp "$top/build/product/examples/images/showcase" "$run/showcase"

# A display answers when its socket takes a connection (local :N, or host:N over TCP).
display_answers() {
  [ -n "${DISPLAY:-}" ] && [ -f "$top/platform/display/x11_display.h" ] || return 1
  python3 - "$DISPLAY" <<'EOF'
import socket, sys
host, _, rest = sys.argv[1].rpartition(":")
number = int(rest.split(".")[0] or 0)
try:
    if host in ("", "unix"):
        s = socket.socket(socket.AF_UNIX); s.settimeout(2); s.connect("/tmp/.X11-unix/X%d" % number)
    else:
        s = socket.create_connection((host, 6000 + number), timeout=2)
except OSError:
    sys.exit(1)
EOF
}

if display_answers; then
  echo "== running the showcase on $DISPLAY (its catalogue is $run/catalogue.kwdb); close it to go on"
  status=0
  (cd "$run" && KW_DISPLAY=x11 kwrun ./showcase) || status=$?
  echo "== exit status $status (0 is a normal end)"
else
  # The tour starts from the sample items each time.
  rm -f "$run"/catalogue.kwdb "$run"/catalogue.kwdb-journal
  shots="$run/tour"
  rm -rf "$shots"
  mkdir -p "$shots"
  echo "== no display: the showcase runs its tour ($top/examples/showcase/tour.kws)"
  status=0
  (cd "$shots" && KW_DISPLAY=headless KW_PRINT_FOLDER="$shots" kwrun --script "$top/examples/showcase/tour.kws" "$run/showcase") || status=$?
  echo "== exit status $status (0 is a normal end)"
  echo "== what the tour left, to open:"
  find "$shots" -maxdepth 1 \( -name '*.png' -o -name '*.pdf' \) | sort
fi
echo "== the engine's services: $(kwrun --services | tail -n 1)"
