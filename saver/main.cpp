// pimdoze: the screen saver's companion. Whenever the desktop falls idle and
// it is run (by the launcher pimboload in idle mode, or by any screen saver
// pointed at it), it starts the pet program installed beside it and ends at
// once, without waiting and without passing anything on. Its own command line
// is ignored, so run, configure and preview requests all do the same. It
// shows no window, and says nothing when the pet cannot be started.
#include "platform/Paths.h"

#include <QProcess>
#include <QString>

// The module description of the old saver: "SCRNSAVE" marks the program as a
// screen saver, and what follows the colon is the name a list of savers shows
// for it ("p"). Kept as a string of its own in the ELF section
// .module_description, where a tool that lists savers looks for the name:
// `readelf -p .module_description pimdoze`.
[[gnu::used, gnu::section(".module_description")]] static const char moduleDescription[] = "SCRNSAVE: p";

int main()
{
    const auto pet = pm::programDir() / "pimbopet";
    QProcess::startDetached(QString::fromStdString(pet.string()), {});
    return 0;
}
