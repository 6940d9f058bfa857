/*
 * Builds a fixed set of named entries whose clicks run the callbacks in Commands. The menu keeps
 * no state of its own: refresh asks commands_.state and sets texts, ticks and visibility from the
 * answer. It runs once at the end of construction and again before each opening, so the state
 * callback must already work while the menu is being built.
 */
#include "PetMenu.h"

namespace pm {

PetMenu::PetMenu(Commands commands, QWidget* parent) : QMenu(parent), commands_(std::move(commands))
{
    setObjectName(QStringLiteral("petMenu"));
    auto add = [this](const char* name, const QString& text, bool checkable) {
        QAction* action = addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(checkable);
        return action;
    };
    // The callback is copied into the handler, and an empty one makes the entry do nothing instead
    // of throwing bad_function_call.
    auto run = [](const std::function<void()>& command) {
        return [command] {
            if (command)
                command();
        };
    };
    auto runTicked = [](const std::function<void(bool)>& command) {
        return [command](bool ticked) {
            if (command)
                command(ticked);
        };
    };

    // Disabled because it only tells the end of the quiet; its text comes from refresh.
    add(quietStateEntry, QString(), false)->setEnabled(false);
    connect(add(endQuietEntry, QStringLiteral("End quiet now"), false), &QAction::triggered, this,
            run(commands_.endQuiet));
    quietSeparator_ = addSeparator();
    connect(add(hideShowEntry, QStringLiteral("Hide Pimbo"), false), &QAction::triggered, this,
            run(commands_.hideOrShow));
    connect(add(muteEntry, QStringLiteral("Mute"), true), &QAction::triggered, this,
            runTicked(commands_.mute));
    addSeparator();
    connect(add(quietHourEntry, QStringLiteral("Quiet for an hour"), false), &QAction::triggered, this,
            run(commands_.quietForAnHour));
    connect(add(quietTomorrowEntry, QStringLiteral("Quiet until tomorrow"), false),
            &QAction::triggered, this, run(commands_.quietUntilTomorrow));
    connect(add(quietHoursEntry, QStringLiteral("Quiet hours\u2026"), false), &QAction::triggered,
            this, run(commands_.quietHours));
    addSeparator();
    connect(add(keepOnTopEntry, QStringLiteral("Keep on top"), true), &QAction::triggered, this,
            runTicked(commands_.keepOnTop));
    connect(add(stepAsideEntry, QStringLiteral("Step aside for full-screen windows"), true),
            &QAction::triggered, this, runTicked(commands_.stepAside));
    addSeparator();
    connect(add(helpEntry, QStringLiteral("Help"), false), &QAction::triggered, this,
            run(commands_.help));
    connect(add(quitEntry, QStringLiteral("Quit"), false), &QAction::triggered, this,
            run(commands_.quit));

    connect(this, &QMenu::aboutToShow, this, &PetMenu::refresh);
    refresh();
}

// Finds direct children only, by object name, and gives null for an unknown name.
QAction* PetMenu::entry(const char* name) const
{
    return findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

// With an unknown name the action goes to the end of the menu, as Qt does for a null position.
void PetMenu::insertEntry(const char* before, QAction* action)
{
    insertAction(entry(before), action);
}

void PetMenu::refresh()
{
    if (!commands_.state)
        return;
    const State state = commands_.state();
    QAction* hideShow = entry(hideShowEntry);
    hideShow->setText(state.shown ? QStringLiteral("Hide Pimbo") : QStringLiteral("Show Pimbo"));
    // Grey only when he is shown and cannot be hidden; "Show Pimbo" stays enabled even with
    // canHide false.
    hideShow->setEnabled(!state.shown || state.canHide);
    const bool quiet = !state.quietUntil.isEmpty();
    entry(quietStateEntry)->setText(QStringLiteral("Quiet until ") + state.quietUntil);
    // The separator goes with the two quiet entries, or it would stay behind without them.
    for (QAction* action : {entry(quietStateEntry), entry(endQuietEntry), quietSeparator_})
        action->setVisible(quiet);
    // setChecked does not emit triggered, so setting the ticks here runs no command.
    entry(muteEntry)->setChecked(state.muted);
    entry(keepOnTopEntry)->setChecked(state.keepOnTop);
    entry(stepAsideEntry)->setChecked(state.stepAside);
}

} // namespace pm
