# Sourced by the Windows checks: one private Wine prefix under the build tree, quiet,
# without the .NET and HTML installers, and with a UTF-8 locale (box characters).
ZIRK_ROOT=${ZIRK_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)}
export WINEPREFIX=${WINEPREFIX:-$ZIRK_ROOT/build/windows/wine-prefix}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=C.UTF-8
unset LC_ALL
WINE=/usr/lib/wine/wine64
