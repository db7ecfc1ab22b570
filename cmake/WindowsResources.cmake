# The Windows programs' own resources: the icon, the version information and the manifest, compiled
# into each executable from resources/windows/quillmere.rc.in. The icon is packed from the PNGs at
# build time with icotool (Debian's icoutils: scripts/install-deps.sh --windows). Included after the
# programs are defined.
find_program(ICOTOOL icotool REQUIRED)

set(windows_sources ${CMAKE_CURRENT_SOURCE_DIR}/resources/windows)
set(windows_generated ${CMAKE_CURRENT_BINARY_DIR}/windows)
set(windows_manifest ${windows_sources}/quillmere.manifest)
set(windows_icon ${windows_generated}/quillmere.ico)

# 16, 32 and 48 as bitmaps for every Windows version; 256 as PNG data, as Windows Vista and later
# read it, which keeps the file small.
set(windows_icon_bitmaps 16 32 48)
list(TRANSFORM windows_icon_bitmaps REPLACE "(.+)" "${CMAKE_CURRENT_SOURCE_DIR}/resources/icons/quillmere-\\1.png")
set(windows_icon_png ${CMAKE_CURRENT_SOURCE_DIR}/resources/icons/quillmere-256.png)
add_custom_command(OUTPUT ${windows_icon}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${windows_generated}
                   COMMAND ${ICOTOOL} --create --output=${windows_icon} ${windows_icon_bitmaps}
                           --raw=${windows_icon_png}
                   DEPENDS ${windows_icon_bitmaps} ${windows_icon_png}
                   VERBATIM)
add_custom_target(quillmere_windows_icon DEPENDS ${windows_icon})

# VERSIONINFO wants four numbers; the project names two or three.
set(version_numbers "")
foreach(part MAJOR MINOR PATCH TWEAK)
  if(PROJECT_VERSION_${part} STREQUAL "")
    list(APPEND version_numbers 0)
  else()
    list(APPEND version_numbers ${PROJECT_VERSION_${part}})
  endif()
endforeach()
list(JOIN version_numbers "," QUILLMERE_RC_VERSION_COMMAS)

# quillmere_windows_resources(TARGET DESCRIPTION): TARGET.exe gets the icon, the manifest and version
# information that names it and says what it is.
function(quillmere_windows_resources target description)
  set(QUILLMERE_RC_NAME ${target})
  set(QUILLMERE_RC_DESCRIPTION ${description})
  set(QUILLMERE_RC_ICON ${windows_icon})
  set(QUILLMERE_RC_MANIFEST ${windows_manifest})
  set(rc ${windows_generated}/${target}.rc)
  configure_file(${windows_sources}/quillmere.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${windows_icon};${windows_manifest}")
  target_sources(${target} PRIVATE ${rc})
  add_dependencies(${target} quillmere_windows_icon)
endfunction()

quillmere_windows_resources(quillmere "Quillmere")
quillmere_windows_resources(quillmere-viewer "Quillmere picture viewer")
quillmere_windows_resources(quillmere-pdf "Quillmere PDF maker (command line)")

# The two window programs start without a console; quillmere-pdf writes to the one it runs in.
set_target_properties(quillmere quillmere-viewer PROPERTIES WIN32_EXECUTABLE ON)

# fontconfig reads fonts\fonts.conf beside the program that loaded it, so the programs in the build
# folder pick their fonts as the installed ones do.
configure_file(${windows_sources}/fonts.conf ${CMAKE_BINARY_DIR}/fonts/fonts.conf COPYONLY)
