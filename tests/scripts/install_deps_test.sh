#!/usr/bin/env bash
# install-deps.sh on this machine, which the build and the tests needed every package for:
# its check finds nothing missing and it calls neither apt-get nor sudo. With one package
# reported missing it installs that one alone. A user without root and without sudo is told
# the missing packages and the command to run as root.
set -uo pipefail
script=$1
command -v dpkg-query >/dev/null || { echo "skipped: no dpkg-query (not a Debian machine)"; exit 77; }
# Without its own folder the stand-ins below would be written over the system's /bin.
work=$(mktemp -d) && [ -d "$work" ] || { echo "FAIL no temporary folder (TMPDIR=${TMPDIR:-})"; exit 1; }
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

# Stand-ins for apt-get and sudo that record each call and do nothing.
mkdir -p "$work/bin"
for tool in apt-get sudo; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/calls"\n' "$tool" "$work" >"$work/bin/$tool"
  chmod +x "$work/bin/$tool"
done
calls() { cat "$work/calls" 2>/dev/null; }

missing=$(PATH="$work/bin:$PATH" bash "$script" --check)
code=$?
[ "$code" = 0 ] && [ -z "$missing" ] || fail "--check: exit $code, missing: $(echo $missing)"
[ -z "$(calls)" ] || fail "--check called: $(calls)"

PATH="$work/bin:$PATH" bash "$script" || fail "the install ended with $?"
[ -z "$(calls)" ] || fail "with every package installed it called: $(calls)"

# dpkg-query as on a machine without gnumeric.
rm -f "$work/calls"
real_query=$(command -v dpkg-query)
printf '#!/bin/sh\nfor name; do :; done\n[ "$name" = gnumeric ] && { echo not-installed; exit 0; }\nexec %s "$@"\n' "$real_query" \
  >"$work/bin/dpkg-query"
chmod +x "$work/bin/dpkg-query"
missing=$(PATH="$work/bin:$PATH" bash "$script" --check)
code=$?
[ "$code" = 1 ] && [ "$missing" = gnumeric ] || fail "--check without gnumeric: exit $code, missing: $(echo $missing)"
[ -z "$(calls)" ] || fail "--check called: $(calls)"
PATH="$work/bin:$PATH" bash "$script" || fail "the install without gnumeric ended with $?"
installs=$(calls | grep -c 'apt-get install')
[ "$installs" = 1 ] && calls | grep -q 'apt-get install -y -qq gnumeric$' \
  || fail "without gnumeric the calls were: $(calls)"

# A user who is not root, on a PATH without sudo, with gnumeric and openbox reported missing.
mkdir -p "$work/user"
for tool in grep cat env; do ln -s "$(command -v $tool)" "$work/user/$tool"; done
ln -s "$work/bin/apt-get" "$work/user/apt-get"
printf '#!/bin/sh\necho 1000\n' >"$work/user/id"
printf '#!/bin/sh\nfor name; do :; done\ncase "$name" in gnumeric|openbox) echo not-installed; exit 0;; esac\nexec %s "$@"\n' \
  "$real_query" >"$work/user/dpkg-query"
chmod +x "$work/user/id" "$work/user/dpkg-query"
rm -f "$work/calls"
told=$(PATH="$work/user" "$BASH" "$script" 2>&1)
code=$?
[ "$code" != 0 ] || fail "without root and sudo the install ended with 0"
[ -z "$(calls)" ] || fail "without root and sudo it called: $(calls)"
echo "$told" | grep -q 'missing: gnumeric openbox$' || fail "without root and sudo the missing packages were not named: $told"
echo "$told" | grep -q '^  apt-get update && apt-get install -y gnumeric openbox$' \
  || fail "without root and sudo the command to run as root was not given: $told"
echo "$told" | grep -q 'not found' && fail "without root and sudo: $told"

[ "$failures" = 0 ] && echo "ok: nothing missing, no apt-get; one missing package installed alone; without root and sudo, told what to run"
[ "$failures" = 0 ]
