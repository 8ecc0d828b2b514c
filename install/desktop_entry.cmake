# Run by `cmake --install`: writes the desktop entry with the installed program's path in its Exec line and
# installs it. The path is quoted as desktop entries quote arguments: inside double quotes a backslash escapes
# " ` $ and \, and every backslash of the value is doubled once more; a per cent sign is doubled.
# A prefix given relative to the folder the install runs in is made absolute, as the files are placed.
get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(exec "${prefix}/${KOKMELO_INSTALL_BINDIR}/kokmelo")
string(REPLACE "\\" "\\\\" exec "${exec}")
foreach(special "\"" "`" "$")
  string(REPLACE "${special}" "\\${special}" exec "${exec}")
endforeach()
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")
set(KOKMELO_EXEC "\"${exec}\"")
configure_file("${KOKMELO_DESKTOP_TEMPLATE}" "${KOKMELO_DESKTOP_ENTRY}" @ONLY)
file(INSTALL "${KOKMELO_DESKTOP_ENTRY}" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")
