/*
 * Gives the current date from a replaceable function kept in one static, or from the system while
 * that is empty.
 */
#include "printdoc/print_clock.h"

namespace printdoc {
namespace {

std::function<QDate()>& clock()
{
    static std::function<QDate()> current;
    return current;
}

} // namespace

QDate Today()
{
    return clock() ? clock()() : QDate::currentDate();
}

void SetTodayClock(std::function<QDate()> clock_)
{
    clock() = std::move(clock_);
}

} // namespace printdoc
