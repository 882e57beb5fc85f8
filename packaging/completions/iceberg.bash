# bash completion for iceberg

_iceberg()
{
    local cur prev words cword split
    _init_completion -s || return

    case $prev in
        --scale)
            COMPREPLY=($(compgen -W '1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16' -- "$cur"))
            return
            ;;
        --help | -h | --version)
            return
            ;;
    esac
    $split && return

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--scale --help --version' -- "$cur"))
        return
    fi
    # The pictures the window takes its scene from, the videos and files of journeys it opens.
    _filedir '@(png|jpg|jpeg|tif|tiff|webp|apng|gif|mp4|webm|json)'
} &&
    complete -F _iceberg iceberg
