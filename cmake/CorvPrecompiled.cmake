# Precompiled headers: the headers nearly every source parses, compiled once and read by many
# targets (a target that reads another's header must be compiled with the same options).

# The program's library and the tools and benchmarks that link it read the library's own; the
# test programs read one of the same headers unoptimised (tests/CMakeLists.txt). The database
# layer's and the dialog service's headers are here too: most sources read them, and the database
# value's variant is slow to parse.
set(CORV_PRECOMPILED_HEADERS
  <QString> <QStringList> <QVariant> <QList> <QHash> <QMap> <QObject> <QPointer> <QTimer>
  <QWidget> <QDialog> <QLabel> <QPushButton> <QLineEdit> <QComboBox> <QApplication> <QFile>
  <QFileInfo> <QDir> <QKeyEvent> <QPainter> <QThread>
  <algorithm> <array> <cstdint> <deque> <functional> <map> <memory> <optional> <set> <stdexcept>
  <string> <utility> <variant> <vector>
  <db/db.h> <core/dialogs.h>)

# The platform layers, and the tools that stand on them without the program's library, read one
# of Qt's core. The database layer's header is not in it: the layers below that layer must not see it.
add_library(corv_platform_pch OBJECT ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
target_include_directories(corv_platform_pch PRIVATE ${CMAKE_SOURCE_DIR}/platform)
target_link_libraries(corv_platform_pch PRIVATE Qt6::Core)
target_precompile_headers(corv_platform_pch PRIVATE
  <QString> <QStringList> <QByteArray> <QVariant> <QList> <QHash> <QMap> <QObject> <QFile>
  <QFileInfo> <QDir>
  <algorithm> <array> <cstdint> <functional> <map> <memory> <optional> <set> <stdexcept>
  <string> <utility> <variant> <vector>)
