# Sourced by bench/run.sh: drives the real game window with xdotool, the way
# a player would, and watches its trace log for the game's answers.
#
# Needs: DISPLAY; menu_points (a file of "<name> <x> <y>" lines from
# bench_menu_geometry), game_pid, game_window, game_trace.

# Waits until the trace log holds a line with the text: wait_trace TEXT SECONDS
wait_trace() {
    local text=$1 tenths=$(( ${2:-10} * 10 )) i
    for ((i = 0; i < tenths; ++i)); do
        grep -qF -- "$text" "$game_trace" && return 0
        sleep 0.1
    done
    echo "drive: no \"$text\" in the trace" >&2
    return 1
}

# The visible windows of the game other than its main window.
other_windows() {
    xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null |
        grep -vx "$(( game_window ))"
}

# Closes the one message box the game shows, with its OK button's key.
close_message_box() {
    local box="" i
    for ((i = 0; i < 50; ++i)); do
        box=$(other_windows | head -n 1)
        [[ -n $box ]] && break
        sleep 0.1
    done
    if [[ -z $box ]]; then
        echo "drive: no message box appeared" >&2
        return 1
    fi
    xdotool windowfocus --sync "$box" key Return
    for ((i = 0; i < 50; ++i)); do
        [[ -z $(other_windows) ]] && return 0
        sleep 0.1
    done
    echo "drive: the message box stayed open" >&2
    return 1
}

# Clicks a menu bar entry by its name (mnuSTART, mnuKAZU, ...).
click_menu() {
    local x y
    read -r x y < <(awk -v name="$1" '$1 == name { print $2, $3 }' "$menu_points")
    if [[ -z $x ]]; then
        echo "drive: no place known for $1" >&2
        return 1
    fi
    xdotool mousemove --window "$game_window" "$x" "$y" click 1
}

# Opens a submenu and chooses its item at a 0-based index with the keys.
choose_item() {
    local menu=$1 index=$2 keys=() i
    click_menu "$menu" || return 1
    sleep 0.3
    for ((i = 0; i <= index; ++i)); do
        keys+=(Down)
    done
    xdotool key --delay 50 "${keys[@]}" Return
}

# Five cards, fast exchanges; each choice is confirmed by a message box.
set_five_cards_fast() {
    choose_item mnuKAZU 2 && wait_trace "mnuMAI(2) checked" 5 && close_message_box &&
        choose_item mnuSPEED 2 && wait_trace "mnuSOKU(2) checked" 5 && close_message_box
}

# Starts a series and plays its first play up to the target: closes the
# memorise message and waits for the prompt.
play_to_target() {
    click_menu mnuSTART && wait_trace "mnuSTART disabled" 5 &&
        wait_trace "message ゲームをスタートします" 10 && close_message_box &&
        wait_trace "prompt shown" 60
}
