#!/usr/bin/env bash
# The installed tree and the Debian package: every file under the prefix (and
# under DESTDIR), the manifest naming exactly what was installed, the package
# holding the files where the screen-saver daemon and the desktop look, its
# dependencies, and the installed programs' --help.
# Usage: package_test.sh BUILD_DIR SOURCE_DIR
# Ends with "N passed, N failed"; exits 1 if anything failed.
BUILD=${1:?usage: package_test.sh BUILD_DIR SOURCE_DIR}
SOURCE=${2:?usage: package_test.sh BUILD_DIR SOURCE_DIR}
pass=0 fail=0
check() {
    local what=$1; shift
    if "$@"; then pass=$((pass + 1)); echo "  ok    $what"; else fail=$((fail + 1)); echo "  FAIL  $what"; fi
}
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT

echo "== cmake --install --prefix"
cmake --install "$BUILD" --prefix "$tmp/prefix" >"$tmp/install.log" 2>&1
check "the install succeeds" test $? = 0
manifest=$BUILD/install_manifest.txt
check "the manifest lists exactly the files installed" \
    diff <(sort "$manifest") <(find "$tmp/prefix" -type f -o -type l | sort)
check "every file is under the prefix" eval '! grep -v "^$tmp/prefix/" "$manifest"'

echo "== DESTDIR"
DESTDIR=$tmp/root cmake --install "$BUILD" --prefix /usr >"$tmp/destdir.log" 2>&1
check "a DESTDIR install puts everything under DESTDIR/usr" \
    diff <(sed "s|^|$tmp/root|" "$manifest" | sort) <(find "$tmp/root" -type f | sort)
check "nothing outside it" eval '[ -z "$(find "$tmp/root" -mindepth 1 -maxdepth 1 ! -name usr)" ]'
for program in usr/bin/orvane-render usr/libexec/xscreensaver/orvane-hack; do
    check "the installed $(basename $program) --help works" eval "'$tmp/root/$program' --help >/dev/null"
done

echo "== the Debian package"
if ! command -v dpkg-deb >/dev/null; then
    echo "  skip  dpkg-deb is not installed"
else
    (cd "$BUILD" && cpack -G DEB -B "$tmp/deb" >"$tmp/cpack.log" 2>&1)
    deb=$(ls "$tmp"/deb/orvane_*.deb 2>/dev/null | head -n 1)
    check "cpack -G DEB makes orvane_VERSION_ARCH.deb" test -n "$deb"
    dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$tmp/listing"
    wanted=(/usr/bin/orvane /usr/bin/orvane-render /usr/libexec/xscreensaver/orvane-hack
            /usr/share/xscreensaver/config/orvane-hack.xml /usr/share/applications/orvane-setup.desktop
            /usr/share/icons/hicolor/16x16/apps/orvane.png /usr/share/icons/hicolor/32x32/apps/orvane.png
            /usr/share/icons/hicolor/128x128/apps/orvane.png /usr/share/man/man1/orvane.1
            /usr/share/man/man1/orvane-hack.1)
    [ -f "$SOURCE/docs/orvane-render.1" ] && wanted+=(/usr/share/man/man1/orvane-render.1)
    missing=
    for file in "${wanted[@]}"; do grep -qxF "$file" "$tmp/listing" || missing="$missing $file"; done
    check "it holds the programs, the hack and its description, the desktop entry, icons and manuals$missing" \
        test -z "$missing"
    hack=$(sed -nE 's/.*<screensaver name="([^"]*)".*/\1/p' "$BUILD/orvane-hack.xml")
    check "the hack is under the name its description gives" \
        grep -qxF "/usr/libexec/xscreensaver/$hack" "$tmp/listing"
    icon=$(sed -n 's/^Icon=//p' "$SOURCE/docs/orvane-setup.desktop")
    check "the desktop entry's icon is installed" grep -qxF "/usr/share/icons/hicolor/32x32/apps/$icon.png" "$tmp/listing"
    depends=$(dpkg-deb -f "$deb" Depends)
    missing=
    for package in libsdl2-2.0-0 libfreetype6 libpng16-16 libx11-6 fonts-dejavu-core; do
        [[ $depends == *"$package"* ]] || missing="$missing $package"
    done
    check "it depends on SDL2, FreeType, libpng, Xlib and the dialog's font$missing" test -z "$missing"
    dpkg-deb -x "$deb" "$tmp/unpacked"
    check "the packaged orvane-hack --help works" eval "'$tmp/unpacked/usr/libexec/xscreensaver/$hack' --help >/dev/null"
fi

echo
echo "$pass passed, $fail failed"
((fail == 0))
