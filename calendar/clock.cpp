#include "clock.h"

QDate Clock::today() const
{
    return m_stoppedAt ? m_stoppedAt->toLocalTime().date() : QDate::currentDate();
}
