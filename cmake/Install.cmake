# What `cmake --install` lays out: the programs, the help page, the menu entry with its icon, the
# AppStream metainfo and the manual pages.
set(app_id org.quillmere.Quillmere)

install(TARGETS quillmere quillmere-viewer quillmere-pdf RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES resources/help/index.html DESTINATION ${CMAKE_INSTALL_DATADIR}/quillmere/help)
install(FILES resources/desktop/${app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/desktop/${app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES resources/icons/quillmere.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${app_id}.svg)
foreach(size IN LISTS icon_sizes)
  install(FILES resources/icons/quillmere-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${app_id}.png)
endforeach()

# Manual pages go in compressed, as Debian's tools expect them; -n keeps the bytes reproducible.
find_program(GZIP gzip REQUIRED)
foreach(page quillmere quillmere-pdf quillmere-viewer)
  set(source ${CMAKE_CURRENT_SOURCE_DIR}/resources/man/${page}.1)
  set(packed ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.1.gz)
  add_custom_command(OUTPUT ${packed}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/man
                     COMMAND ${GZIP} -9 -n -c ${source} > ${packed}
                     DEPENDS ${source} VERBATIM)
  list(APPEND packed_pages ${packed})
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${packed_pages})
install(FILES ${packed_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
