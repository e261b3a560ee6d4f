#!/usr/bin/env bash
# The text checks of update-translations.sh on small catalogues of its own: a clean one passes,
# and each fault the check exists for fails it, named in what it prints.
set -uo pipefail
script="$(cd "$(dirname "$0")/../.." && pwd)/scripts/update-translations.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# A catalogue of language $1 holding the messages given, each a full <message> element.
catalogue() { # language, messages...
  local lang="$1"
  shift
  {
    echo '<?xml version="1.0" encoding="utf-8"?>'
    echo '<!DOCTYPE TS>'
    echo "<TS version=\"2.1\" language=\"$lang\">"
    echo '<context>'
    echo '    <name>Fixture</name>'
    printf '%s\n' "$@"
    echo '</context>'
    echo '</TS>'
  } >"$work/fixture_$lang.ts"
  echo "$work/fixture_$lang.ts"
}

message() { # source, translation
  printf '    <message>\n        <source>%s</source>\n        <translation>%s</translation>\n    </message>' "$1" "$2"
}

plural() { # source, forms...
  local source="$1"
  shift
  printf '    <message numerus="yes">\n        <source>%s</source>\n        <translation>\n' "$source"
  for form in "$@"; do
    printf '            <numerusform>%s</numerusform>\n' "$form"
  done
  printf '        </translation>\n    </message>'
}

expect() { # pass|fail, what, text the output must name (for fail), file
  local want="$1" what="$2" named="$3" file="$4"
  local out rc
  out="$(bash "$script" --check-files "$file" 2>&1)"
  rc=$?
  if [[ "$want" == pass && $rc -ne 0 ]]; then
    echo "FAIL: $what: the check failed on a clean catalogue:"
    echo "$out"
    failures=$((failures + 1))
  elif [[ "$want" == fail && $rc -eq 0 ]]; then
    echo "FAIL: $what: the check passed"
    failures=$((failures + 1))
  elif [[ "$want" == fail ]] && ! grep -qF -- "$named" <<<"$out"; then
    echo "FAIL: $what: the output does not name \"$named\":"
    echo "$out"
    failures=$((failures + 1))
  else
    echo "ok: $what"
  fi
}

clean=(
  "$(message 'Delete' 'Löschen')"
  "$(message 'OK' 'OK')"
  "$(plural '%n file(s)' '%n Datei' '%n Dateien')"
)
expect pass "clean, with a text the list lets read as English" "" \
  "$(catalogue de "${clean[@]}")"
expect fail "a text left equal to its English source" "Move to Trash" \
  "$(catalogue de "${clean[@]}" "$(message 'Move to Trash' 'Move to Trash')")"
# The list lets a text read as English in the languages it names, and in no other.
expect pass "a text the list lets read as English in its language" "" \
  "$(catalogue it "${clean[@]}" "$(message 'File' 'File')")"
expect fail "a text the list lets read as English in another language only" "File" \
  "$(catalogue de "${clean[@]}" "$(message 'File' 'File')")"
expect fail "a plural form left equal to its English source" "%n folder(s)" \
  "$(catalogue de "${clean[@]}" "$(plural '%n folder(s)' '%n Ordner' '%n folder(s)')")"
expect fail "an unfinished translation" "Rescan" \
  "$(catalogue de "${clean[@]}" \
    "$(printf '    <message>\n        <source>Rescan</source>\n        <translation type="unfinished">Neu</translation>\n    </message>')")"
expect fail "an empty translation" "Rescan" \
  "$(catalogue de "${clean[@]}" "$(message 'Rescan' '')")"
expect pass "European Portuguese" "" \
  "$(catalogue pt "$(message 'Save' 'Guardar o ficheiro')")"
expect fail "Brazilian Portuguese" "arquivo" \
  "$(catalogue pt "$(message 'Save' 'Salvar o arquivo')")"

((failures == 0))
