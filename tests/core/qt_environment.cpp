// The QApplication of test programs without a fixture of their own that makes one: the waits,
// the dialogs and the views need it.
#include "../common/qt_environment.h"

#include <QApplication>

namespace {

const auto* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment<QApplication>("corv_tests"));

} // namespace
