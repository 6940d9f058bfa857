// The pet's own menu, the same on a right-click on his window and on his tray
// icon: while he is quiet, until when and a way to end it; hide or show him, mute him, keep him quiet for a while or at set
// hours, keep him on top, step aside for full-screen windows, help, quit.
// Entries are named, so one more entry goes in at a named place with
// insertEntry; "Help" and "Quit" stay last.
#pragma once

#include <QMenu>

#include <functional>

namespace pm {

class PetMenu : public QMenu {
    Q_OBJECT
public:
    // The entries' object names.
    static constexpr const char* quietStateEntry = "quietState";
    static constexpr const char* endQuietEntry = "endQuiet";
    static constexpr const char* hideShowEntry = "hideShow";
    static constexpr const char* muteEntry = "mute";
    static constexpr const char* quietHourEntry = "quietHour";
    static constexpr const char* quietTomorrowEntry = "quietTomorrow";
    static constexpr const char* quietHoursEntry = "quietHours";
    static constexpr const char* keepOnTopEntry = "keepOnTop";
    static constexpr const char* stepAsideEntry = "stepAside";
    static constexpr const char* helpEntry = "help";
    static constexpr const char* quitEntry = "quit";

    // What the checkable entries show, read each time the menu opens.
    struct State {
        bool shown = true;
        bool canHide = true;  // hiding needs a way back: the tray icon
        QString quietUntil;   // "17:30" while he is quiet, else empty
        bool muted = false;
        bool keepOnTop = false;
        bool stepAside = true;
    };
    struct Commands {
        std::function<State()> state;
        std::function<void()> endQuiet;
        std::function<void()> hideOrShow;
        std::function<void(bool)> mute;
        std::function<void()> quietForAnHour;
        std::function<void()> quietUntilTomorrow;
        std::function<void()> quietHours;
        std::function<void(bool)> keepOnTop;
        std::function<void(bool)> stepAside;
        std::function<void()> help;
        std::function<void()> quit;
    };

    explicit PetMenu(Commands commands, QWidget* parent = nullptr);

    QAction* entry(const char* name) const;
    // Puts an action into the menu just above the named entry.
    void insertEntry(const char* before, QAction* action);
    // Shows the state as it is now (also done each time the menu opens).
    void refresh();

private:
    Commands commands_;
    QAction* quietSeparator_;
};

} // namespace pm
