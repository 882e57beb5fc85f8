# fish completion for iceberg-render

complete -c iceberg-render -f
complete -c iceberg-render -l preset -x -a '1 2 3 4 5' -d 'Preset button'
complete -c iceberg-render -l cx -x -d 'Real part of c'
complete -c iceberg-render -l cy -x -d 'Imaginary part of c'
complete -c iceberg-render -l quality -x -a 'high low' -d 'Grid step of the iceberg'
complete -c iceberg-render -l scale -x -a '(seq 1 16)' -d 'Pictures K times larger and denser'
complete -c iceberg-render -l sequence -x -d 'The first N of the random sequence'
complete -c iceberg-render -l scene -r -k -a '(__fish_complete_suffix .png .jpg .jpeg .bmp .tif .tiff .webp)' -d 'Write the scene'
complete -c iceberg-render -l preview -r -k -a '(__fish_complete_suffix .png .jpg .jpeg .bmp .tif .tiff .webp)' -d 'Write the preview'
complete -c iceberg-render -l from -r -k -a '(__fish_complete_suffix .png .jpg .jpeg .tif .tiff .webp)' -d 'Parameters from a picture or a parameter text'
complete -c iceberg-render -l journey -r -k -a '(__fish_complete_suffix .json)' -d 'The journey file'
complete -c iceberg-render -l through -x -d 'A keyframe CX,CY'
complete -c iceberg-render -l seconds -x -d "The journey's length"
complete -c iceberg-render -l fps -x -d 'Frames a second, 1 to 120'
complete -c iceberg-render -l loop -d 'The path closes'
complete -c iceberg-render -l video -r -k -a '(__fish_complete_suffix .mp4 .webm .gif .apng .png .webp)' -d 'Write a video'
complete -c iceberg-render -l frames -x -a '(__fish_complete_directories)' -d 'Write the frames into a folder'
complete -c iceberg-render -l range -x -d 'Frames A to B'
complete -c iceberg-render -l list-frames -d 'One line a frame, and nothing drawn'
complete -c iceberg-render -l from-frames -x -a '(__fish_complete_directories)' -d 'Join the frames of a folder into a video'
complete -c iceberg-render -s h -l help -d 'Show the help and exit'
complete -c iceberg-render -l version -d 'Show the version and exit'
