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

# A faster linker where Debian has one installed: the test programs are many static links.
find_program(TESSARO_MOLD mold)
if(TESSARO_MOLD)
  add_link_options(-fuse-ld=mold)
endif()
