# Installs a build into a scratch prefix and checks that every installed piece is in its place,
# that the manual pages format without a warning and carry the program's version.
# Run as: cmake -DBUILD=dir -DOUT=dir -DSOURCE=dir -DVERSION=x.y -P
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${OUT} RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()
foreach(path bin/corvane bin/corvane-cli share/applications/corvane.desktop
             share/icons/hicolor/256x256/apps/corvane.png share/man/man1/corvane.1.gz
             share/man/man1/corvane-cli.1.gz share/metainfo/io.github.corvane.Corvane.metainfo.xml
             lib/systemd/system/corvane-serve@.service share/doc/corvane/copyright
             share/doc/corvane/changelog.gz share/doc/corvane/help.html)
  if(NOT EXISTS ${OUT}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
# The service names the binary of this very installation.
file(READ ${OUT}/lib/systemd/system/corvane-serve@.service unit)
if(NOT unit MATCHES "ExecStart=${OUT}/bin/corvane-cli serve -i %i ")
  message(FATAL_ERROR "the service unit does not start ${OUT}/bin/corvane-cli")
endif()
find_program(GROFF groff)
foreach(page corvane corvane-cli)
  file(STRINGS ${SOURCE}/docs/${page}.1 title REGEX "^\\.TH ")
  if(NOT title MATCHES "\"Corvane ${VERSION}\"")
    message(FATAL_ERROR "${page}.1 does not carry version ${VERSION}: ${title}")
  endif()
  if(GROFF)
    execute_process(COMMAND ${GROFF} -man -ww -z ${SOURCE}/docs/${page}.1 ERROR_VARIABLE warnings)
    if(NOT warnings STREQUAL "")
      message(FATAL_ERROR "the manual page ${page}.1 has warnings:\n${warnings}")
    endif()
  endif()
endforeach()
file(REMOVE_RECURSE ${OUT})
