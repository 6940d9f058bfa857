#include "Backdrop.h"

#include <QPalette>

namespace pm {

Backdrop::Backdrop()
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Form2"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setAutoFillBackground(true);
    setWindowState(Qt::WindowMaximized);
}

} // namespace pm
