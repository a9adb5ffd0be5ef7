# Sourced by the scripts that run the program itself: $tavlin is the Release
# binary of the build folder given first (build/release when none is), and
# $home a new temporary folder for its files, which the script removes.
build=${1:-build/release}
tavlin="$build/src/app/tavlin"
[ -x "$tavlin" ] || { echo "no $tavlin; build it first (make build-release)" >&2; exit 1; }
home=$(mktemp -d)

# Writes COUNT reminders of store/make_vdir.py (10,000 when none is given)
# into $home and points the program at them, its settings and data in $home
# too; with "mcp" after the count, its AI tools server is on. Needs $here,
# the folder of the sourcing script, one below bench/.
make_store() {
    mkdir -p "$home/config/Tavlin" "$home/data"
    [ "${2:-}" != mcp ] || echo '{"mcpEnabled": true}' > "$home/config/Tavlin/settings.json"
    python3 "$here/../store/make_vdir.py" "$home/reminders" "${1:-10000}" > /dev/null
    export XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
        TAVLIN_REMINDERS_DIR="$home/reminders/Personal:$home/reminders/Work"
}
