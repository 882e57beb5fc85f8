# bash completion for iceberg-render

_iceberg_render()
{
    local cur prev words cword split
    _init_completion -s || return

    case $prev in
        --preset)
            COMPREPLY=($(compgen -W '1 2 3 4 5' -- "$cur"))
            return
            ;;
        --quality)
            COMPREPLY=($(compgen -W 'high low' -- "$cur"))
            return
            ;;
        --scale)
            COMPREPLY=($(compgen -W '1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16' -- "$cur"))
            return
            ;;
        --scene | --preview)
            _filedir '@(png|jpg|jpeg|bmp|tif|tiff|webp)'
            return
            ;;
        --from)
            _filedir '@(png|jpg|jpeg|tif|tiff|webp)'
            return
            ;;
        --journey)
            # A journey file, or a video that carries its journey.
            _filedir '@(json|mp4|webm|gif|apng|png|webp)'
            return
            ;;
        --batch)
            _filedir
            return
            ;;
        --video)
            _filedir '@(mp4|webm|gif|apng|png|webp)'
            return
            ;;
        --frames | --from-frames | --scene-dir)
            _filedir -d
            return
            ;;
        --cx | --cy | --sequence | --variations | --radius | --through | --seconds | --fps | --range | --help | -h | --version)
            return
            ;;
    esac
    $split && return

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--preset --cx --cy --quality --scale --sequence --scene --preview --from
            --variations --radius --scene-dir --batch --journey --through --seconds --fps --loop --video --frames --force-new --range --list-frames --from-frames
            --help --version' -- "$cur"))
    fi
} &&
    complete -F _iceberg_render iceberg-render
