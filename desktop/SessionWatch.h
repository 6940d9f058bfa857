// The end of the launcher's session. A launcher outliving its session would
// start pets on a display that is gone, leave "loader" set behind them and
// keep the next session's launcher out. So it watches what the session has:
//   * its X display, through the program's connection (XConnection), which
//     tells when the server closes it;
//   * the session's D-Bus bus, whose connection reports being cut;
//   * logind, which announces the removal of the session ($XDG_SESSION_ID).
// Any of them going away ends the session.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QDBusObjectPath;

namespace pm {

// A session bus is there when its address is set or at its usual socket.
// Without either, connecting would have the bus library try to launch a bus of
// its own.
bool sessionBusExpected();

class SessionWatch : public QObject {
    Q_OBJECT
public:
    SessionWatch();
    ~SessionWatch() override;

    // What is watched ("the X display :0", ...), for the launcher's note.
    const QStringList& watched() const { return watched_; }
    // Whether the display was there but has gone.
    bool displayGone() const { return displayGone_; }
    // Asks the session bus whether it is still connected; a cut that was
    // not reported is found here.
    void check();

signals:
    void ended(const QString& why);

private slots:
    void busDisconnected();
    void sessionRemoved(const QString& id, const QDBusObjectPath& path);

private:
    void end(const QString& why);

    QString displayName_;
    bool displayGone_ = false;
    bool watchingBus_ = false;
    QString sessionId_;
    QStringList watched_;
    bool ended_ = false;
};

} // namespace pm
