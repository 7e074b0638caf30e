# cmake -DIN=velmora-cohort.in -DOUT=... -DPYTHON=/path/to/python3 -P write_launcher.cmake
# The launcher with its interpreter line, executable.
get_filename_component(dir ${OUT} DIRECTORY)
get_filename_component(name ${OUT} NAME)
configure_file(${IN} ${dir}/.${name}.new @ONLY)
file(CHMOD ${dir}/.${name}.new PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(RENAME ${dir}/.${name}.new ${OUT})
