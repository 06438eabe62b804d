# Bash completion, loaded in bash as bash-completion loads it: options by a start of
# them, the files an option names, and data files (.dbf in any case) among folders.
set -u
: "${SOURCE_DIR:?}"
work=$(mktemp -d "${TMPDIR:-/tmp}/scriblet-completion.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
touch CUSTOMER.DBF orders.dbf notes.txt CUSTOMER.FMT
mkdir sub

# Each case: the words of the command line, the last being completed, then what
# bash offers, sorted, after "->".
bash --norc --noprofile -c '
source "$1/completion/scriblet.bash"
failures=0
while IFS= read -r line; do
    [ -n "$line" ] || continue
    words=${line%% -> *} expected=${line#* -> }
    read -r -a COMP_WORDS <<<"$words"
    [[ $words == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    function=$(complete -p "${COMP_WORDS[0]}" | sed "s/.*-F \([^ ]*\).*/\1/")
    COMPREPLY=()
    "$function"
    got=$(printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " ")
    if [ "${got% }" != "$expected" ]; then
        echo "FAIL: \"$words\" offers \"${got% }\", not \"$expected\""
        failures=$((failures + 1))
    fi
done <<"CASES"
scriblet-gen --stru -> --structure
scriblet --no -> --no-format
scriblet --m -> --mend
scriblet-gen --o -> --output=
scriblet-gen CU -> CUSTOMER.DBF
scriblet or -> orders.dbf
scriblet-gen  -> CUSTOMER.DBF orders.dbf sub
scriblet -M  -> CUSTOMER.DBF orders.dbf sub
scriblet-gen -f  -> CUSTOMER.FMT sub
scriblet-gen -o n -> notes.txt
scriblet-gen --output = n -> notes.txt
scriblet-gen -v  -> 
scriblet-gen -- -- -> 
CASES
exit $((failures > 0))
' completion "$SOURCE_DIR" || exit 1
echo "all passed"
