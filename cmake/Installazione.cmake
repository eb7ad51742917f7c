# Install rules and the Debian package. The programs go to <prefix>/bin, the resources they
# read at run time to <prefix>/share/corvalesi, where Postazione::cartellaRisorse finds them
# from the executable's own folder (bin/../share/corvalesi). Programs of a development build
# run from the build tree fall back to the source tree's resources/.
include(GNUInstallDirs)

# Debian wants man pages and the changelog compressed with gzip -9, without a time stamp.
set(_doc ${CMAKE_BINARY_DIR}/documentazione)
set(_compressi)
foreach(_f man/corvalesi.1 man/corvalesi-admin.1 changelog)
  get_filename_component(_nome ${_f} NAME)
  add_custom_command(OUTPUT ${_doc}/${_nome}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_doc}
    COMMAND sh -c "gzip -9nc '${CMAKE_SOURCE_DIR}/packaging/${_f}' > '${_doc}/${_nome}.gz'"
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/${_f} VERBATIM)
  list(APPEND _compressi ${_doc}/${_nome}.gz)
endforeach()
add_custom_target(corvalesi_documentazione ALL DEPENDS ${_compressi})

install(TARGETS corvalesi corvalesi-admin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/help ${CMAKE_SOURCE_DIR}/resources/ref
                  ${CMAKE_SOURCE_DIR}/resources/images
        DESTINATION ${CMAKE_INSTALL_DATADIR}/corvalesi)
install(FILES ${CMAKE_SOURCE_DIR}/resources/parametri-predefiniti.csv
        DESTINATION ${CMAKE_INSTALL_DATADIR}/corvalesi)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/corvalesi.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/packaging/icons/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
# The software centres' entry, named by its component id.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/corvalesi.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME example.c_seed_390828cd.corvalesi.metainfo.xml)
# The head office's parameter files as a type of their own, opened with the program.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/corvalesi-parametri.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME corvalesi.xml)
install(FILES ${_doc}/corvalesi.1.gz ${_doc}/corvalesi-admin.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${_doc}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Debian package: corvalesi_<version>_<arch>.deb (scripts/pacchetto-deb.sh). dpkg-shlibdeps
# finds the libraries the programs link; the rest it cannot see: the SQLite driver and the
# translations Qt loads at run time, the fonts of the printed documents, curl for the head
# office package, xdg-open for opening PDFs and logs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvalesi)
set(CPACK_PACKAGE_VENDOR "Corvalesi maintainers")
set(CPACK_PACKAGE_CONTACT "Corvalesi maintainers <maintainers@users.noreply.c-seed-390828cd.example>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://c-seed-390828cd.example/corvalesi/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "registro degli associati di una sezione dell'associazione")
# Lines of at most 80 characters, as Debian's tools show them; CPack puts the summary first.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Programma da scrivania, in italiano, con cui una sezione dell'associazione
tiene il registro degli associati e le pratiche che li riguardano: controlli
di codice fiscale e partita IVA, ricevute annuali con tariffario e bollo,
verbali di asseverazione ISA e contratti, documenti stampati e PDF,
esportazioni per il foglio di calcolo, pacchetto dati per la sede, import dei
file parametri della sede.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, qt6-translations-l10n, curl, xdg-utils, fonts-liberation, fonts-crosextra-carlito, fonts-dejavu-core")
# Only a workstation whose database is on a PostgreSQL server needs the driver.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6sql6-psql")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_STRIP_FILES ON)
include(CPack)
