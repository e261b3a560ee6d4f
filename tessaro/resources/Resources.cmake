# The program's resource bundles: pictures under ":/resource/", translations under
# ":/translations/language/" (our own .qm built from .ts, plus Qt's from the system).
set(TESSARO_RES_DIR ${CMAKE_CURRENT_LIST_DIR})

file(GLOB TESSARO_IMAGES CONFIGURE_DEPENDS RELATIVE ${TESSARO_RES_DIR}/images
  ${TESSARO_RES_DIR}/images/*.png ${TESSARO_RES_DIR}/images/*.svg)
set(TESSARO_RESOURCE_FILES)
foreach(img IN LISTS TESSARO_IMAGES)
  set_source_files_properties(${TESSARO_RES_DIR}/images/${img} PROPERTIES QT_RESOURCE_ALIAS ${img})
  list(APPEND TESSARO_RESOURCE_FILES ${TESSARO_RES_DIR}/images/${img})
endforeach()
if(EXISTS ${TESSARO_RES_DIR}/Style.qss)
  set_source_files_properties(${TESSARO_RES_DIR}/Style.qss PROPERTIES QT_RESOURCE_ALIAS Style.qss)
  list(APPEND TESSARO_RESOURCE_FILES ${TESSARO_RES_DIR}/Style.qss)
endif()
qt_add_resources(tessaro_core "tessaro_pictures" PREFIX "/resource" FILES ${TESSARO_RESOURCE_FILES})
# The title bar's icon is named at the root of the bundle.
set_source_files_properties(${TESSARO_RES_DIR}/tessaro.ico PROPERTIES QT_RESOURCE_ALIAS tessaro.ico)
qt_add_resources(tessaro_core "tessaro_icon" PREFIX "/" FILES ${TESSARO_RES_DIR}/tessaro.ico)

file(GLOB TESSARO_TS_FILES CONFIGURE_DEPENDS ${TESSARO_RES_DIR}/translations/*.ts)
qt_add_translations(tessaro_core TS_FILES ${TESSARO_TS_FILES} RESOURCE_PREFIX "/translations/language")

# Qt's own translations, named as the program loads them. The system's qt_<code>.qm files are
# mostly catalogues that pull in qtbase_<code>.qm etc. from their own folder, which does not
# exist inside the bundle, so the widget strings of qtbase are bundled directly. Where the
# system's catalogue lacks texts the program shows (the file dialog's "Folder", or a whole
# language: there is no European Portuguese qtbase), translations/qt/qt_<code>.ts fills them in
# and is merged over it.
set(QT_QM_DIR "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}")
set(QT_QM_FILES)
foreach(pair en:qtbase_en fr:qtbase_fr pt: it:qtbase_it de:qtbase_de es:qtbase_es ja:qtbase_ja)
  string(REPLACE ":" ";" parts "${pair}")
  list(GET parts 0 code)
  list(LENGTH parts count)
  set(system "")
  if(count GREATER 1)
    list(GET parts 1 file)
    if(file AND EXISTS ${QT_QM_DIR}/${file}.qm)
      set(system ${QT_QM_DIR}/${file}.qm)
    endif()
  endif()
  set(own ${TESSARO_RES_DIR}/translations/qt/qt_${code}.ts)
  set(bundled ${CMAKE_CURRENT_BINARY_DIR}/qtqm/qt_${code}.qm)
  if(EXISTS ${own})
    set(compiled ${CMAKE_CURRENT_BINARY_DIR}/qtqm/own_qt_${code}.qm)
    add_custom_command(OUTPUT ${compiled}
      COMMAND Qt6::lrelease -silent ${own} -qm ${compiled}
      DEPENDS ${own} VERBATIM)
    if(system)
      add_custom_command(OUTPUT ${bundled}
        COMMAND Qt6::lconvert -i ${system} -i ${compiled} -o ${bundled}
        DEPENDS ${system} ${compiled} VERBATIM)
    else()
      add_custom_command(OUTPUT ${bundled}
        COMMAND ${CMAKE_COMMAND} -E copy ${compiled} ${bundled}
        DEPENDS ${compiled} VERBATIM)
    endif()
  elseif(system)
    configure_file(${system} ${bundled} COPYONLY)
  else()
    continue()
  endif()
  set_source_files_properties(${bundled} PROPERTIES QT_RESOURCE_ALIAS qt_${code}.qm)
  list(APPEND QT_QM_FILES ${bundled})
endforeach()
if(QT_QM_FILES)
  qt_add_resources(tessaro_core "qt_translations" PREFIX "/translations/language" FILES ${QT_QM_FILES})
endif()
