# Sourced: start_x_display starts a private X display (Xvfb, 1920×1080) with
# openbox on it, exports DISPLAY and sets display_pid and wm_pid for the
# caller's trap. Needs $home, a folder of the caller's.
start_x_display() {
    # Xvfb writes the display number it took.
    exec 3> "$home/display"
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp > /dev/null 2>&1 &
    display_pid=$!
    while [ ! -s "$home/display" ]; do sleep 0.1; done
    export DISPLAY=":$(head -n 1 "$home/display")"
    openbox > /dev/null 2>&1 &
    wm_pid=$!
}
