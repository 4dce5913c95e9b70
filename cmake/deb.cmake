# The Debian package (make deb): the same install rules as cmake --install, with Debian's games
# layout, packed by CPack. What debhelper would do by itself is done here: gzip -9n of the man
# page and changelog, Depends from dpkg-shlibdeps, dh_strip's stripping, strict permissions.
# The Makefile passes dpkg-buildflags.
set(STARBREAK_DEB_REVISION 1)
set(STARBREAK_DEB_DIR ${CMAKE_SOURCE_DIR}/dist/deb)

# The package's version is the project's; its changelog must have an entry for it.
file(STRINGS ${STARBREAK_DEB_DIR}/changelog newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^starbreak \\(${PROJECT_VERSION}-${STARBREAK_DEB_REVISION}\\) ")
  message(FATAL_ERROR "dist/deb/changelog: the newest entry is not "
                      "${PROJECT_VERSION}-${STARBREAK_DEB_REVISION}: ${newest}")
endif()

# -n keeps the file's name and time out, so the package is reproducible.
function(starbreak_gzip source output)
  add_custom_command(
    OUTPUT ${output}
    COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh ${source} ${output}
    DEPENDS ${source}
    VERBATIM)
endfunction()
set(deb_out ${CMAKE_BINARY_DIR}/deb)
starbreak_gzip(${CMAKE_SOURCE_DIR}/dist/starbreak.6 ${deb_out}/starbreak.6.gz)
starbreak_gzip(${STARBREAK_DEB_DIR}/changelog ${deb_out}/changelog.Debian.gz)
add_custom_target(deb_files ALL DEPENDS ${deb_out}/starbreak.6.gz ${deb_out}/changelog.Debian.gz)

install(FILES ${deb_out}/starbreak.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${deb_out}/changelog.Debian.gz ${STARBREAK_DEB_DIR}/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${STARBREAK_DEB_DIR}/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME starbreak)

# Stripped the way dh_strip does it, which also drops the compilers' .comment notes.
install(CODE "execute_process(COMMAND ${CMAKE_STRIP} --remove-section=.comment --remove-section=.note
  --strip-unneeded \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/starbreak\"
  COMMAND_ERROR_IS_FATAL ANY)")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME starbreak)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/..)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade shooting over a burning night colony")
set(CPACK_PACKAGE_DESCRIPTION "\
Starbreak is a single-player arcade shooting game first made for a stylus
handheld held on its side. Asteroids, an alien, friendly ships, enemy saucers
and pods cross a night scene three screens wide; tap to fire at the point,
reload a magazine of seven shots, and score as much as you can in 180 seconds.
The ten best results are kept.

Play with the mouse, a touch screen, the keyboard or a gamepad.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${STARBREAK_DEB_REVISION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Starbreak contributors <starbreak@users.noreply.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
