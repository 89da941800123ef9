#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package the README's way, from a copy of the source
# tree, and checks it as Debian would: lintian (-I -E --pedantic) with no
# error and no warning, the AppStream metadata, the desktop entry, and the
# manual pages rendered by man without a warning.  Then `cmake --install`
# into a staging folder and removal by install_manifest.txt, as the README
# says, must leave nothing behind.
# usage: check-package.sh SOURCE_FOLDER
set -euo pipefail
source_folder=$(cd "$1" && pwd)
for tool in dpkg-buildpackage lintian appstreamcli desktop-file-validate man; do
  command -v "$tool" >/dev/null || { echo "check-package: $tool missing (scripts/install-deps package)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/kestrune"
# The tree as it is, without build folders or git's files.
tar -C "$source_folder" --exclude='./build*' --exclude='./obj-*' --exclude=./.git \
  --exclude='./debian/kestrune' --exclude='./debian/.debhelper' -cf - . |
  tar -C "$work/kestrune" -xf -

echo "== dpkg-buildpackage -us -uc -b"
(cd "$work/kestrune" &&
  DEB_BUILD_OPTIONS="parallel=${KESTRUNE_PACKAGE_JOBS:-4}" dpkg-buildpackage -us -uc -b) \
  >"$work/build.log" 2>&1 &
builder=$!
# The build's own output goes to its log; a line every 15 seconds says that
# it is still going and how far it got.
started=$SECONDS
while kill -0 "$builder" 2>/dev/null; do
  for _ in $(seq 30); do kill -0 "$builder" 2>/dev/null && sleep 0.5; done
  if kill -0 "$builder" 2>/dev/null; then
    step=$(grep -o '^\[[0-9]*/[0-9]*\]' "$work/build.log" | tail -n 1 || true)
    echo "building the package: $((SECONDS - started)) s ${step:+(compiled $step)}"
  fi
done
wait "$builder" || { tail -50 "$work/build.log"; echo "check-package: build failed" >&2; exit 1; }
changes=$(ls "$work"/kestrune_*.changes)
deb=$(ls "$work"/kestrune_*.deb)
echo "built $(basename "$deb")"

failed=0
# AppStream 1.0 (Debian 13) warns that the metainfo names no homepage;
# Kestrune has none to name.  The AppStream step below validates the
# metainfo itself with that one note lowered to information and every other
# standing, so lintian's summary of the same validation is left to it
# there (0.16, Debian 12, knows no such note).
lowered=()
suppressed=()
if [[ $(appstreamcli --version) =~ version:\ ([0-9]+) ]] && [ "${BASH_REMATCH[1]}" -ge 1 ]; then
  lowered=(--override=url-homepage-missing=info)
  suppressed=(--suppress-tags appstream-metadata-validation-failed)
fi

echo "== lintian -I -E --pedantic $(basename "$changes")"
# lintian's one remark about root goes to standard error; the tags are kept.
lintian -I -E --pedantic --fail-on error,warning "${suppressed[@]}" "$changes" 2>/dev/null |
  tee "$work/lintian.txt" || failed=1
if grep -q '^[EW]:' "$work/lintian.txt"; then failed=1; fi

echo "== the package's contents"
dpkg-deb -x "$deb" "$work/root"
dpkg-deb -c "$deb" | awk '{print $6, $7, $8}'

echo "== hardening: dpkg-buildflags' flags reached the compiler and the linker"
for flag in $(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CPPFLAGS) \
  $(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS | tr ' ' '\n' | grep -v prefix-map); do
  grep -q -- "$flag" "$work/build.log" || { echo "not compiled with $flag"; failed=1; }
done
for program in usr/lib/kestrune/kestrune usr/lib/kestrune/tool-copy_file_path usr/bin/kestrune-qr; do
  readelf -d "$work/root/$program" | grep -q 'BIND_NOW' || { echo "$program: not linked with -z now"; failed=1; }
  readelf -lW "$work/root/$program" | grep -q 'GNU_RELRO' || { echo "$program: no RELRO"; failed=1; }
  readelf -h "$work/root/$program" | grep -q 'DYN' || { echo "$program: not PIE"; failed=1; }
done

echo "== appstreamcli validate"
appstreamcli validate --no-net --pedantic "${lowered[@]}" \
  "$work"/root/usr/share/metainfo/*.metainfo.xml || failed=1
echo "== desktop-file-validate"
out=$(desktop-file-validate "$work/root/usr/share/applications/kestrune.desktop" 2>&1) || failed=1
[ -z "$out" ] || { echo "$out"; failed=1; }
echo "== man --warnings"
for page in "$work"/root/usr/share/man/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  if [ -n "$warnings" ]; then echo "$(basename "$page"): $warnings"; failed=1; else echo "$(basename "$page"): clean"; fi
done
for program in kestrune kestrune-qr; do
  [ -f "$work/root/usr/share/man/man1/$program.1.gz" ] || { echo "no manual page for $program"; failed=1; }
done
[ -f "$work/root/usr/share/bash-completion/completions/kestrune-qr" ] || { echo "no completion"; failed=1; }
[ -L "$work/root/usr/bin/kestrune" ] || { echo "/usr/bin/kestrune is not a link"; failed=1; }
for script in postinst prerm postrm preinst; do
  if dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -qx "./$script"; then
    echo "the package has a $script: nothing should need one"; failed=1
  fi
done

echo "== cmake --install and removal by the manifest"
build=$(ls -d "$work"/kestrune/obj-*)
# cmake's default prefix, as the README's `sudo cmake --install build-run` has it.
DESTDIR="$work/staged" cmake --install "$build" --prefix /usr/local >/dev/null
[ -x "$work/staged/usr/local/lib/kestrune/kestrune" ] &&
  [ "$(readlink "$work/staged/usr/local/bin/kestrune")" = ../lib/kestrune/kestrune ] ||
  { echo "cmake --install did not lay out /usr/local/lib/kestrune and its link"; failed=1; }
# The manifest names the installed paths without DESTDIR.
sed "s|^|$work/staged|" "$build/install_manifest.txt" | xargs -d '\n' rm
left=$(find "$work/staged" ! -type d)
[ -z "$left" ] || { echo "left after removal:"; echo "$left"; failed=1; }

if [ "$failed" = 0 ]; then echo "check-package: the package passes"; else echo "check-package: FAILED"; fi
exit $failed
