#!/usr/bin/env bash
# Brings the translation sources up to date with the code:
#   tessaro/ (sources and .ui forms) -> tessaro/resources/translations/tessaro-win_<xx>.ts
#   stellix/                         -> stellix/translations/stellix_<xx>.ts
# No line numbers and no obsolete entries, so a file changes only when a text does and merges
# from parallel branches stay readable. tessaro_en.ts is hand-kept: English needs no lupdate, and
# so are translations/qt/qt_<xx>.ts, the texts of Qt's own widgets that its catalogues lack.
#
#   update-translations.sh          update the .ts files in place
#   update-translations.sh --check  change nothing; fail when an lupdate run would change a file
#                                   or a text lacks a finished translation
#   update-translations.sh --check-files FILE.ts...
#                                   only the checks of the texts, on the files given (a test's
#                                   own catalogues); the language is the name's last "_" part
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
LUPDATE="${LUPDATE:-/usr/lib/qt6/bin/lupdate}"
check=0
only_files=0
if [[ "${1:-}" == "--check" ]]; then
  check=1
elif [[ "${1:-}" == "--check-files" ]]; then
  check=1
  only_files=1
  shift
  if (($# == 0)); then
    echo "--check-files needs at least one .ts file" >&2
    exit 2
  fi
fi

# One lupdate run per source folder: folder, then its .ts files.
tessaro_ts=("$root"/tessaro/resources/translations/tessaro-win_*.ts)
stellix_ts=("$root"/stellix/translations/stellix_*.ts)

run_lupdate() { # source folder, .ts files...
  local src="$1"
  shift
  "$LUPDATE" -silent -locations none -no-obsolete "$src" -ts "$@" >/dev/null
}

if ((check == 0)); then
  run_lupdate "$root/tessaro" "${tessaro_ts[@]}"
  run_lupdate "$root/stellix" "${stellix_ts[@]}"
  exit 0
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0

# The copies are updated from the real sources; any difference means the committed files are
# behind the code.
stale() { # source folder, .ts files...
  local src="$1"
  shift
  local copies=()
  for ts in "$@"; do
    cp "$ts" "$work/$(basename "$ts")"
    copies+=("$work/$(basename "$ts")")
  done
  run_lupdate "$src" "${copies[@]}"
  for ts in "$@"; do
    if ! diff -u "$ts" "$work/$(basename "$ts")" >"$work/diff"; then
      echo "Out of date (run scripts/update-translations.sh): ${ts#"$root"/}"
      head -40 "$work/diff"
      fail=1
    fi
  done
}
if ((only_files)); then
  catalogues=("$@")
else
  stale "$root/tessaro" "${tessaro_ts[@]}"
  stale "$root/stellix" "${stellix_ts[@]}"
  catalogues=("${tessaro_ts[@]}" "${stellix_ts[@]}"
    "$root"/tessaro/resources/translations/qt/qt_*.ts)
fi

# Every message needs a finished, non-empty translation (each plural form too), in our own
# catalogues and in the additions to Qt's. The files are lupdate's own layout: one element per line.
for ts in "${catalogues[@]}"; do
  missing="$(awk '
    /<name>/ { sub(/.*<name>/, ""); sub(/<\/name>.*/, ""); context = $0 }
    /<source>/ { source = $0; sub(/.*<source>/, "", source); sub(/<\/source>.*/, "", source) }
    /<translation[ >\/]/ || /<numerusform/ {
      if ($0 ~ /type="(unfinished|vanished|obsolete)"/ || $0 ~ /<translation[^>]*\/>/ ||
          $0 ~ /<translation[^>]*><\/translation>/ || $0 ~ /<numerusform><\/numerusform>/)
        print "  [" context "] " source
    }' "$ts")"
  if [[ -n "$missing" ]]; then
    echo "Unfinished translations in ${ts#"$root"/}:"
    echo "$missing"
    fail=1
  fi
done
# A translation that reads exactly as its English source was most likely never made: only the texts
# listed in same-as-english.txt, for their languages, may.
for ts in "${catalogues[@]}"; do
  lang="$(basename "$ts" .ts)"
  lang="${lang##*_}"
  english="$(awk -v lang="$lang" -F '\t' '
    FNR == NR {
      if ($0 !~ /^#/ && NF == 2) {
        count = split($1, languages, " ")
        for (i = 1; i <= count; ++i)
          if (languages[i] == "*" || languages[i] == lang) allowed[$2] = 1
      }
      next
    }
    /<message[ >]/ { message = ""; inside = 1 }
    inside { message = message $0 "\n" }
    /<\/message>/ {
      inside = 0
      source = between(message, "<source>", "</source>")
      rest = substr(message, index(message, "</source>"))
      same = 0
      if (index(rest, "<numerusform>")) {
        while ((at = index(rest, "<numerusform>")) > 0) {
          rest = substr(rest, at)
          if (between(rest, "<numerusform>", "</numerusform>") == source) same = 1
          rest = substr(rest, index(rest, "</numerusform>"))
        }
      } else if ((at = index(rest, "<translation>")) > 0) {
        same = between(substr(rest, at), "<translation>", "</translation>") == source
      }
      if (same && !(source in allowed)) print "  " source
    }
    function between(text, opening, closing,   from) {
      from = index(text, opening)
      if (!from) return ""
      text = substr(text, from + length(opening))
      return substr(text, 1, index(text, closing) - 1)
    }' "$root/scripts/same-as-english.txt" "$ts")"
  if [[ -n "$english" ]]; then
    echo "Left in English in ${ts#"$root"/} (translate it, or list it in scripts/same-as-english.txt):"
    echo "$english"
    fail=1
  fi
done
# Portuguese is the European variant: words of the Brazilian one (or of the spelling before the
# agreement) have their European term instead (guardar, ficheiro, aceder, eliminar, registo,
# duplicados, utilizador, transferir, atualizar...).
for ts in "${catalogues[@]}"; do
  [[ "$ts" == *_pt.ts ]] || continue
  brazilian="$(grep -n -i -E '<(translation|numerusform)' "$ts" |
    grep -i -E '\b(salvar|salvos?|salvas?|arquivos?|acessar|acesse|exclu[ií]d[oa]s?|excluir|registro|duplicatas?|usu[aá]rios?|voc[eê]|tela|baixar|contato|aplicativo|gerenciador|gerenciar|Estás|actualiz[a-zçã]*|procurando|removendo|carregando|verificando|baixando|excluindo|salvando)\b' || true)"
  if [[ -n "$brazilian" ]]; then
    echo "Not European Portuguese in ${ts#"$root"/}:"
    echo "$brazilian"
    fail=1
  fi
done
exit $fail
