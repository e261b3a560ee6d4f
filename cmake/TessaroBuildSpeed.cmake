# What keeps a clean build affordable on a small CI machine: most of a translation unit's time
# goes into parsing the same Qt and standard headers, and most of a test program's link into
# the linker itself.

option(TESSARO_PCH "Precompile the common Qt and standard headers" ON)

# Headers nearly every file of a target includes. Only headers of modules the target links are
# named, so that a precompiled header never widens what a file can see.
set(TESSARO_PCH_CORE <QObject> <QString> <QStringList> <QByteArray> <QList> <QHash> <QMap>
  <QVariant> <QDir> <QFile> <QFileInfo> <QDateTime> <QTimer> <QThread> <QMutex> <QUrl>
  <QJsonObject> <QJsonDocument> <QJsonArray> <atomic> <functional> <memory> <vector>)
set(TESSARO_PCH_WIDGETS ${TESSARO_PCH_CORE} <QImage> <QPixmap> <QIcon> <QPainter> <QWidget>
  <QApplication> <QLabel> <QPushButton> <QMenu> <QMessageBox>)

function(tessaro_precompile target)
  if(NOT TESSARO_PCH)
    return()
  endif()
  cmake_parse_arguments(arg "" "" "HEADERS" ${ARGN})
  target_precompile_headers(${target} PRIVATE ${arg_HEADERS})
endfunction()

# Targets compiled with the same flags share one precompiled header: the first of a group builds
# it and the others reuse its copy (each copy is about 200 MB, and a build that fills a small disk
# fails). GCC takes a header only where every define it was built with is defined alike, so a
# group's first target has the fewest defines: the program's lowest layer, or any test program.
function(tessaro_precompile_shared target group)
  if(NOT TESSARO_PCH)
    return()
  endif()
  cmake_parse_arguments(arg "" "" "HEADERS" ${ARGN})
  get_property(owner GLOBAL PROPERTY TESSARO_PCH_OWNER_${group})
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE ${arg_HEADERS})
    set_property(GLOBAL PROPERTY TESSARO_PCH_OWNER_${group} ${target})
  endif()
endfunction()

# A faster linker where Debian has one installed: the test programs are many static links.
find_program(TESSARO_MOLD mold)
if(TESSARO_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

# Each test program carries the debug information of every layer it links, some 40 MB; stored
# compressed, the hundred programs take a fraction of the disk.
include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,--compress-debug-sections=zlib" TESSARO_LINK_COMPRESSES_DEBUG)
if(TESSARO_LINK_COMPRESSES_DEBUG)
  add_link_options(-Wl,--compress-debug-sections=zlib)
endif()
