# make install and make uninstall as a user runs them, in a build folder of their own:
# install puts both programs (stripped), both manual pages (compressed), the copyright
# file, the changelog and bash completion under DESTDIR and PREFIX without calling
# apt-get; uninstall removes exactly those files and the folders the install made that
# are left empty, and with nothing installed says so and ends with 0.
set -u
: "${SOURCE_DIR:?SOURCE_DIR names the source tree}"
command -v file >/dev/null 2>&1 || { echo "file is not installed: skipped"; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/scriblet-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Package tools that must not run: each records its call and fails.
mkdir "$work/bin"
for tool in apt-get apt sudo; do
    printf '#!/bin/sh\necho "%s $*" >> "%s/called"\nexit 1\n' "$tool" "$work" >"$work/bin/$tool"
    chmod +x "$work/bin/$tool"
done
# Run as from a shell, not as a part of the make that may be running these tests.
make_here() {
    env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL PATH="$work/bin:$PATH" \
        make -s -C "$SOURCE_DIR" BUILD="$work/build" JOBS=4 \
        DESTDIR="$work/root" PREFIX=/opt/scriblet "$@"
}

# Something of another package's beside ours stays where it is.
mkdir -p "$work/root/opt/scriblet/bin"
echo other >"$work/root/opt/scriblet/bin/other"

make_here install >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "make install failed"; }
[ ! -f "$work/called" ] || fail "make install called: $(cat "$work/called")"
prefix=$work/root/opt/scriblet
for path in bin/scriblet bin/scriblet-gen; do
    [ -x "$prefix/$path" ] || { fail "no $path"; continue; }
    file -b "$prefix/$path" | grep -q ', stripped' || fail "$path is not stripped"
done
for path in share/man/man1/scriblet.1.gz share/man/man1/scriblet-gen.1.gz \
            share/doc/scriblet/copyright share/doc/scriblet/changelog.gz \
            share/bash-completion/completions/scriblet \
            share/bash-completion/completions/scriblet-gen; do
    [ -s "$prefix/$path" ] || fail "no $path"
done
for page in scriblet scriblet-gen; do
    gzip -dc "$prefix/share/man/man1/$page.1.gz" | cmp -s - "$work/build/man/$page.1" ||
        fail "$page.1.gz is not the manual page compressed"
done
[ ! -e "$prefix/share/lintian" ] || fail "make install put the package's lintian overrides in place"

make_here uninstall >"$work/uninstall.log" 2>&1 || { cat "$work/uninstall.log"; fail "make uninstall failed"; }
left=$(cd "$work/root" && find . -type f | sort)
[ "$left" = "./opt/scriblet/bin/other" ] || fail "after make uninstall: $left"
# The folders the install made are gone; the one that holds the other file stays.
folders=$(cd "$work/root" && find . -type d | sort | tr '\n' ' ')
[ "$folders" = ". ./opt ./opt/scriblet ./opt/scriblet/bin " ] || fail "folders after make uninstall: $folders"

make_here uninstall >"$work/again.log" 2>&1 || fail "make uninstall with nothing installed failed"
grep -q "Nothing to uninstall" "$work/again.log" || fail "a second uninstall said: $(cat "$work/again.log")"

[ $failures = 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "all passed"
