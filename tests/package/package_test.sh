#!/usr/bin/env bash
# The Debian package as a user gets it: made by cpack from a configured and
# built folder, unpacked into a fresh root, its programs run from there on a
# tiny corpus, its desktop entry validated.
# Usage: tests/package/package_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package_test: $*" >&2; exit 1; }
for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/install-deps.sh installs it)"
done

# gzip instead of the package's xz: the same package, made in a fraction of
# the time from the unoptimised test build.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip \
  >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work"/out/nadr_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no nadr_*.deb in $work/out"
deb=${debs[0]}
echo "package: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"

# The control data: dependencies found from the programs plus the packages
# loaded by other means; no maintainer scripts and no configuration files,
# so removing the package leaves nothing behind.
dpkg-deb --field "$deb" Depends >"$work/depends"
echo "Depends: $(cat "$work/depends")"
for p in fonts-noto-cjk fonts-hanazono unicode-data libqt6webenginecore6-bin qt6-qpa-plugins libqt6webenginewidgets6 libc6; do
  grep -q "\b$p\b" "$work/depends" || fail "Depends lacks $p"
done
mkdir "$work/control"
dpkg-deb --control "$deb" "$work/control"
for f in preinst postinst prerm postrm conffiles; do
  [ ! -e "$work/control/$f" ] || fail "the package has a $f"
done

# Every file under /usr, and the ones the programs read are there.
dpkg-deb --contents "$deb" | awk '{print $6}' >"$work/contents"
if grep -v '^\./usr/\|^\./$' "$work/contents"; then fail "files outside /usr"; fi
root="$work/root"
dpkg-deb -x "$deb" "$root"
for f in bin/nadr bin/nadr-cli share/nadr/help.html share/nadr/main.gif \
         share/applications/nadr.desktop share/icons/hicolor/48x48/apps/nadr.png \
         share/icons/hicolor/256x256/apps/nadr.png share/man/man1/nadr-cli.1.gz share/man/man1/nadr.1.gz; do
  [ -s "$root/usr/$f" ] || fail "usr/$f is missing or empty"
done
desktop-file-validate "$root/usr/share/applications/nadr.desktop" || fail "the desktop entry does not validate"
grep -qx 'Exec=nadr %f' "$root/usr/share/applications/nadr.desktop" || fail "the desktop entry does not run 'nadr %f'"
zcat "$root/usr/share/man/man1/nadr-cli.1.gz" | grep -q '^\.SS "search"' || fail "the manual page lacks the search command"

# The installed programs: version, then a data set built into the user's
# data folder and searched there without --data.
version=$(dpkg-deb --field "$deb" Version)
[ "$("$root/usr/bin/nadr-cli" --version)" = "nadr-cli $version" ] || fail "nadr-cli --version does not say $version"
[ "$("$root/usr/bin/nadr" --version)" = "nadr $version" ] || fail "nadr --version does not say $version"

page() {  # page NUMBER SEARCHED-TEXT: the searched cell is the first on even pages
  local label="<b>p$1</b>" a b
  if [ $(($1 % 2)) -eq 0 ]; then a=$2 b=$label; else a=$label b=$2; fi
  printf '<html><head><title>t</title></head><body><table><tr><TD width=80>%s</TD><TD width=450>%s</TD></tr></table></body></html>' "$a" "$b"
}
vol="$work/corpus/01_經部/論語/學而第一"
mkdir -p "$vol"
page 1 "學而時習之不亦說乎" >"$vol/0001.htm"
page 2 "有朋自遠方來不亦樂乎" >"$vol/0002.htm"
page 3 "人不知而不慍不亦君子乎" >"$vol/0003.htm"
export XDG_DATA_HOME="$work/xdg" HOME="$work/home"
"$root/usr/bin/nadr-cli" build "$work/corpus" "$XDG_DATA_HOME/nadr/data" >/dev/null || fail "nadr-cli build failed"
out=$("$root/usr/bin/nadr-cli" search "不亦" --json)
echo "search: $out"
echo "$out" | grep -q '"pages":3' || fail "search 不亦 does not find 3 pages in the user's data folder"
echo "$out" | grep -q '"hits":3' || fail "search 不亦 does not count 3 hits"
echo "package_test: ok"
