# A host on this desktop and a controller on a second one. For rows.sh, which sets $monitor.

program=build/release/qel-remote
meter=build/release/qel-meter
code=BENCH-BENCH-BENCH-BENCH-BENCH
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; wait' EXIT

await() {
  for _ in {1..1200}; do
    "$@" >/dev/null 2>&1 && return
    sleep 0.05
  done
  echo "bench: gave up waiting for: $*" >&2
  tail -n 20 "$work"/*.log >&2
  exit 1
}

# Keeps a program's output, each line behind the time of day.
log_to() {
  while IFS= read -r line; do echo "$EPOCHREALTIME $line"; done >"$work/$1.log"
}

start_second_desktop() {
  scripts/desktop --same-network --monitor "$monitor" \
    bash -c 'export -p >"$0.part" && mv "$0.part" "$0" && exec sleep infinity' "$work/environment" &
  await test -e "$work/environment"
  viewing_display=$(over_there printenv DISPLAY)
}

over_there() (
  source "$work/environment"
  exec "$@"
)

# usage: start_host [SETTINGS_AS_JSON]
start_host() {
  mkdir -p "$HOME/.config/org.qel.remote"
  echo "{${1:-}}" >"$HOME/.config/org.qel.remote/settings.json"
  QEL_PASSWORD=$code $program --auto-host > >(log_to host) 2>&1 &
  host=$!
  await bash -c '[[ $(ss -Hltn sport = 17999) ]]'
}

start_controller() {
  (source "$work/environment" && exec $program --auto-client 127.0.0.1 17999 $code) > >(log_to controller) 2>&1 &
  controller=$!
}

has_had_pictures() {
  (($(grep -c 视频格式 "$work/controller.log") >= $1))
}

# Ends with the host's picture filling the second desktop. Takes what start_host takes.
start_session() {
  start_second_desktop
  start_host "$@"
  start_controller
  await has_had_pictures 1
  window=$(over_there xdotool search --sync --onlyvisible --pid $controller | head -n 1)
  $meter full-screen "$viewing_display" "$window"
  # The controller draws a badge where the mouse is, which would count against the picture's sharpness.
  over_there xdotool sleep 0.5 mousemove "${monitor%x*}" "${monitor#*x}"
  sleep 4 # the bars over the picture fade
}

# usage: stream [FPS [SECONDS]]
stream() {
  $meter stream "$DISPLAY" "$viewing_display" "${2:-${BENCH_SECONDS:-10}}" "${1:-60}"
}

# usage: calculate FORMAT EXPRESSION
calculate() {
  awk "BEGIN { printf \"$1\", $2 }"
}

processor_seconds() {
  awk -v hertz="$(getconf CLK_TCK)" '{ ticks += $14 + $15 } END { print ticks / hertz }' \
    "/proc/$host/stat" "/proc/$controller/stat"
}

# usage: footprint NAME PROCESS
footprint() {
  local descriptors=(/proc/"$2"/fd/*)
  awk -v name="$1" -v descriptors=${#descriptors[@]} '
    /^VmRSS/ { megabytes = $2 / 1024 }
    /^Threads/ { printf "%s=%dMB/%dthreads/%dfds ", name, megabytes, $2, descriptors }' "/proc/$2/status"
}

need_private_network() {
  [[ ${QEL_PRIVATE_NETWORK:-} ]] && return
  echo "skipped: needs a network namespace"
  exit
}

# usage: drop_video [NFT_CONDITION...]
drop_video() {
  nft "add table ip bench; add chain ip bench in { type filter hook input priority 0; };
       add rule ip bench in udp sport 18000 $* drop"
}
