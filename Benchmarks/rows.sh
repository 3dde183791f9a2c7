#!/usr/bin/env bash
# usage: Benchmarks/rows.sh ROW WIDTHxHEIGHT
#
# One row of scripts/bench, inside a private desktop with a monitor of that size.
set -euo pipefail

row=$1 monitor=$2
source Benchmarks/session.sh

floor() {
  $meter floor "${monitor%x*}" "${monitor#*x}" "$1"
}

# usage: scrolling FPS MBIT_PER_S [SETTINGS]
scrolling() {
  local floor figures
  floor=$(floor "$2")
  start_session "${3:-}"
  figures=$(stream "$1")
  echo "$figures ${floor%% *} $(footprint host $host)$(footprint controller $controller)"
}

row_1080p() { scrolling 60 30; }
row_1440p() { scrolling 60 30; }
row_120fps() { scrolling 120 60 '"qel.fps": 120'; }
row_4k() { scrolling 60 60 '"qel.quality": 3'; }

row_engines() {
  local floor engines
  floor=$(floor 30)
  engines=$($meter engines "$DISPLAY" 30)
  echo "$engines $floor"
}

# The controller connects as it starts, so the first drawing of its window is part of the figure.
row_connect() {
  start_second_desktop
  start_host
  $meter first-picture "$DISPLAY" "$viewing_display" >"$work/meter.log" &
  await grep ready "$work/meter.log"
  start_controller
  await grep shown_at "$work/meter.log"
  local began shown
  began=$(awk '/正在连接/ { print $1; exit }' "$work/controller.log")
  shown=$(sed -n 's/shown_at=//p' "$work/meter.log")
  calculate 'first_picture_ms=%.0f\n' "1000 * ($shown - $began)"
}

row_idle() {
  local seconds=20 before
  start_session
  before=$(processor_seconds)
  sleep $seconds
  calculate 'both_percent_of_a_core=%.2f\n' "100 * ($(processor_seconds) - $before) / $seconds"
}

send_through_picker() {
  local width=${monitor%x*}
  # Moving the mouse brings the toolbar back; "send a file" is its fourth button from the right.
  over_there xdotool mousemove $((width - 160)) 60 sleep 0.5 mousemove $((width - 140)) 32 sleep 0.5 click 1
  await over_there xdotool search --onlyvisible --name 发送文件到主机
  over_there xdotool sleep 0.5 type "$1"
  over_there xdotool sleep 0.5 key Return
}

row_file() {
  local original=$work/large.bin mebibytes=1024 began copy identical=0
  head -c ${mebibytes}M /dev/urandom >"$original"
  start_session
  send_through_picker "$original"
  began=$EPOCHREALTIME
  stream 60 20 >"$work/meter.log" &
  await grep 已接收 "$work/host.log"
  wait $!
  copy=$(find "$HOME/Downloads" -name large.bin)
  cmp -s "$original" "$copy" && identical=1
  calculate "mib_per_s=%.1f identical=$identical " \
    "$mebibytes / ($(awk '/已接收/ { print $1; exit }' "$work/host.log") - $began)"
  cut -d " " -f 1-5 "$work/meter.log" # the rest is spoilt by the transfer's row over the picture
}

row_buffers() {
  program="env LD_PRELOAD=$PWD/build/release/Benchmarks/libstock-buffers.so $program"
  start_session
  stream
}

row_slow-link() {
  need_private_network
  tc qdisc add dev lo root tbf rate 100mbit burst 128kb latency 100ms
  start_session
  stream
}

row_loss() {
  need_private_network
  start_session
  drop_video numgen random mod 1000 == 0
  stream 60 30
}

# The longest freeze is the blackout and then the time the picture takes to come back.
row_blackout() {
  need_private_network
  start_session
  (sleep 4 && drop_video && sleep 6 && nft delete table ip bench) &
  stream 60 14
}

row_memory() {
  need_private_network
  local reconnects=${BENCH_RECONNECTS:-100} round
  start_session
  $meter page "$DISPLAY" $((20 * reconnects + 60)) 60 &
  for ((round = 0; round <= reconnects; ++round)); do
    await has_had_pictures $((round + 1))
    sleep 5
    if ((round == 0 || round == reconnects / 10 || round == reconnects / 2 || round == reconnects)); then
      printf '\n  after %3d reconnects: %s' $round "$(footprint host $host)$(footprint controller $controller)"
    fi
    ss --kill dport = 17999 >/dev/null 2>&1
  done
  echo
}

"row_$row"
