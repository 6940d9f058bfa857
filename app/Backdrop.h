// TForm2: a black window without border, maximised, behind the pet in
// screen-saver mode. Created hidden after the pet window and reused for the
// whole run.
#pragma once

#include <QWidget>

namespace pm {

class Backdrop : public QWidget {
    Q_OBJECT
public:
    Backdrop();
};

} // namespace pm
