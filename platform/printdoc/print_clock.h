#pragma once
// Today's date as the printed pages give it; tests set the clock.

#include <QDate>

#include <functional>

namespace printdoc {

QDate Today();
// An empty function puts the system's date back.
void SetTodayClock(std::function<QDate()> clock);

} // namespace printdoc
