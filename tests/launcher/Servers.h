// Servers a test starts for itself: an X server, a bus.
#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <optional>
#include <string>

namespace pm::test {

// Starts a program that prints something to its standard output once it is
// ready (an X server's display number, a bus's address) and returns it.
inline std::string startServer(QProcess& server, const QString& program, const QStringList& args)
{
    server.start(program, args);
    if (!server.waitForStarted(5000))
        return {};
    QElapsedTimer clock;
    clock.start();
    std::string out;
    while (out.find('\n') == std::string::npos && clock.elapsed() < 5000) {
        server.waitForReadyRead(100);
        out += server.readAllStandardOutput().toStdString();
    }
    return out.substr(0, out.find('\n'));
}

// An Xvfb of the test's own: its display number (empty if it did not
// start), or nothing when Xvfb is not installed.
inline std::optional<std::string> startXvfb(QProcess& server)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        return std::nullopt;
    return startServer(server, xvfb,
                       {"-displayfd", "1", "-nolisten", "tcp", "-noreset", "-screen", "0", "320x240x24"});
}

} // namespace pm::test
