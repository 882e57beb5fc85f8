# fish completion for iceberg

# The files whose names end in one of the suffixes, in any case, and the folders that may hold some, as bash offers
# them: fish's own __fish_complete_suffix takes one suffix and offers every other file after its own.
function __iceberg_files -d 'Files with one of the suffixes, and folders'
    set -l suffixes (string join '|' -- (string escape --style=regex -- $argv))
    # A command without completions of its own, whose words fish completes as file names.
    complete -C "__iceberg_no_command "(commandline -ct) \
        | string match -r -i -- "^[^\t]*(?:\.(?:$suffixes)|/)(?:\t.*)?\$"
end

complete -c iceberg -f
complete -c iceberg -l scale -x -a '(seq 1 16)' -d 'Draw the pictures K times denser'
complete -c iceberg -s h -l help -d 'Show the help and exit'
complete -c iceberg -l version -d 'Show the version and exit'
# The pictures the window takes its scene from, the videos and files of journeys it opens.
complete -c iceberg -a '(__iceberg_files png jpg jpeg tif tiff webp apng gif mp4 webm json)'
