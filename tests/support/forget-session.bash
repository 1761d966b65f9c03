# forget_caller_session: unsets every variable through which the caller's desktop session would
# reach a program started from here (display, bus, XDG folders, locale, toolkit settings), so that
# a test sees the surroundings it makes itself and nothing else. Sourced by isolated-session and
# tools/wine-run.
forget_caller_session() {
    local name
    while read -r name; do
        case $name in
        DISPLAY | WAYLAND_DISPLAY | XAUTHORITY | DBUS_* | XDG_* | LANG | LANGUAGE | LC_* | QT_* | \
            SESSION_MANAGER | DESKTOP_SESSION | GDMSESSION | GNOME_* | KDE_* | GTK_* | \
            XMODIFIERS | AT_SPI_* | NO_AT_BRIDGE | DRAVELO_TEST_SESSION)
            unset "$name" ;;
        esac
    done < <(compgen -e)
}
