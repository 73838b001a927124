#!/usr/bin/env bash
# One entry point for users and CI:
#   tools/setup.sh run    install what is missing, build in Release, start Orbenza
#   tools/setup.sh test   install what is missing, build, run the whole test suite
#   tools/setup.sh bench  install what is missing, build, run the benchmarks
# Works as root or as a user with sudo. Only Debian's packages are installed.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6test6 libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  fonts-liberation fonts-dejavu-core
  xvfb xauth x11-apps x11-utils imagemagick xdotool
  desktop-file-utils shared-mime-info file dpkg-dev gnuplot-nox
  # Qt Charts' CMake package needs Qt OpenGL's, which qt6-charts-dev does not bring.
  qt6-charts-dev libqt6opengl6-dev qt6-svg-dev libpng-dev ffmpeg man-db groff-base
  python3-dev python3-pybind11 pybind11-dev python3-numpy python3-pytest
  python3-matplotlib python3-pandas python3-distributed python3-ase python3-hypothesis
  # The comma-decimal locale that the number tests run the doors under.
  locales
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A locale that writes decimals with ',', for the tests that check that no door
# reads the process locale (they are skipped where none can be made).
if ! locale -a 2>/dev/null | grep -ix 'de_DE.utf-\?8' >/dev/null; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "no de_DE.UTF-8 locale made"
fi

jobs=$(nproc)
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON

configure_and_build() { # dir type [extra cmake args...]
  local dir=$1 type=$2; shift 2
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DORBENZA_WERROR="$werror" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

case "${1:-run}" in
  run)
    configure_and_build build/release Release
    exec build/release/app/orbenza
    ;;
  test)
    configure_and_build build/release Release
    ctest --test-dir build/release --output-on-failure -j "$jobs" --timeout 900
    # The fuzz targets (clang, libFuzzer), each for a short fixed time on a copy of
    # its seed corpus; a crash or a failed check fails the command.
    CXX=clang++ configure_and_build build/fuzz RelWithDebInfo -DORBENZA_FUZZ=ON \
      -DORBENZA_BUILD_UI=OFF -DORBENZA_BUILD_BENCH=OFF -DORBENZA_BUILD_TESTS=OFF
    (mkdir -p build/fuzz/findings && cd build/fuzz/findings && "$here/fuzz/run.sh" "$here/build/fuzz" 20)
    # The same suite again under AddressSanitizer and UndefinedBehaviorSanitizer, last,
    # so the command closes with the test summary. Tests labelled release-only
    # (packaging, the real X server, long runs) run once, above.
    configure_and_build build/asan RelWithDebInfo -DORBENZA_SANITIZE=ON -DORBENZA_BUILD_BENCH=OFF
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    LSAN_OPTIONS=suppressions="$here/tests/sanitizer/lsan.supp":print_suppressions=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      ctest --test-dir build/asan --output-on-failure -j "$jobs" --timeout 1800 -LE release-only
    ;;
  bench)
    configure_and_build build/release Release
    exec build/release/bench/orbenza_bench "${@:2}"
    ;;
  *)
    echo "usage: tools/setup.sh run|test|bench" >&2
    exit 1
    ;;
esac
