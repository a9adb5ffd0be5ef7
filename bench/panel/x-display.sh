# Sourced after program.sh: start_x_display starts a private X display
# (Xvfb, 1920×1080) with openbox on it and exports DISPLAY and
# QT_QPA_PLATFORM=xcb for the program. Both end, and $home goes, when the
# sourcing script does.
display_pid= wm_pid=
trap 'kill $wm_pid $display_pid 2>/dev/null; rm -rf "$home"' EXIT INT TERM

start_x_display() {
    # Xvfb writes the display number it took.
    exec 3> "$home/display"
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp > /dev/null 2>&1 &
    display_pid=$!
    while [ ! -s "$home/display" ]; do sleep 0.1; done
    export DISPLAY=":$(head -n 1 "$home/display")" QT_QPA_PLATFORM=xcb
    openbox > /dev/null 2>&1 &
    wm_pid=$!
}
