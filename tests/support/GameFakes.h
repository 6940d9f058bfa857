// Recording stand-ins for the games' windows, and a small roster whose
// entries cover every party rule.
#pragma once

#include "games/MpRunner.h"
#include "games/Shootout.h"

#include <string>
#include <utility>
#include <vector>

namespace pm::test {

// The callbacks are split over separate fields, so a test can check order within one field but not
// across them. Only repaintNow and showDrawingNow share the log, which shows which of the two came
// first.
class FakeGalleryHost : public GalleryHost {
public:
    void surfaceChanged(Rect area) override { changed.push_back(area); }
    void repaintNow() override { log.push_back("repaint"); }
    void showDrawingNow() override { log.push_back("show drawing"); }
    void statsChanged(const std::string& text) override { stats = text; }
    void obituaryAdded(const std::string& name) override { obituary.push_back(name); }
    void rosterMoved(int from, int to) override { moves.emplace_back(from, to); }
    void rosterReplaced() override { ++replacements; }
    // Returns true and sets mpOut on the first call, then false until a test clears mpOut. Setting
    // mpOut to true beforehand makes the first call fail as well.
    bool freeMp() override { return !std::exchange(mpOut, true); }

    std::vector<Rect> changed;
    std::vector<std::string> log;
    std::string stats;
    std::vector<std::string> obituary;
    std::vector<std::pair<int, int>> moves;
    int replacements = 0;
    bool mpOut = false;  // the desktop MP is shown
};

class FakeRunnerHost : public MpRunnerHost {
public:
    void moveWindow(int left, int top) override { at = {left, top}; }
    // The parameter hides the member of the same name, hence this->width. The height is dropped.
    void resizeWindow(int width, int) override
    {
        this->width = width;
        log.push_back("width " + std::to_string(width));
    }
    void surfaceChanged(Rect) override { log.push_back("drawn"); }
    void showDrawingNow() override { log.push_back("show drawing"); }
    void hideWindow() override { log.push_back("hide"); }
    void showChooser() override { ++chooserShows; }

    std::pair<int, int> at{0, 0};
    int width = 0;
    std::vector<std::string> log;
    int chooserShows = 0;
};

// Eight members: Labour, Conservative, others, and one naming both parties.
inline std::vector<std::string> smallRoster()
{
    // Three entries are Labour alone, two Conservative alone and two neither, so a plain text
    // search for Labour finds four and one for Conservative finds three.
    return {
        "Abbot,Ann MP For:  Aton: Labour",
        "Baker, Mr Bob MP For:  Bton: Conservative",
        "Cole,Cat MP For:  Cton: Green",
        "Dunn,Dan MP For:  Dton: Labour",
        "Eve,Eva MP For:  Eton: Conservative",
        "Fox,Fay MP For:  Fton: Liberal Democrat",
        "Gray,Gus MP For:  Gton: Labour and Conservative",
        "Hale,Hal MP For:  Hton: Labour",
    };
}

} // namespace pm::test
