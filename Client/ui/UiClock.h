#pragma once

#include <irrTypes.h>

#include <functional>

// The calendar clock in whole seconds (low 32 bits) that timed GUI texts and the
// countdown button read. Tests replace its source to step time without waiting.
irr::u32 uiClockSeconds();

// An empty function restores the real clock.
void setUiClockSource(std::function<irr::u32()> source);
