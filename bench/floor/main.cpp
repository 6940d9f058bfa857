// pocketmin_floor: the plain Qt program that shows what the idle pet shows,
// the yardstick for the pet's start-up and running cost (bench/measure_*.sh run
// both side by side). One window, FloorWindow (FloorWindow.h says what it
// does, and what it leaves out).
#include "ArtResources.h"
#include "FloorWindow.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    yardstick::mark("libraries loaded, main entered");
    QApplication app(argc, argv);
    yardstick::mark("application and display connection");
    pocketminInitArt();
    yardstick::FloorWindow window;
    yardstick::mark("window created");
    window.show();
    yardstick::mark("window shown");
    return app.exec();
}
