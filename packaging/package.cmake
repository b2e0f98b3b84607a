# Installation and the Debian package, included from the top CMakeLists.txt.
# `cmake --install` puts the programs, their manual pages (compressed with gzip -9n, as
# Debian asks) and the documents below CMAKE_INSTALL_PREFIX (or the staging folder of
# `cmake --install --prefix`); `cpack -G DEB` in the release build folder makes the .deb
# from the same rules.
set(SUITE_PACKAGE_NAME korvanex)
# The Debian revision of the package: 1.40-1 is the first package of version 1.40.
set(SUITE_PACKAGE_RELEASE 1)
set(SUITE_PACKAGE_VERSION ${PROJECT_VERSION}-${SUITE_PACKAGE_RELEASE})
set(SUITE_PACKAGE_MAINTAINER "KORVANEX port maintainers <korvanex@bbs.example.org>" CACHE
    STRING "Maintainer of the Debian package: name <address>")
set(suite_doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${SUITE_PACKAGE_NAME})

find_program(GZIP_PROGRAM gzip REQUIRED)
# suite_gzip(OUT source name): OUT names the build folder's packaging/<name>.gz, made
# from source with gzip -9n (no name, no time stamp: the same bytes on every build).
function(suite_gzip out source name)
  set(plain ${CMAKE_BINARY_DIR}/packaging/${name})
  add_custom_command(OUTPUT ${plain}.gz
      COMMAND ${CMAKE_COMMAND} -E copy ${source} ${plain}
      COMMAND ${GZIP_PROGRAM} -9nf ${plain}
      DEPENDS ${source} VERBATIM)
  set(${out} ${plain}.gz PARENT_SCOPE)
endfunction()

file(GLOB manual_pages_1 CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/man/*.1)
file(GLOB manual_pages_5 CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/man/*.5)
set(compressed_files)
foreach(section 1 5)
  set(compressed_pages_${section})
  foreach(page ${manual_pages_${section}})
    get_filename_component(name ${page} NAME)
    suite_gzip(compressed ${page} ${name})
    list(APPEND compressed_pages_${section} ${compressed})
  endforeach()
  list(APPEND compressed_files ${compressed_pages_${section}})
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in
               ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.in @ONLY)
suite_gzip(compressed_changelog ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.in
           changelog.Debian)
list(APPEND compressed_files ${compressed_changelog})
add_custom_target(compressed_documents ALL DEPENDS ${compressed_files})

install(TARGETS korvanex korvacfg talverin pinmark korvastat
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${compressed_pages_1} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${compressed_pages_5} DESTINATION ${CMAKE_INSTALL_MANDIR}/man5)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/packaging/copyright
              ${compressed_changelog}
        DESTINATION ${suite_doc_dir})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/korvanex.logrotate
        DESTINATION ${suite_doc_dir}/examples RENAME logrotate)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME ${SUITE_PACKAGE_NAME})

# The Debian package: `cpack -G DEB` in the release build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${SUITE_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${SUITE_PACKAGE_RELEASE})
set(CPACK_PACKAGE_CONTACT ${SUITE_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${SUITE_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "message traffic reports of a Hudson message base")
set(CPACK_PACKAGE_DESCRIPTION
    "KORVANEX counts, per message area of a bulletin board's Hudson message
base, the new messages and text blocks of every author, keeps the tallies
between runs and writes per-area poster reports and a summary. KORVACFG
edits its configuration in a full-screen form, TALVERIN builds the area
list from the board definitions and Pinmark sets the scan pointer to the
newest message; korvastat exports the period's tallies as JSON, CSV and a
web page. The files stay byte-compatible with the DOS programs.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Debian ships programs without their debugging symbols.
set(CPACK_STRIP_FILES ON)
include(CPack)
