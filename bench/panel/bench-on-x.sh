#!/bin/sh
# bench_panel on a private X display (Xvfb, openbox, no compositor) instead
# of offscreen: the panel's window is then made, mapped, cut by its mask and
# activated as the program's is, so that OpenPanelWith's `open` times what
# the program's --open-timing does. Arguments after the build folder go to
# bench_panel (OpenPanelWith by default).
#   bench/panel/bench-on-x.sh [build folder, default build/release] [bench_panel arguments]
set -eu

here=$(cd "$(dirname "$0")" && pwd)
. "$here/../program.sh"
. "$here/x-display.sh"
bench="$build/bench/panel/bench_panel"
[ -x "$bench" ] || { echo "no $bench; build it first (cmake --build $build --target bench_panel)" >&2; exit 1; }
[ $# -gt 0 ] && shift
[ $# -gt 0 ] || set -- --benchmark_filter=OpenPanelWith
start_x_display
"$bench" "$@"
