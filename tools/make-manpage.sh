#!/usr/bin/env bash
# Makes the manual page of nadr-cli from its own --help texts: help2man
# reads the program's --help and --version, and every command's --help goes
# into a COMMANDS section, so the page cannot drift from the program.
# Usage: tools/make-manpage.sh NADR_CLI OUT.1.gz
set -euo pipefail
out=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# The usage lines name the program as it was called: call it by its name,
# not by its path in the build folder.
mkdir "$tmp/bin"
ln -s "$(realpath "$1")" "$tmp/bin/nadr-cli"
export PATH="$tmp/bin:$PATH"
cli=nadr-cli

# The command names are the lines under "Subcommands:" of a help text.
subcommands() { "$cli" "$@" --help | awk 'tolower($0) ~ /^subcommands:/ {on=1; next} on && /^[^ ]/ {on=0} on && NF {print $1}'; }
commands=$(subcommands)
[ -n "$commands" ] || { echo "make-manpage.sh: no commands found in '$1 --help'" >&2; exit 1; }

# Roff reads a backslash as an escape and a line starting with "." or "'"
# as a request; the help texts are shown as they are.
roff_literal() { sed -e 's/\\/\\e/g' -e "s/^\([.']\)/\\\\\&\1/"; }

{
  echo "[COMMANDS]"
  for c in $commands; do
    # One level down too: "import kanripo", "import text".
    for sub in "" $(subcommands "$c"); do
      echo ".SS \"$c${sub:+ $sub}\""
      echo ".nf"
      "$cli" "$c" $sub --help | roff_literal
      echo ".fi"
    done
  done
  cat <<'TXT'
[FILES]
.TP
.I ~/.local/share/nadr/data
The default data set when none stands beside the program
(\fI$XDG_DATA_HOME/nadr/data\fR when XDG_DATA_HOME is set).
[EXIT STATUS]
0 on success, also when nothing is found; 1 when the data set cannot be
opened or read; 2 for a usage error.
[SEE ALSO]
.BR nadr (1)
TXT
} > "$tmp/include.h2m"

help2man --no-info --locale C.UTF-8 --section 1 \
  --name "build, check, browse and search a nadr data set" \
  --include "$tmp/include.h2m" --output "$tmp/nadr-cli.1" "$cli"
gzip -n -9 -c "$tmp/nadr-cli.1" > "$out"
