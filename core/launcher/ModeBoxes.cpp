/*
 * Works out the mode boxes' next state as plain values, and asks addLauncherToLogin for an entry
 * when one of them needs it.
 */
#include "launcher/ModeBoxes.h"

#include "launcher/Autostart.h"

namespace pm::launcher {

ModeBoxes boxChanged(ModeBoxes boxes, ModeBox box, bool ticked)
{
    // Ticking Newsb while Startup is on clears both here, then sets newsb below; unticking skips
    // this.
    if (ticked)
        boxes = {};
    switch (box) {
    case ModeBox::Startup: boxes.startup = ticked; break;
    case ModeBox::Newsb: boxes.newsb = ticked; break;
    case ModeBox::Parl: boxes.parl = ticked; break;
    }
    return boxes;
}

bool needsLoginEntry(const ModeBoxes& boxes) { return boxes.startup || boxes.newsb || boxes.parl; }

std::optional<std::string> keepLoginEntry(const ModeBoxes& boxes, const std::filesystem::path& folder,
                                          const std::filesystem::path& programs)
{
    if (!needsLoginEntry(boxes))
        return std::nullopt;
    return addLauncherToLogin(folder, programs);
}

} // namespace pm::launcher
