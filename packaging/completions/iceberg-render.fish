# fish completion for iceberg-render

# The files whose names end in one of the suffixes, in any case, and the folders that may hold some, as bash offers
# them: fish's own __fish_complete_suffix takes one suffix and offers every other file after its own.
function __iceberg_render_files -d 'Files with one of the suffixes, and folders'
    set -l suffixes (string join '|' -- (string escape --style=regex -- $argv))
    # A command without completions of its own, whose words fish completes as file names.
    complete -C "__iceberg_render_no_command "(commandline -ct) \
        | string match -r -i -- "^[^\t]*(?:\.(?:$suffixes)|/)(?:\t.*)?\$"
end

complete -c iceberg-render -f
complete -c iceberg-render -l preset -x -a '1 2 3 4 5' -d 'Preset button'
complete -c iceberg-render -l cx -x -d 'Real part of c'
complete -c iceberg-render -l cy -x -d 'Imaginary part of c'
complete -c iceberg-render -l quality -x -a 'high low' -d 'Grid step of the iceberg'
complete -c iceberg-render -l scale -x -a '(seq 1 16)' -d 'Pictures K times larger and denser'
complete -c iceberg-render -l sequence -x -d 'The first N of the random sequence'
complete -c iceberg-render -l scene -x -a '(__iceberg_render_files png jpg jpeg bmp tif tiff webp)' -d 'Write the scene'
complete -c iceberg-render -l preview -x -a '(__iceberg_render_files png jpg jpeg bmp tif tiff webp)' -d 'Write the preview'
complete -c iceberg-render -l from -x -a '(__iceberg_render_files png jpg jpeg tif tiff webp)' -d 'Parameters from a picture or a parameter text'
complete -c iceberg-render -l variations -x -d 'The scenes of c and of N - 1 around it, on a contact sheet'
complete -c iceberg-render -l radius -x -d 'How far the variations lie from c'
complete -c iceberg-render -l scene-dir -x -a '(__fish_complete_directories)' -d 'Write each variation or scene of a batch into a folder'
complete -c iceberg-render -l batch -r -F -d 'The scene of each parameter text line of a file'
complete -c iceberg-render -l journey -x -a '(__iceberg_render_files json mp4 webm gif apng png webp)' -d "The journey file, or a journey's video"
complete -c iceberg-render -l through -x -d 'A keyframe CX,CY'
complete -c iceberg-render -l seconds -x -d "The journey's length"
complete -c iceberg-render -l fps -x -d 'Frames a second, 1 to 120'
complete -c iceberg-render -l loop -d 'The path closes'
complete -c iceberg-render -l video -x -a '(__iceberg_render_files mp4 webm gif apng png webp)' -d 'Write a video'
complete -c iceberg-render -l frames -x -a '(__fish_complete_directories)' -d 'Write the frames into a folder'
complete -c iceberg-render -l range -x -d 'Frames A to B'
complete -c iceberg-render -l force-new -d 'Start the frames folder again'
complete -c iceberg-render -l list-frames -d 'One line a frame, and nothing drawn'
complete -c iceberg-render -l from-frames -x -a '(__fish_complete_directories)' -d 'Join the frames of a folder into a video'
complete -c iceberg-render -s h -l help -d 'Show the help and exit'
complete -c iceberg-render -l version -d 'Show the version and exit'
