# What the desktop tests share; sourced by each of them, after `set -euo pipefail`.
#
#   enter_session ISOLATED-SESSION-OPTIONS...   first thing: re-runs the script inside
#                                              tests/support/isolated-session unless it is
#                                              there, then makes $work
#   fail MESSAGE                               says what went wrong, as the script, and exits 1
#   wait_for SECONDS COMMAND...                until the command succeeds; 1 if it never did
#   start NAME COMMAND...                      runs the command in the background, its output in
#                                              $work/NAME.log; it ends when the script ends
#   work                                       the script's scratch folder, gone at the end

script_name=$(basename "$0")
script_arguments=("$@")
desktop_tests=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

enter_session() {
    [[ ${DRAVELO_TEST_SESSION:-} == "$PPID" ]] ||
        exec "$desktop_tests/../support/isolated-session" "$@" -- "$0" "${script_arguments[@]}"
    work=$(mktemp -d)
    trap stop_started EXIT
}

fail() {
    echo "$script_name: $*" >&2
    exit 1
}

wait_for() {
    local tries=$(($1 * 10))
    shift
    until "$@" >/dev/null 2>&1; do
        ((--tries > 0)) || return 1
        sleep 0.1
    done
}

started=()
start() {
    local name=$1
    shift
    "$@" >"$work/$name.log" 2>&1 &
    started+=($!)
}
stop_started() {
    for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
