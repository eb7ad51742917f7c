# Install rules and the Debian package. The programs go to <prefix>/bin, the resources they
# read at run time to <prefix>/share/corvalesi, where Postazione::cartellaRisorse finds them
# from the executable's own folder (bin/../share/corvalesi). Uninstalled programs keep using
# the source tree's resources/ compiled in, so build-tree runs and tests need no install.
include(GNUInstallDirs)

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

# Debian package: corvalesi_<version>_<arch>.deb (scripts/pacchetto-deb.sh). The dependencies
# are the Debian 12 runtime packages of the libraries the programs link, the SQLite driver
# Qt loads as a plugin, Qt's Italian translations, the fonts of the printed documents and
# curl, which sends the head office package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvalesi)
set(CPACK_PACKAGE_VENDOR "Corvalesi")
set(CPACK_PACKAGE_CONTACT "Corvalesi <corvalesi@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Registro degli associati di una sezione")
# One string (separate quoted pieces would become a list joined with ";").
set(CPACK_PACKAGE_DESCRIPTION "Programma da scrivania con cui una sezione dell'associazione \
tiene il registro degli associati: controlli fiscali, ricevute annuali, verbali di \
asseverazione ISA e contratti, documenti stampati e PDF, esportazioni e il pacchetto dati \
per la sede.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6, libgcc-s1, libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libqt6sql6 (>= 6.4), libqt6sql6-sqlite (>= 6.4), libqt6printsupport6 (>= 6.4), libzip4 (>= 1.7), libsqlite3-0, libzint2.11, curl, fonts-liberation, fonts-crosextra-carlito, qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
include(CPack)
