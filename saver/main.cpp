// pimdoze: the screen saver's companion. Whenever the desktop falls idle and
// the screen saver runs it, it starts the pet program installed beside it and
// ends at once, without waiting and without passing anything on. Its own
// command line is ignored.
#include "platform/Paths.h"

#include <QProcess>
#include <QString>

int main()
{
    const auto pet = pm::programDir() / "pimbopet";
    QProcess::startDetached(QString::fromStdString(pet.string()), {});
    return 0;
}
