// A trace of the program's start, for finding where its time goes. It costs a
// getenv and nothing more unless POCKETMIN_TRACE_START holds the moment the
// program was launched (nanoseconds since the epoch, as `date +%s%N` prints
// it); then every mark writes to standard error how many milliseconds have
// passed since the launch and since the mark before, and the first paint of the
// watched window is marked too. bench/trace_startup.sh uses it.
#pragma once

class QWidget;

namespace pm::startup {

// Notes that a phase of the start has ended.
void mark(const char* phase);
// Marks the first time `window` is exposed and painted.
void watchFirstPaint(QWidget* window);

} // namespace pm::startup
