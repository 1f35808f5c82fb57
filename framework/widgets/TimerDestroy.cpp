/*
 * Passes the delay on to ScheduleDestroy, along with this component.
 */
#include "framework/widgets/TimerDestroy.h"

#include "framework/SelfDestroy.h"

void TimerDestroy::DestroyIn(float lifeTime) { ScheduleDestroy(*this, lifeTime); }
