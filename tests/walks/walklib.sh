# Shared helpers of the GUI walks: source it from a walk script (not run by CI).
# Needs Xvfb, openbox, xdotool, imagemagick and sqlite3; DISPLAY_NUM picks the display (default 11).
set -u
ROOT=${ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
BIN=${TULMO_BUILD_DIR:-$ROOT/build}/bin
DISPLAY_NUM=${DISPLAY_NUM:-11}
export DISPLAY=:$DISPLAY_NUM
WORK=${WORK:-$(mktemp -d /tmp/tulmo-walk.XXXXXX)}
SHOTS=${SHOTS:-$WORK/shots}
mkdir -p "$SHOTS"
DB=$WORK/tulmo-final.db
APP_PID=

log() { echo "[walk] $*"; }

# Starts Xvfb and openbox on the display unless they already run there.
start_display() {
  if ! xdpyinfo >/dev/null 2>&1; then
    Xvfb ":$DISPLAY_NUM" -screen 0 1600x1000x24 >"$WORK/xvfb.log" 2>&1 &
    sleep 1
  fi
  # A window manager of this display says so on its root window; one on another display does not count.
  if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
    openbox >"$WORK/openbox.log" 2>&1 &
    sleep 1
  fi
}

# Starts the program in the working folder with a fresh copy of the delivered database.
start_app() {
  [ -f "$DB" ] || cp "$BIN/tulmo-final.db" "$DB"
  (cd "$WORK" && exec "$BIN/ui-tulmo" >"$WORK/app.log" 2>&1) &
  APP_PID=$!
  for _ in $(seq 50); do
    xdotool search --name '^Tulmo' >/dev/null 2>&1 && break
    sleep 0.2
  done
  sleep 2
  local win
  win=$(xdotool search --name '^Tulmo' | head -1)
  xdotool windowmove "$win" 0 0 windowsize "$win" 1600 1000
  sleep 1
}

stop_app() { [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null; wait "$APP_PID" 2>/dev/null; APP_PID=; }

shot() { import -window root "$SHOTS/$1.png"; log "shot $SHOTS/$1.png"; }
click() { xdotool mousemove "$1" "$2" click 1; sleep "${3:-0.8}"; }
dclick() { xdotool mousemove "$1" "$2" click --repeat 2 --delay 80 1; sleep "${3:-0.8}"; }
key() { xdotool key "$@"; sleep 0.8; }
sql() { sqlite3 "$DB" "$@"; }
# The names of the top-level windows that are mapped (message boxes show as their own windows).
windows() { xdotool search --onlyvisible --name '.' getwindowname %@ 2>/dev/null | sort | uniq; }
