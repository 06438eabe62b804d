# Bash completion for scriblet and scriblet-gen: their options, the files their
# options name, and data files (.dbf in any case) among folders. The same file is
# installed under both programs' names, as bash-completion looks for them.

# Folders, and the files that match the glob given ("" for every file), for the
# word being completed.
_scriblet_files() {
    local cur=$1 glob=$2 IFS=$'\n'
    compopt -o filenames 2>/dev/null
    if [[ -n $glob ]]; then
        COMPREPLY+=($(compgen -d -- "$cur") $(compgen -f -X "!$glob" -- "$cur"))
    else
        COMPREPLY+=($(compgen -f -- "$cur"))
    fi
}

_scriblet_data_files() { _scriblet_files "$1" '*.[dD][bB][fF]'; }

# The word being completed and the option it is the value of, if any: "--output FILE",
# "-o FILE" or "--output=FILE", where bash makes "=" a word of its own.
_scriblet_words() {
    cur=${COMP_WORDS[COMP_CWORD]}
    option=""
    ((COMP_CWORD > 0)) && option=${COMP_WORDS[COMP_CWORD - 1]}
    if [[ $cur == = ]]; then
        cur=""
    elif [[ $option == = ]] && ((COMP_CWORD > 1)); then
        option=${COMP_WORDS[COMP_CWORD - 2]}
    elif [[ $cur == --*=* ]]; then
        option=${cur%%=*} cur=${cur#*=}
    fi
}

# Whether "--" comes before the word being completed: then every word is a name.
_scriblet_after_end() {
    local i
    for ((i = 1; i < COMP_CWORD; i++)); do [[ ${COMP_WORDS[i]} == -- ]] && return 0; done
    return 1
}

_scriblet() {
    local cur option
    COMPREPLY=()
    _scriblet_words
    if [[ $cur == -* ]] && ! _scriblet_after_end; then
        COMPREPLY=($(compgen -W '-M -m --no-format --mend --help --version --' -- "$cur"))
        return
    fi
    _scriblet_data_files "$cur"
}

_scriblet_gen() {
    local cur option
    COMPREPLY=()
    _scriblet_words
    if ! _scriblet_after_end; then
        case $option in
            -o | --output) _scriblet_files "$cur" ''; return ;;
            -f | --format) _scriblet_files "$cur" '*.[fF][mM][tT]'; return ;;
            -v | --variable-prefix | -p | --procedure-prefix | -d | --default-date) return ;;
        esac
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W '-o --output= -f --format= --no-format -v --variable-prefix=
                -p --procedure-prefix= -d --default-date= --force -s --structure --check --json
                --mend -q --quiet -h --help --version --' -- "$cur"))
            [[ ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
            return
        fi
    fi
    _scriblet_data_files "$cur"
}

complete -F _scriblet scriblet
complete -F _scriblet_gen scriblet-gen
