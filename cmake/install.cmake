# The desktop install: the program, its menu entry, icons, AppStream metadata and manual page.
#   cmake --install build --prefix PREFIX
include(GNUInstallDirs)

install(TARGETS fretlore RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The audio input, opened when listening first starts.
install(TARGETS fretlore_capture LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/fretlore)

# The manual page and the icons are made by the program's own code (tools/desktop_files).
set(desktop_out ${PROJECT_BINARY_DIR}/desktop)
set(desktop_outputs ${desktop_out}/fretlore.1)
foreach(size 16 24 32 48 64 128 256 512)
  list(APPEND desktop_outputs ${desktop_out}/icons/hicolor/${size}x${size}/apps/fretlore.png)
endforeach()
add_custom_command(OUTPUT ${desktop_outputs}
  COMMAND desktop_files ${desktop_out}
  DEPENDS desktop_files
  COMMENT "Manual page and icons")
add_custom_target(fretlore_desktop_files ALL DEPENDS ${desktop_outputs})
if(TARGET test_app)
  add_dependencies(test_app fretlore_desktop_files)
endif()

install(FILES ${desktop_out}/fretlore.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(DIRECTORY ${desktop_out}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/org.fretlore.Fretlore.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/org.fretlore.Fretlore.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
