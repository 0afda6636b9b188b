#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the licence's SPDX identifier at the top of every C++ source and header ("// ..."), CMake
# file and shell script ("# ...") that git tracks and that lacks it. A "#!" line, or the "#compdef"
# line that zsh reads first, stays first, the identifier going just below it. Running it again changes nothing.
# With --check it changes nothing: it lists the files without the identifier and exits 1 if any.
set -euo pipefail

identifier='SPDX-License-Identifier: GPL-3.0-or-later'
check=false
case ${1-} in
    --check) check=true ;;
    '') ;;
    *)
        echo "Utilisation : $0 [--check]" >&2
        exit 2
        ;;
esac
cd "$(dirname "$0")/.."

# The comment mark of a file's language, or nothing when the file takes no identifier. The
# program's own output keeps its bytes: the undo script's program, embedded byte for byte into the
# undo scripts written for the users, takes none.
comment_mark() {
    local file=$1 first
    case $file in
        engine/undo_script.sh) return ;;
        *.cpp | *.cc | *.h | *.hpp | *.h.in) echo '//'; return ;;
        CMakeLists.txt | */CMakeLists.txt | *.cmake | *.sh) echo '#'; return ;;
        data/completion/*) echo '#'; return ;;
    esac
    IFS= read -r first <"$file" || true
    case $first in
        '#!'*[/\ ]sh | '#!'*[/\ ]sh\ * | '#!'*bash*) echo '#' ;;
    esac
}

# The identifier is there when it is the first line, or the second after a "#!" line.
has_identifier() {
    head -n 2 "$1" | grep -q -F "$identifier"
}

adds_identifier() {
    local file=$1 line=$2 temporary first
    temporary=$(mktemp "$file.XXXXXX")
    IFS= read -r first <"$file" || true
    if [[ $first == '#!'* || $first == '#compdef'* ]]; then
        { head -n 1 "$file"; printf '%s\n' "$line"; tail -n +2 "$file"; } >"$temporary"
    else
        { printf '%s\n' "$line"; cat "$file"; } >"$temporary"
    fi
    chmod "$(stat -c %a "$file")" "$temporary" # the scripts stay executable
    mv "$temporary" "$file"
}

missing=()
while IFS= read -r -d '' file; do
    [[ -f $file && ! -L $file ]] || continue
    mark=$(comment_mark "$file")
    [[ -n $mark ]] || continue
    has_identifier "$file" && continue
    if $check; then
        missing+=("$file")
    else
        adds_identifier "$file" "$mark $identifier"
    fi
done < <(git ls-files -z)

if [[ ${#missing[@]} -gt 0 ]]; then
    printf '%s\n' "${missing[@]}"
    echo "Ces ${#missing[@]} fichiers n'ont pas la ligne « $identifier »." >&2
    exit 1
fi
