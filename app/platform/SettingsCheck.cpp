/*
 * Decides whether the settings file can be used, and repairs a damaged one only after the user
 * agrees. settingsFileReady() inspects the file, looks for a good backup, asks one question, then
 * restores that backup or moves the damaged file aside and prepares a fresh one. It returns false
 * when the user declines or a SettingsError stops the repair.
 */
#include "platform/SettingsCheck.h"

#include "platform/Backups.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMessageBox>

namespace pm {

namespace {

QString qpath(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

bool ask(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Pocketmin"), text,
                    QMessageBox::Yes | QMessageBox::No);
    box.setObjectName(QStringLiteral("damagedSettings"));
    box.setDefaultButton(QMessageBox::Yes);
    // Escape or closing the box counts as No, so dismissing it changes nothing.
    return box.exec() == QMessageBox::Yes;
}

void refused(const SettingsError& error)
{
    QMessageBox::critical(nullptr, QStringLiteral("Pocketmin"), QString::fromUtf8(error.what()));
}

} // namespace

bool settingsFileReady(const std::filesystem::path& settings, const std::filesystem::path& dataFolder)
{
    const backups::Condition condition = backups::inspect(settings);
    // A missing file needs no repair and passes without a question.
    if (condition == backups::Condition::Good || condition == backups::Condition::Missing)
        return true;
    QString text = QStringLiteral("Pimbo's settings file %1 is damaged: %2.\n\n")
                       .arg(qpath(settings), QString::fromLatin1(backups::describe(condition)));
    const std::optional<int> backup = backups::newestGood(settings);
    std::filesystem::path damaged = settings;
    // Appended to the full name: "a.ini" becomes "a.ini.damaged" in the same folder.
    damaged += ".damaged";
    if (backup) {
        const auto copy = backups::backupPath(settings, *backup);
        const QDateTime made = QFileInfo(qpath(copy)).lastModified();
        text += QStringLiteral("Restore the newest good backup, %1, made %2?\n\n"
                               "No leaves the file as it is and ends Pocketmin.")
                    .arg(qpath(copy.filename()), made.toString(QStringLiteral("yyyy-MM-dd hh:mm")));
    } else {
        text += QStringLiteral("There is no good backup of it. Start Pimbo afresh? The damaged "
                               "file is kept as %1.\n\nNo leaves the file as it is and ends "
                               "Pocketmin.")
                    .arg(qpath(damaged.filename()));
    }
    if (!ask(text))
        return false;
    try {
        if (backup) {
            backups::restore(settings, *backup);
        } else {
            std::error_code error;
            // Replaces a file kept under this name earlier. The error code form does not throw for
            // a failed rename, which becomes a SettingsError for the handler below.
            std::filesystem::rename(settings, damaged, error);
            if (error)
                throw SettingsError("Cannot write " + damaged.string() + ": " + error.message());
            // Comes after the move and before the preparation, so no cached content of the damaged
            // file carries over.
            IniFile::clearCache();
            prepareSettingsFile(settings.parent_path(), dataFolder);
        }
    } catch (const SettingsError& error) {
        refused(error);
        return false;
    }
    return true;
}

} // namespace pm
