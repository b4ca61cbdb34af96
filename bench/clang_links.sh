#!/usr/bin/env bash
# Measures the name links of lexpaint's site of each source tree against what clang says each
# name means (see bench/clang_links.py): per kind of name, precision, recall, the share of right
# links that need no list page, examples of each fault, and the causes of wrong and missing
# links, ranked; then the two checks of the measure itself (links moved a line down, and clang's
# own answers in place of the page's).
#
#   bench/clang_links.sh SOURCEDIR...                    builds a Release lexpaint in build-bench
#   LEXPAINT=/path/to/lexpaint bench/clang_links.sh SOURCEDIR...   measures that binary instead
#   bench/clang_links.sh SOURCEDIR=path/to/compile_commands.json   with a tree's own commands
#
# A tree given without commands is configured with CMake, which writes compile_commands.json
# without building anything, with the options below for the trees measured in
# docs/performance.md (Debian's source packages, fetched into a scratch folder after a deb-src
# line in apt's sources: apt-get update && apt-get source curl libuv1 abseil protobuf), chosen
# by the start of the tree's folder name, and CMAKE_OPTIONS after them. A tree that CMake cannot
# configure needs its commands from its own build, for instance through bear (apt-get install
# bear; bear -- make), or written by hand: one entry per .c or .cc file with its -I and -D flags.
#
# Needs python3-clang-14 (apt-get install python3-clang-14: Debian's module for /usr/bin/python3,
# with libclang1-14) and cmake; curl's configuration looks for libssl-dev and zlib1g-dev, the
# tests of abseil and protobuf for libgtest-dev and libgmock-dev. MAX_UNITS (default 200) units
# of each tree are parsed for their tokens, the rest for their definitions. Sites and CMake's
# folders go to BENCH_DIR (default /dev/shm, else /tmp); sites are deleted when measured.
# CACHE=1 keeps clang's answers there (truth-NAME.pickle) and uses them on the next run, to
# measure a new lexpaint without parsing again; delete them when a tree or its commands change.
# EXAMPLES=N (default 3) examples of each fault per kind.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
source "$repo/bench/common.sh"
bench_dir=${BENCH_DIR:-$(scratch_root)}/lexpaint-clang-links
python=/usr/bin/python3
[[ $# -gt 0 ]] || { sed -n '2,12p' "$0" >&2; exit 2; }
$python -c 'import clang.cindex' 2>/dev/null ||
  { echo "python3-clang-14 is missing (apt-get install python3-clang-14)" >&2; exit 1; }

LEXPAINT=$(lexpaint_binary "$repo")

# The CMake options that make a tree's compile commands, tests included.
cmake_options() {
  case $(basename "$1") in
    curl*) echo -DBUILD_TESTING=ON -DCURL_USE_LIBPSL=OFF -DUSE_LIBIDN2=OFF -DCURL_USE_LIBSSH2=OFF ;;
    libuv*) echo -DLIBUV_BUILD_TESTS=ON ;;
    abseil*) echo -DBUILD_TESTING=ON -DABSL_BUILD_TESTING=ON -DABSL_USE_EXTERNAL_GOOGLETEST=ON \
      -DABSL_FIND_GOOGLETEST=ON -DCMAKE_CXX_STANDARD=17 ;;
    protobuf*) echo -Dprotobuf_BUILD_TESTS=ON -Dprotobuf_USE_EXTERNAL_GTEST=ON ;;
  esac
}

mkdir -p "$bench_dir"
echo "lexpaint: $LEXPAINT ($(git -C "$repo" rev-parse --short HEAD))   scratch: $bench_dir"
for arg in "$@"; do
  tree=${arg%%=*}
  tree=$(cd "$tree" && pwd)
  name=$(basename "$tree")
  if [[ $arg == *=* ]]; then
    commands=$(realpath "${arg#*=}")
  else
    build=$bench_dir/build-$name
    read -r -a options <<<"$(cmake_options "$tree") ${CMAKE_OPTIONS:-}"
    cmake -S "$tree" -B "$build" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "${options[@]}" \
      >"$bench_dir/cmake-$name.log" 2>&1 ||
      { echo "$tree: CMake failed, see $bench_dir/cmake-$name.log" >&2; continue; }
    commands=$build/compile_commands.json
  fi
  site=$bench_dir/site-$name
  rm -rf "$site"
  "$LEXPAINT" --tree "$tree" "$site" >/dev/null
  truth=()
  [[ ${CACHE:-0} == 1 ]] && truth=(--truth "$bench_dir/truth-$name.pickle")
  echo
  $python "$repo/bench/clang_links.py" "$tree" "$commands" "$site" --validate \
    --max-units "${MAX_UNITS:-200}" --examples "${EXAMPLES:-3}" "${truth[@]}"
  rm -rf "$site"
done
