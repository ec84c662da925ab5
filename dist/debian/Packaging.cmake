# The Debian package: cpack -G DEB in the build tree makes modbench_<version>_<arch>.deb with what
# `cmake --install` installs under /usr, its library dependencies found by dpkg-shlibdeps.
find_program(MODBENCH_GZIP gzip)
if(NOT MODBENCH_GZIP)
    message(STATUS "gzip not found: no Debian package")
    return()
endif()

# Debian wants the changelog of a native package compressed, without a time stamp in it.
set(MODBENCH_CHANGELOG ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${MODBENCH_CHANGELOG}
    COMMAND ${MODBENCH_GZIP} -9 -n -c ${CMAKE_CURRENT_LIST_DIR}/changelog > ${MODBENCH_CHANGELOG}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/changelog
    VERBATIM)
add_custom_target(modbench_changelog ALL DEPENDS ${MODBENCH_CHANGELOG})
set(MODBENCH_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/modbench)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${MODBENCH_CHANGELOG} DESTINATION ${MODBENCH_DOC_DIR})

# The manual pages of both programs, compressed the same way.
set(MODBENCH_MAN_PAGES)
foreach(page IN ITEMS modbench modbench-check)
    set(source ${PROJECT_SOURCE_DIR}/dist/man/${page}.1)
    set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${page}.1.gz)
    add_custom_command(OUTPUT ${compressed}
        COMMAND ${MODBENCH_GZIP} -9 -n -c ${source} > ${compressed}
        DEPENDS ${source}
        VERBATIM)
    list(APPEND MODBENCH_MAN_PAGES ${compressed})
endforeach()
add_custom_target(modbench_man_pages ALL DEPENDS ${MODBENCH_MAN_PAGES})
install(FILES ${MODBENCH_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# What lintian says of the package on purpose.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
    RENAME modbench)

set(CPACK_PACKAGE_NAME modbench)
set(CPACK_PACKAGE_VENDOR "modBench developers")
# To be set to a real address when the project is published, as the licence in the AppStream metadata.
set(CPACK_PACKAGE_CONTACT "modBench developers <modbench@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for the plugin files of the game Veldmoor")
# CPack puts the summary before it as the synopsis.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "modBench shows each building, good, profession or other entry of a Veldmoor
plugin file as a form with labelled fields, generated from a definition file
read at start-up. Its user interface is German. The command modbench-check
checks plugin files in a terminal or a CI job.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://modbench.github.io")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded by Qt at run time, so dpkg-shlibdeps cannot see them: the X11 platform plugin, and the German
# texts of Qt's own dialog buttons.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_GENERATOR DEB)
# cpack packs what is built: it does not build every target of the tree (the tests and benchmarks) first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)
