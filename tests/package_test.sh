#!/usr/bin/env bash
# The installed tree and the Debian package: every file under the prefix (and
# under DESTDIR), the manifest naming exactly what was installed, the package
# holding the files where the screen-saver daemon and the desktop look, its
# dependencies, the installed programs' --help; what Debian's checkers want of
# the package (lintian without errors, compressed manual pages, the changelog
# and the copyright file, AppStream metainfo that appstreamcli accepts), and
# the icon drawn at each of its sizes, not scaled up from a smaller one.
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
    dpkg-deb -x "$deb" "$tmp/unpacked"
    unpacked=$tmp/unpacked
    desktop=$(basename "$(ls "$SOURCE"/docs/*.desktop | head -n 1)")
    icon=$(sed -n 's/^Icon=//p' "$SOURCE/docs/$desktop")
    sizes=(16 32 48 64 128)
    wanted=(/usr/bin/orvane /usr/bin/orvane-render /usr/libexec/xscreensaver/orvane-hack
            /usr/share/xscreensaver/config/orvane-hack.xml /usr/share/applications/$desktop
            /usr/share/metainfo/${desktop%.desktop}.metainfo.xml
            /usr/share/doc/orvane/copyright /usr/share/doc/orvane/changelog.gz)
    for size in "${sizes[@]}"; do wanted+=("/usr/share/icons/hicolor/${size}x$size/apps/$icon.png"); done
    pages=()
    for page in "$SOURCE"/docs/*.1; do pages+=("$(basename "$page")"); done
    for page in "${pages[@]}"; do wanted+=("/usr/share/man/man1/$page.gz"); done
    missing=
    for file in "${wanted[@]}"; do grep -qxF "$file" "$tmp/listing" || missing="$missing $file"; done
    check "it holds the programs, the hack and its description, the desktop entry and its metainfo, the desktop entry's icon at ${sizes[*]} px, the manuals, the copyright and the changelog$missing" \
        test -z "$missing"
    hack=$(sed -nE 's/.*<screensaver name="([^"]*)".*/\1/p' "$BUILD/orvane-hack.xml")
    check "the hack is under the name its description gives" \
        grep -qxF "/usr/libexec/xscreensaver/$hack" "$tmp/listing"
    depends=$(dpkg-deb -f "$deb" Depends)
    missing=
    for package in libsdl2-2.0-0 libfreetype6 libpng16-16 libx11-6 fonts-dejavu-core; do
        [[ $depends == *"$package"* ]] || missing="$missing $package"
    done
    check "it depends on SDL2, FreeType, libpng, Xlib and the dialog's font$missing" test -z "$missing"
    check "the packaged orvane-hack --help works" eval "'$unpacked/usr/libexec/xscreensaver/$hack' --help >/dev/null"

    echo "== what Debian's checkers want of it"
    if command -v lintian >/dev/null; then
        lintian "$deb" >"$tmp/lintian.log" 2>&1
        errors=$(grep '^E:' "$tmp/lintian.log")
        check "lintian reports no errors${errors:+:
$errors}" test -z "$errors"
    else
        echo "  skip  lintian is not installed (scripts/install-deps.sh test installs it)"
    fi
    unplain=$(find "$unpacked/usr/share/man" -type f ! -name '*.gz')
    check "every manual page is compressed${unplain:+: not$unplain}" test -z "$unplain"
    for page in "${pages[@]}"; do
        check "the packaged $page.gz is docs/$page" \
            cmp -s <(gzip -dc "$unpacked/usr/share/man/man1/$page.gz") "$SOURCE/docs/$page"
    done
    check "the packaged changelog.gz is CHANGELOG.md" \
        cmp -s <(gzip -dc "$unpacked/usr/share/doc/orvane/changelog.gz") "$SOURCE/CHANGELOG.md"
    if command -v dpkg-parsechangelog >/dev/null; then
        logged=$(dpkg-parsechangelog -l "$SOURCE/CHANGELOG.md" -S Version 2>&1)
        check "the changelog's latest entry is the package's version ($logged)" \
            test "$logged" = "$(dpkg-deb -f "$deb" Version)"
    fi
    copyright=$unpacked/usr/share/doc/orvane/copyright
    check "the copyright file is in the machine-readable format" \
        grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright"
    check "it names the copyright holders" grep -qE '^Copyright: .*The Orvane developers$' "$copyright"
    check "it says that no licence has been chosen yet" grep -q 'No licence has been chosen' "$copyright"
    metainfo=$unpacked/usr/share/metainfo/${desktop%.desktop}.metainfo.xml
    if command -v appstreamcli >/dev/null; then
        appstreamcli validate --no-net "$metainfo" >"$tmp/appstream.log" 2>&1
        check "appstreamcli validate accepts the metainfo$(grep -E '^[EW]:' "$tmp/appstream.log" | sed 's/^/ /' | tr '\n' ' ')" \
            test $? = 0
    else
        echo "  skip  appstreamcli is not installed (scripts/install-deps.sh test installs it)"
    fi
    released=$(grep -o -m 1 '<release version="[^"]*"' "$metainfo" | cut -d'"' -f2)
    check "its latest release is the package's version ($released)" \
        test "$released" = "$(dpkg-deb -f "$deb" Version)"
    check "its id is the desktop entry's, which it launches" eval \
        "grep -qF '<id>${desktop%.desktop}</id>' '$metainfo' && grep -qF '<launchable type=\"desktop-id\">$desktop</launchable>' '$metainfo'"

    echo "== the icon at each size"
    if command -v convert >/dev/null && command -v compare >/dev/null; then
        for size in "${sizes[@]}"; do
            png=$unpacked/usr/share/icons/hicolor/${size}x$size/apps/$icon.png
            # A picture drawn at its size differs from a smaller one scaled up
            # in many pixels (6 % and more here); a scaled copy in next to none.
            counts= scaled=
            for smaller in "${sizes[@]}"; do
                ((smaller < size)) || continue
                convert "$unpacked/usr/share/icons/hicolor/${smaller}x$smaller/apps/$icon.png" \
                    -filter point -resize "${size}x$size!" "$tmp/scaled.png"
                differ=$(compare -metric AE "$tmp/scaled.png" "$png" null: 2>&1)
                counts="$counts $smaller px: $differ;"
                [[ $differ =~ ^[0-9]+$ ]] && ((differ * 50 > size * size)) || scaled="$scaled $smaller"
            done
            check "the $size px icon is ${size}x$size, and no smaller one scaled up${scaled:+ (it is the$scaled px one)}${counts:+ (pixels that differ from each scaled up, of $((size * size)):${counts%;})}" \
                eval "[ \"\$(identify -format '%wx%h' '$png' 2>&1)\" = ${size}x$size ] && [ -z '$scaled' ]"
        done
    else
        echo "  skip  ImageMagick is not installed (scripts/install-deps.sh test installs it)"
    fi
fi

echo
echo "$pass passed, $fail failed"
((fail == 0))
