# One version, set in CMake: both programs' --version, both manual pages and the
# changelog's newest entry carry it.
set -u
: "${SCRIBLET:?}" "${SCRIBLET_GEN:?}" "${SOURCE_DIR:?}" "${VERSION:?}" "${MAN_DIR:?}"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

[ "$("$SCRIBLET" --version)" = "scriblet $VERSION" ] || fail "scriblet --version: $("$SCRIBLET" --version)"
[ "$("$SCRIBLET_GEN" --version)" = "scriblet-gen $VERSION" ] ||
    fail "scriblet-gen --version: $("$SCRIBLET_GEN" --version)"
for page in scriblet scriblet-gen; do
    head -n 1 "$MAN_DIR/$page.1" | grep -qF "\"Scriblet $VERSION\"" ||
        fail "$page.1 says $(head -n 1 "$MAN_DIR/$page.1")"
done
newest=$(grep -m 1 '^## ' "$SOURCE_DIR/CHANGELOG.md")
case "$newest" in
    "## $VERSION "* | "## $VERSION") ;;
    *) fail "the changelog's newest entry is \"$newest\", not $VERSION" ;;
esac

[ $failures = 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "all passed: $VERSION"
