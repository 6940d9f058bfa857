// What keeps the launcher from bringing the pet the user asked for is told to
// the user, not only to standard error, which nobody reads at login: once a
// session for each problem, as a desktop notification where a notification
// server runs on the session bus (org.freedesktop.Notifications), otherwise
// in a small box of its own process (pimboload --tell) where there is a
// display. Without either it stays on standard error.
#pragma once

#include <QObject>
#include <QString>

#include <set>
#include <string>

namespace pm {

class UserNotice : public QObject {
    Q_OBJECT
public:
    // boxProgram: the program that shows the box, given --tell TEXT.
    explicit UserNotice(QString boxProgram, QObject* parent = nullptr);

    // Tells the problem unless it was told before in this session.
    void tell(const std::string& problem);

private:
    void showBox(const QString& text);

    QString boxProgram_;
    std::set<std::string> told_;
};

// pimboload --tell TEXT: the box itself, with the title "Pocketmin" and an OK.
int showNoticeBox(int argc, char* argv[], const QString& text);

} // namespace pm
