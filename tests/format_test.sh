#!/usr/bin/env bash
# Checks that every C++ file follows .clang-format; prints the files that do
# not. Fix them with: git ls-files '*.cpp' '*.h' | xargs clang-format -i
# Usage: format_test.sh [CHECKOUT]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
tool=$(command -v clang-format || command -v clang-format-14 || true)
if [ -z "$tool" ]; then
    echo "format_test: clang-format is not installed (scripts/install-deps.sh test installs it)" >&2
    exit 1
fi
mapfile -t files < <(git ls-files -- '*.cpp' '*.h' 2>/dev/null || find . -name '*.cpp' -o -name '*.h')
bad=()
for f in "${files[@]}"; do
    "$tool" --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if [ ${#bad[@]} -gt 0 ]; then
    printf 'not formatted: %s\n' "${bad[@]}" >&2
    exit 1
fi
echo "format_test: ${#files[@]} files follow .clang-format"
