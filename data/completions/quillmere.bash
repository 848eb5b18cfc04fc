# bash completion for quillmere
_quillmere()
{
    local cur prev
    cur="${COMP_WORDS[COMP_CWORD]}"
    prev="${COMP_WORDS[COMP_CWORD-1]}"
    case "$prev" in
        --years)
            COMPREPLY=($(compgen -W "1 2 3 5 10" -- "$cur"))
            return ;;
        --date)
            # A day as YYYY-MM-DD; today is the likeliest start.
            COMPREPLY=($(compgen -W "$(date +%Y-%m-%d)" -- "$cur"))
            return ;;
    esac
    if [[ "$cur" == -* ]]; then
        COMPREPLY=($(compgen -W "--print --ics --years --date --with-kind --no-cache --version --help -v -h" -- "$cur"))
        return
    fi
    local IFS=$'\n'
    COMPREPLY=($(compgen -f -X '!*.birthdays' -- "$cur") $(compgen -d -- "$cur"))
    compopt -o filenames 2>/dev/null
}
complete -F _quillmere quillmere
