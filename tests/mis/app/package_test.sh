#!/usr/bin/env bash
# Builds the Debian package of this build tree, unpacks it into a temporary root as dpkg would
# install it, and runs the installed host from there: --help, a demo shop in the user's
# configuration folder, and a scripted run that opens the real plug-in's entry form.
# Usage: package_test.sh <build folder> <cpack>
set -euo pipefail
build=$1
cpack=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$work"/package/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libsqlite3-0 libpq5; do
  [[ $depends == *"$needed"* ]] || fail "the package does not depend on $needed"
done
[[ $(dpkg-deb -f "$deb" Recommends) == *fonts-noto-cjk* ]] || fail "the package does not recommend a CJK font"

root="$work/root"
dpkg -x "$deb" "$root"
for file in usr/bin/halvern-mis usr/lib/halvern/libzorva.so usr/lib/halvern/libhalvern_win.so \
            usr/share/halvern/templates/advance_receipt.hrt usr/share/applications/halvern-mis.desktop \
            usr/share/icons/hicolor/scalable/apps/halvern-mis.svg; do
  [ -f "$root/$file" ] || fail "$file is not in the package"
done
grep -qx 'Exec=halvern-mis' "$root/usr/share/applications/halvern-mis.desktop" || fail "desktop entry"

# The installed host runs with nothing of the build tree on its library path, and keeps its
# database and settings in the user's configuration folder even when run as root.
export XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen
unset LD_LIBRARY_PATH
host="$root/usr/bin/halvern-mis"
"$host" --help >"$work/help.txt" || fail "--help"
grep -q -- '--database' "$work/help.txt" || fail "--help does not list --database"
"$host" --init-demo >"$work/init.txt" 2>&1 || { cat "$work/init.txt" >&2; fail "--init-demo"; }
[ -f "$XDG_CONFIG_HOME/halvern/shop.db" ] || fail "the default database is not in the configuration folder"
# Opening a second form closes the first, which saves its settings.
printf 'open input\nshow lblBillTitle\nopen search\n' >"$work/script.txt"
"$host" --script "$work/script.txt" >"$work/run.txt" 2>&1 || { cat "$work/run.txt" >&2; fail "scripted run"; }
cat "$work/run.txt"
grep -q 'open input: ' "$work/run.txt" || fail "the entry form did not open"
grep -q 'lblBillTitle: 预收款单' "$work/run.txt" || fail "the entry form's title"
[ -f "$XDG_CONFIG_HOME/halvern/Halvernpos.ini" ] || fail "the settings are not in the configuration folder"
[ ! -e "$root/usr/bin/Halvernpos.ini" ] || fail "settings written beside the installed executable"
echo "package installs and starts"
