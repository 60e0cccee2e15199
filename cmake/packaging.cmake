# Installation into the usual places, and the Debian package made from it.
include(GNUInstallDirs)

set(LORVENTA_APP_ID net.lorventa.Lorventa)
set(desktop_dir ${PROJECT_SOURCE_DIR}/resources/desktop)

install(TARGETS lorventa RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET lorventa-accessibility)
  install(TARGETS lorventa-accessibility lorventa-accessibility-status
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/lorventa)
endif()
install(FILES ${desktop_dir}/${LORVENTA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop_dir}/${LORVENTA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 32 256)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/lorventa-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${LORVENTA_APP_ID}.png)
endforeach()

# Debian wants the changelog and the manual compressed without a timestamp.
set(packaging_dir ${PROJECT_SOURCE_DIR}/resources/packaging)
foreach(doc changelog lorventa.1 lorventa.ru.1)
  add_custom_command(
    OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${doc}.gz
    COMMAND gzip -9n -c ${packaging_dir}/${doc} > ${CMAKE_CURRENT_BINARY_DIR}/${doc}.gz
    DEPENDS ${packaging_dir}/${doc})
endforeach()
add_custom_target(packaging_docs ALL
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz ${CMAKE_CURRENT_BINARY_DIR}/lorventa.1.gz
          ${CMAKE_CURRENT_BINARY_DIR}/lorventa.ru.1.gz)
install(FILES ${packaging_dir}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/lorventa.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The Russian page where man finds it in a Russian locale (man -L ru).
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/lorventa.ru.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man1 RENAME lorventa.1.gz)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lorventa)
set(CPACK_PACKAGE_VENDOR "The Lorventa developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "quiz that estimates your psychological age")
set(CPACK_PACKAGE_DESCRIPTION "Lorventa shows 25 short statements about attitudes and habits, one at a
time. You rate each on a four-step scale, and after the last one it tells
you whether your answers speak for an experienced, a mature or a young
outlook. The quiz is in Russian.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Lorventa maintainers <maintainers@lorventa.net>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The layout is made for Liberation Sans where "MS Sans Serif" is missing.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
