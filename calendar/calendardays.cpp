#include "calendardays.h"

#include <QAbstractItemView>

const CalendarDays *CalendarDays::ofGrid(const QObject *grid)
{
    if (grid == nullptr)
        return nullptr;
    const auto *calendar = dynamic_cast<const CalendarDays *>(grid->parent());
    return calendar != nullptr && calendar->dayGrid() == grid ? calendar : nullptr;
}
