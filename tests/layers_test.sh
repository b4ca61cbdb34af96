#!/usr/bin/env bash
# Checks that the includes of src/ run one way through the stages of the program:
#   highlight <- base <- read <- index <- site <- cli
# A folder may include its own files and those of the folders before it, each by its folder
# ("read/code_lexer.h"); read/ knows nothing of index/ or site/, and index/ nothing of site/.
#
#   bash tests/layers_test.sh [SRC_DIR]      (default: src/ beside this script's folder)
set -euo pipefail
src=${1:-$(cd "$(dirname "$0")/../src" && pwd)}

allowed() {
  case $1 in
    highlight) echo "highlight" ;;
    base) echo "base highlight" ;;
    read) echo "read base highlight" ;;
    index) echo "index read base highlight" ;;
    site) echo "site index read base highlight" ;;
    cli) echo "cli site index read base highlight" ;;
    *) return 1 ;;
  esac
}

faults=0
for dir in "$src"/*/; do
  stage=$(basename "$dir")
  if ! permitted=$(allowed "$stage"); then
    echo "src/$stage/: a folder that is no stage of the program" >&2
    faults=$((faults + 1))
    continue
  fi
  while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    included=$(sed -E 's/^[^"]*"([^"]*)".*/\1/' <<<"${rest#*:}")
    if [[ $included != */* ]]; then
      # A bare name is a file of the including folder: only highlight/ and cli/, whose own
      # folder is on their include path, use them.
      if [[ $stage == highlight || $stage == cli ]] && [ -f "$src/$stage/$included" ]; then
        continue
      fi
      echo "src/$stage/$(basename "$file"):$line: includes \"$included\" without its folder" >&2
      faults=$((faults + 1))
      continue
    fi
    target=${included%%/*}
    if [[ " $permitted " != *" $target "* ]]; then
      echo "src/$stage/$(basename "$file"):$line: $stage/ includes \"$included\" of $target/" >&2
      faults=$((faults + 1))
    fi
  done < <(grep -nH -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$dir"*.h "$dir"*.cpp \
             "$dir"*.in 2>/dev/null || true)
done

if [ "$faults" -ne 0 ]; then
  echo "$faults include(s) against the direction of the stages" >&2
  exit 1
fi
echo "includes run one way: highlight <- base <- read <- index <- site <- cli"
