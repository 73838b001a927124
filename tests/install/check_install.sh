#!/usr/bin/env bash
# Installs the build into a temporary prefix and builds the Debian package, then
# checks that both hold the programs, the desktop entry, the icons, the MIME
# type, the examples, the manual pages, the README and the Python module, and
# that the manual pages render.  Usage: check_install.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expected=(
  bin/orbenza
  bin/orbenza-cli
  share/applications/orbenza.desktop
  share/mime/packages/orbenza.xml
  share/icons/hicolor/scalable/apps/orbenza.svg
  share/icons/hicolor/16x16/apps/orbenza.png
  share/icons/hicolor/48x48/apps/orbenza.png
  share/icons/hicolor/256x256/apps/orbenza.png
  share/doc/orbenza/copyright
  share/doc/orbenza/README.md
  share/man/man1/orbenza.1.gz
  share/man/man1/orbenza-cli.1.gz
)
fail=0
check() { if ! eval "$2"; then echo "FAILED: $1"; fail=1; fi; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for f in "${expected[@]}"; do
  check "installed $f" "[ -e '$work/prefix/$f' ]"
done
check "examples installed" "ls '$work/prefix/share/orbenza/examples/'*.orbz >/dev/null 2>&1"
check "desktop entry validates" "desktop-file-validate '$work/prefix/share/applications/orbenza.desktop'"
check "desktop entry opens .orbz files" \
  "grep -q '^MimeType=.*application/x-orbenza' '$work/prefix/share/applications/orbenza.desktop'"
update-mime-database "$work/prefix/share/mime" >/dev/null 2>&1 || true
check "MIME database knows *.orbz" "grep -q 'application/x-orbenza:\*\.orbz' '$work/prefix/share/mime/globs2'"
check "MIME comment" "grep -q '<comment>Orbenza configuration</comment>' '$work/prefix/share/mime/packages/orbenza.xml'"

# The manual pages render as man shows them, without a warning; orbenza-cli's
# has a section for every command that its --help lists.
for page in orbenza orbenza-cli; do
  rc=0
  MANPATH="$work/prefix/share/man" MANWIDTH=80 man --warnings "$page" >"$work/$page.txt" 2>"$work/$page.err" || rc=$?
  check "man $page renders ($rc)" "[ $rc -eq 0 ] && grep -q '^EXIT STATUS' '$work/$page.txt' && grep -q '^FILES' '$work/$page.txt'"
  check "man $page has no warnings" "[ ! -s '$work/$page.err' ]"
  check "man $page names the version" "grep -q 'Orbenza [0-9]' '$work/$page.txt' && ! grep -q '@VERSION@' '$work/$page.txt'"
done
for command in $("$work/prefix/bin/orbenza-cli" --help | sed -n 's/^  orbenza-cli \([a-z]*\) .*/\1/p'); do
  check "man orbenza-cli describes $command" "grep -q '^   $command\$' '$work/orbenza-cli.txt'"
done
check "man orbenza-cli lists the options" "grep -q -- '--trajectory FILE.csv' '$work/orbenza-cli.txt'"

# Plain cpack, as the package target runs it: the Debian package is the default.
(cd "$build" && cpack -B "$work/deb" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/deb/*.deb | head -n 1)
dpkg-deb -c "$deb" >"$work/contents"
for f in "${expected[@]}"; do
  check "package holds $f" "grep -q ' \./usr/$f\$' '$work/contents'"
done
check "package holds examples" "grep -q ' \./usr/share/orbenza/examples/.*\.orbz\$' '$work/contents'"
depends=$(dpkg-deb -f "$deb" Depends)
check "package depends on Qt widgets ($depends)" "echo '$depends' | grep -q libqt6widgets6"
check "package depends on Qt Charts ($depends)" "echo '$depends' | grep -q libqt6charts6"
check "copyright names GPL-3+" "grep -q '^License: GPL-3+' '$work/prefix/share/doc/orbenza/copyright'"
check "package depends on the C++ run time" "echo '$depends' | grep -q libstdc++6"

# The Python module, when the build has it: importable by Debian's Python from
# the prefix's site-packages, and in the package under Debian's own folder.
if [ -d "$build/python/orbenza" ]; then
  site=$(ls -d "$work"/prefix/lib/python3*/site-packages 2>/dev/null | head -n 1)
  check "Python module installed" "[ -n '$site' ] && ls '$site'/orbenza/_core*.so >/dev/null 2>&1"
  check "installed module imports" \
    "(cd '$work' && PYTHONPATH='$site' /usr/bin/python3 -c 'import orbenza; orbenza.Configuration()')"
  check "Python examples installed" "ls '$work/prefix/share/orbenza/examples/python/'*.py >/dev/null 2>&1"
  check "package holds the Python module" \
    "grep -q ' \./usr/lib/python3/dist-packages/orbenza/_core\..*\.so\$' '$work/contents'"
  check "package recommends numpy for the module" \
    "dpkg-deb -f '$deb' Recommends | grep -q python3-numpy"
  check "package holds orbenza/__init__.py" \
    "grep -q ' \./usr/lib/python3/dist-packages/orbenza/__init__\.py\$' '$work/contents'"
  # orbenza-sweep: the program, its manual page, and Dask among the recommends.
  check "orbenza-sweep answers --help" \
    "PYTHONPATH='$site' '$work/prefix/bin/orbenza-sweep' --help | grep -q -- '--scheduler'"
  rc=0
  MANPATH="$work/prefix/share/man" MANWIDTH=80 man --warnings orbenza-sweep >"$work/sweep.txt" 2>"$work/sweep.err" || rc=$?
  check "man orbenza-sweep renders ($rc)" "[ $rc -eq 0 ] && grep -q '^EXIT STATUS' '$work/sweep.txt' && [ ! -s '$work/sweep.err' ]"
  check "package holds orbenza-sweep" "grep -q ' \./usr/bin/orbenza-sweep\$' '$work/contents'"
  check "package recommends Dask for the sweeps" \
    "dpkg-deb -f '$deb' Recommends | grep -q python3-distributed"
fi

[ $fail -eq 0 ] && echo "install tree and package complete"
exit $fail
