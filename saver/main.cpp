// pimdoze: the screen saver's companion. Whenever the desktop falls idle and
// it is run (by the launcher pimboload in idle mode, or by any screen saver
// pointed at it), it starts the pet program installed beside it and ends at
// once, without waiting. It passes on no reason (the pet follows his mode
// keys as for any untold start), only that nobody asked for him by hand, so
// that he shows without taking the keyboard. Its own command line is ignored, so run, configure and preview requests all do the same. It
// shows no window, and says nothing when the pet cannot be started.
#include "launcher/StartReason.h"
#include "system/Paths.h"

#include <QProcess>
#include <QProcessEnvironment>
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
    QProcess process;
    process.setProgram(QString::fromStdString(pet.string()));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(pm::launcher::notByHandVariable), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.startDetached();
    return 0;
}
