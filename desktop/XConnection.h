// The program's one connection to the X display, and its one atom cache.
// Where Qt's xcb platform runs (the pet, the launcher's dialogs) it is Qt's
// own connection, whose events Qt reads and hands on here; elsewhere (the
// launcher's loop, which has no windows, or a program on the offscreen
// platform) it is a connection of its own to $DISPLAY, made at the first
// question and kept, whose events are read when its socket wakes the program.
// Where there is no X display (Wayland without XWayland) there is none, and
// every user of it does without.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <xcb/xcb.h>

#include <cstdint>
#include <string>
#include <unordered_map>

class QSocketNotifier;

namespace pm {

class XConnection : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // The connection the program's windows live on: Qt's own, or nullptr
    // where the windows are not on X (Wayland, the offscreen platform).
    static XConnection* windows();
    // Any connection to the X display: the windows' one where there is, else
    // one of the program's own on $DISPLAY (tried again at every call until
    // one is made); nullptr where no X display answers. Needs a
    // QCoreApplication, which owns it.
    static XConnection* program();

    ~XConnection() override;

    xcb_connection_t* connection() const { return connection_; }
    xcb_window_t root() const { return root_; }
    // Whether it is Qt's connection, the one the program's windows live on.
    bool carriesWindows() const { return qt_; }
    // Whether the display has gone away (told once through lost()).
    bool gone() const { return gone_; }

    // The atom of a name, asked of the server once per program.
    xcb_atom_t atom(const std::string& name);

    // Adds event kinds to the program's selection on a window, keeping what
    // it selected before (Qt's own selection on its windows and the root);
    // returns the kinds that were not selected yet, for deselect().
    uint32_t select(xcb_window_t window, uint32_t mask);
    void deselect(xcb_window_t window, uint32_t mask);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    // Every event that reaches the connection, before Qt acts on it.
    void event(const xcb_generic_event_t* event);
    // The server closed the connection (one of the program's own; Qt ends
    // the program itself when its connection breaks).
    void lost();

private:
    XConnection(xcb_connection_t* connection, xcb_window_t root, bool qt, QObject* parent);
    static XConnection* make(bool ownAllowed);
    void readEvents();

    xcb_connection_t* connection_;
    xcb_window_t root_;
    bool qt_;
    bool gone_ = false;
    QSocketNotifier* notifier_ = nullptr;
    std::unordered_map<std::string, xcb_atom_t> atoms_;
};

} // namespace pm
