/*
 * Checks the settings file and, when its condition is neither good nor missing, asks the user what
 * to do before anything is changed. The condition and the presence of a good backup select one of
 * four questions, and the answer is reduced to restoring, going on or starting afresh. Each of
 * these first puts the present file aside under a name worked out before the question. A refusal,
 * or a SettingsError on the way, gives false; otherwise the cache of IniFile is cleared and the
 * result is true.
 */
#include "services/SettingsCheck.h"

#include "settings/Backups.h"
#include "settings/IniFile.h"
#include "services/Pictures.h"
#include "system/Paths.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <utility>
#include <vector>

namespace pm {

namespace {

QString qpath(const std::filesystem::path& path)
{
    // The bytes of the path are taken as UTF-8, which is how fromStdString reads them.
    return QString::fromStdString(path.string());
}

// What an answer means depends on the question: Yes is the first button, which restores, goes on
// or starts afresh.
enum class Choice { Yes, No, Cancel };

// buttons: the texts of Yes, No and (when not empty) Cancel.
Choice ask(const QString& text, const std::vector<QString>& buttons)
{
    QMessageBox::StandardButtons standard = QMessageBox::Yes | QMessageBox::No;
    // With an empty list the box has Yes and No under Qt's own captions; a third text adds Cancel.
    if (buttons.size() > 2)
        standard |= QMessageBox::Cancel;
    useProgramIcon();
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Pocketmin"), text, standard);
    box.setObjectName(QStringLiteral("damagedSettings"));
    box.setDefaultButton(QMessageBox::Yes);
    // Same order as the texts in buttons, since the loop pairs them by index.
    const QMessageBox::StandardButton kinds[] = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    for (std::size_t i = 0; i < buttons.size(); ++i)
        box.button(kinds[i])->setText(buttons[i]);
    // Escape or closing the box must count as leaving the file alone, so it maps to the last
    // button: Cancel of three, No of two.
    box.setEscapeButton(buttons.size() > 2 ? QMessageBox::Cancel : QMessageBox::No);
    const int answer = box.exec();
    return answer == QMessageBox::Yes ? Choice::Yes : answer == QMessageBox::No ? Choice::No : Choice::Cancel;
}

void refused(const SettingsError& error)
{
    useProgramIcon();
    QMessageBox::critical(nullptr, QStringLiteral("Pocketmin"), QString::fromUtf8(error.what()));
}

QString madeOn(const std::filesystem::path& copy)
{
    return QFileInfo(qpath(copy)).lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm"));
}

} // namespace

bool settingsFileReady(const std::filesystem::path& settings,
                       const std::filesystem::path& dataFolder, const DateTime& today)
{
    const backups::Condition condition = backups::inspectSettings(settings);
    if (condition == backups::Condition::Good || condition == backups::Condition::Missing)
        return true;
    const bool incomplete = backups::isIncomplete(condition);
    const std::optional<int> backup = backups::newestGood(settings);
    const auto copy = backup ? backups::backupPath(settings, *backup) : std::filesystem::path();
    const auto place = backups::keepingPlace(settings, today);
    const QString kept = qpath(place.filename());
    // The three values go in with one arg call, so a "%1" that happens to be in the path is not
    // taken for a placeholder.
    QString text = QStringLiteral("Pimbo's settings file %1 is %2: %3.\n\n")
                       .arg(qpath(settings), incomplete ? QStringLiteral("incomplete") : QStringLiteral("damaged"),
                            QString::fromLatin1(backups::describe(condition)));
    std::vector<QString> buttons;
    if (incomplete && backup) {
        text += QStringLiteral("Restore the newest complete backup, %1, made %2, or go on with what "
                               "is there? Either way the file as it is now is kept as %3.\n\n"
                               "Quit leaves the file as it is and ends Pocketmin.")
                    .arg(qpath(copy.filename()), madeOn(copy), kept);
        buttons = {QStringLiteral("Restore the backup"), QStringLiteral("Go on with this file"),
                   QStringLiteral("Quit")};
    } else if (incomplete) {
        text += QStringLiteral("There is no complete backup of it. Go on with what is there? The "
                               "file as it is now is kept as %1.\n\nQuit leaves the file as it is "
                               "and ends Pocketmin.")
                    .arg(kept);
        // Two texts only, so here Yes goes on and No quits, whereas with a backup No goes on and
        // Cancel quits.
        buttons = {QStringLiteral("Go on with this file"), QStringLiteral("Quit")};
    } else if (backup) {
        text += QStringLiteral("Restore the newest good backup, %1, made %2? The damaged file is "
                               "kept as %3.\n\nNo leaves the file as it is and ends Pocketmin.")
                    .arg(qpath(copy.filename()), madeOn(copy), kept);
    } else {
        text += QStringLiteral("There is no good backup of it. Start Pimbo afresh? The damaged "
                               "file is kept as %1.\n\nNo leaves the file as it is and ends "
                               "Pocketmin.")
                    .arg(kept);
    }
    const Choice choice = ask(text, buttons);
    const bool restoring = backup && choice == Choice::Yes;
    // For an incomplete file with a backup, No gives goingOn alone; without one, No leaves all
    // three flags false and the function returns false.
    const bool goingOn = incomplete && (backup ? choice == Choice::No : choice == Choice::Yes);
    const bool afresh = !incomplete && !backup && choice == Choice::Yes;
    if (!restoring && !goingOn && !afresh)
        return false;
    try {
        if (afresh) {
            // Moved aside whole, and the installed file takes its place.
            std::error_code error;
            // The error_code form does not throw, so a failed move becomes a SettingsError and
            // reaches the handler below.
            std::filesystem::rename(settings, place, error);
            if (error)
                throw SettingsError("Cannot write " + place.string() + ": " + error.message());
            IniFile::clearCache();
            prepareSettingsFile(settings.parent_path(), dataFolder);
        } else {
            // Comes before restoring or filling, both of which work on the settings path, so that
            // the file is kept as it was found.
            backups::keepAside(settings, place);
            if (restoring)
                backups::restore(settings, *backup);
            else if (condition == backups::Condition::LacksSections) {
                // What the cut took comes back from the newest complete
                // copy, else the statements and job titles from the
                // installed file.
                if (backup)
                    backups::fillLostSections(settings, copy, false);
                // Runs after the backup's turn, so the backup has precedence over the installed
                // file.
                backups::fillLostSections(settings, dataFolder / settingsFileName, true);
            }
        }
    } catch (const SettingsError& error) {
        refused(error);
        return false;
    }
    IniFile::clearCache();
    return true;
}

} // namespace pm
