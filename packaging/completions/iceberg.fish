# fish completion for iceberg

complete -c iceberg -l scale -x -a '(seq 1 16)' -d 'Draw the pictures K times denser'
complete -c iceberg -s h -l help -d 'Show the help and exit'
complete -c iceberg -l version -d 'Show the version and exit'
complete -c iceberg -k -a '(__fish_complete_suffix .png .jpg .jpeg .tif .tiff .webp)'
