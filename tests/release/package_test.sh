# The Debian package, made by CPack from this build folder into a scratch folder: its
# name, its contents (the manual pages compressed, the changelog in Debian's format)
# and its computed dependencies; unpacked into a scratch root with
# dpkg -x, its scriblet-gen writes the example's golden procedure file.
# Usage: package_test.sh BUILD_DIR
set -u
build=$1
: "${SOURCE_DIR:?SOURCE_DIR names the source tree}"
: "${VERSION:?VERSION is the project version}"
for tool in cpack dpkg dpkg-deb dpkg-shlibdeps file objdump; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$tool is not installed: skipped"; exit 77; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/scriblet-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; echo "FAIL: cpack failed"; exit 1; }
deb=$work/out/scriblet_${VERSION}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { ls "$work/out"; echo "FAIL: no $(basename "$deb")"; exit 1; }

# Dependencies from the programs' shared libraries, not a list kept by hand.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libncursesw6; do
    grep -q "\\b$library\\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done
[ "$(dpkg-deb -f "$deb" Package)" = scriblet ] || fail "the package is not named scriblet"
[ "$(dpkg-deb -f "$deb" Version)" = "$VERSION" ] || fail "version $(dpkg-deb -f "$deb" Version)"

root=$work/root
dpkg -x "$deb" "$root"
for path in usr/bin/scriblet usr/bin/scriblet-gen; do
    [ -x "$root/$path" ] || { fail "no $path"; continue; }
    file -b "$root/$path" | grep -q ', stripped' || fail "$path is not stripped"
done
# The release build links the C++ runtime in, the sanitizers' build does not: the
# package depends on it just where a program needs it shared.
needs_runtime=no
for path in usr/bin/scriblet usr/bin/scriblet-gen; do
    objdump -p "$root/$path" | grep -q 'NEEDED *libstdc++' && needs_runtime=yes
done
names_runtime=no
grep -q 'libstdc++6' <<<"$depends" && names_runtime=yes
[ $needs_runtime = $names_runtime ] ||
    fail "the programs need the shared C++ runtime: $needs_runtime; Depends: $depends"
for path in usr/share/man/man1/scriblet.1.gz usr/share/man/man1/scriblet-gen.1.gz \
            usr/share/doc/scriblet/copyright usr/share/doc/scriblet/changelog.gz \
            usr/share/bash-completion/completions/scriblet \
            usr/share/bash-completion/completions/scriblet-gen; do
    [ -s "$root/$path" ] || fail "no $path"
done
cmp -s "$root/usr/share/doc/scriblet/copyright" "$SOURCE_DIR/LICENSE" ||
    fail "the copyright file is not the licence"
# The changelog's newest entry is this version's, in Debian's format.
head=$(gzip -dc "$root/usr/share/doc/scriblet/changelog.gz" | head -n 1)
[ "$head" = "scriblet ($VERSION) unstable; urgency=medium" ] || fail "the changelog begins: $head"

cp "$SOURCE_DIR/examples/CUSTOMER.DBF" "$SOURCE_DIR/examples/CUSTOMER.FMT" "$work/"
(cd "$work" && "$root/usr/bin/scriblet-gen" --quiet CUSTOMER.DBF) || fail "the unpacked scriblet-gen failed"
cmp -s "$work/CUSTOMER.PRG" "$SOURCE_DIR/tests/golden/prg/customer.prg" ||
    fail "the unpacked scriblet-gen did not write the golden procedure file"
[ "$("$root/usr/bin/scriblet" --version)" = "scriblet $VERSION" ] ||
    fail "the unpacked scriblet says $("$root/usr/bin/scriblet" --version)"

[ $failures = 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "all passed: $(basename "$deb")"
