# Debian's own check of the package: lintian finds no error, warning or information
# tag in it, save those the package's overrides explain as false alarms.
# Usage: lintian_test.sh BUILD_DIR
set -u
build=$1
for tool in cpack dpkg lintian; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$tool is not installed: skipped"; exit 77; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/scriblet-lintian.XXXXXX")
trap 'rm -rf "$work"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; echo "FAIL: cpack failed"; exit 1; }
deb=$(ls "$work"/out/scriblet_*.deb)

# Its notice that it runs as root is no finding about the package.
lintian --fail-on error,warning,info --display-info "$deb" >"$work/lintian.log" 2>&1
status=$?
grep -v '^running with root privileges is not recommended!$' "$work/lintian.log" >"$work/tags"
if [ $status != 0 ] || [ -s "$work/tags" ]; then
    cat "$work/tags"
    echo "FAIL: lintian ended with status $status"
    exit 1
fi
echo "all passed: lintian says nothing of $(basename "$deb")"
